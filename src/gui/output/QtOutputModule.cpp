// The output module: charts and printing through Qt Charts and Qt Print
// Support, libraries the program loads only with this module.
#include "gui/core/OutputModule.h"
#include "gui/output/Printing.h"
#include "gui/output/TimeChart.h"

#include <QDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <memory>

namespace gui {

namespace {

// Implements the output operations on Qt widgets and printers. The exported function below hands
// out a single instance, so its printer and the choices made on it persist between calls.
class TQtOutputModule : public TOutputModule {
  public:
    TTimeChart* CreateChart(QWidget* parent, const QString& objectName,
                            const TChartDescription& description) override
    {
        // The chart belongs to parent through Qt's object tree; with no parent the caller must
        // delete it.
        auto* chart = new TQtTimeChart(parent, description);
        chart->setObjectName(objectName);
        return chart;
    }

    void RenderChart(const TChartDescription& description, QPainter& painter, const QRectF& target) override
    {
        // The target is rounded to whole pixels for the widget, and the scale below stretches that
        // back: a 100.4 × 50 target lays the chart out at 100 × 50 and scales it by 1.004 × 1.
        const QSize size = target.size().toSize();
        if (size.isEmpty()) return;
        // The screen's own widget, never shown, so that a picture looks as the chart does.
        TQtTimeChart chart(nullptr, description);
        chart.setAttribute(Qt::WA_DontShowOnScreen);
        chart.resize(size);
        painter.save();
        painter.translate(target.topLeft());
        painter.scale(target.width() / size.width(), target.height() / size.height());
        // The widget's own render sends the resize the hidden chart lays itself out by.
        static_cast<QWidget&>(chart).render(&painter, QPoint(), QRegion(),
                                            QWidget::DrawWindowBackground | QWidget::DrawChildren);
        painter.restore();
    }

    QImage ChartImage(const TChartDescription& description, const QSize& size) override
    {
        if (size.isEmpty()) return {};
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // White fill first, because a new QImage's pixels are uninitialized.
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        RenderChart(description, p, QRectF(QPointF(), QSizeF(size)));
        return image;
    }

    TOutputResult Preview(const TPageSource& pages, QWidget* parent) override
    {
        if (auto ok = CheckPages(pages); !ok) return ok;
        QPrinter& printer = Printer();
        // Paper size and orientation are set before the dialog opens, so its preview shows the
        // right sheet.
        FitPrinterToPages(pages, printer);
        QPrintPreviewDialog dialog(&printer, parent);
        TOutputResult painted;
        // The dialog asks for pages each time it redraws. painted keeps the last result, and it
        // stays a success if the dialog never asked.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&](QPrinter* target) { painted = PaintPages(pages, *target); });
        dialog.exec();
        return painted;
    }

    TOutputResult Print(const TPageSource& pages, QWidget* parent) override
    {
        if (auto ok = CheckPages(pages); !ok) return ok;
        QPrinter& printer = Printer();
        FitPrinterToPages(pages, printer);
        QPrintDialog dialog(&printer, parent);
        // The dialog counts pages from 1, so a chosen range of 2 to 3 is painted below as indexes
        // 1 to 2.
        dialog.setMinMax(1, pages.PageCount);
        // Cancel is reported as a cancellation with an empty reason, which the print form leaves
        // unshown.
        if (dialog.exec() != QDialog::Accepted) return std::unexpected(TOutputFailure{true, QString()});
        if (printer.printRange() != QPrinter::PageRange) return PaintPages(pages, printer);
        return PaintPages(pages, printer, printer.fromPage() - 1, printer.toPage() - 1);
    }

    TOutputResult ExportPdf(const TPageSource& pages, const QString& file) override
    {
        return WritePdf(pages, file);
    }

    TOutputResult PrinterSetup(QWidget* parent) override
    {
        QPrintDialog dialog(&Printer(), parent);
        // Only the printer is chosen here and nothing is printed, so printing to a file is not
        // offered.
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        if (dialog.exec() != QDialog::Accepted) return std::unexpected(TOutputFailure{true, QString()});
        return {};
    }

  private:
    // One printer for the session: what the printer setup chose applies to
    // later previews and prints.
    QPrinter& Printer()
    {
        // Made on first use at high resolution and kept for the module's life.
        if (!m_printer) m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        return *m_printer;
    }

    std::unique_ptr<QPrinter> m_printer;
};

} // namespace

} // namespace gui

extern "C" {

Q_DECL_EXPORT gui::TOutputModule* korimo_output_module()
{
    // A function-local static: it is made on the first call, and the same pointer is returned on
    // every later call.
    static gui::TQtOutputModule module;
    return &module;
}

Q_DECL_EXPORT extern const char korimo_output_module_iid[];
// Exported as data so that the code loading the library can compare this identifier before using
// the module.
const char korimo_output_module_iid[] = KORIMO_OUTPUT_MODULE_IID;
}
