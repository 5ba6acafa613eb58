// The output module: charts and printing through Qt Charts and Qt Print
// Support, libraries the program loads only with this module.
#include "gui/core/OutputModule.h"
#include "gui/output/Printing.h"
#include "gui/output/TimeChart.h"

#include <QDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace gui {

namespace {

class TQtOutputModule : public TOutputModule {
  public:
    TTimeChart* CreateTimeChart(QWidget* parent, const QString& objectName,
                                const TTimeChartStyle& style) override
    {
        auto* chart = new TQtTimeChart(parent, style);
        chart->setObjectName(objectName);
        return chart;
    }

    bool PrintPictures(const QVector<QImage>& pictures, QWidget* parent) override
    {
        if (pictures.isEmpty()) return false;
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted) return false;
        return gui::PrintPictures(pictures, printer);
    }
};

} // namespace

} // namespace gui

extern "C" Q_DECL_EXPORT gui::TOutputModule* korimo_output_module()
{
    static gui::TQtOutputModule module;
    return &module;
}
