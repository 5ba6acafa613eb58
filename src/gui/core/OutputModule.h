#pragma once

#include "render/ChartDescription.h"
#include "render/ReportPainter.h"
#include "sizing/report/ReportPage.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPainter>
#include <QSizeF>
#include <QString>
#include <QVector>
#include <algorithm>
#include <expected>
#include <functional>
#include <utility>

class QWidget;

namespace gui {

// Charts are described in the render library, which the command line shares.
using render::ChartFont;
using render::TChartAxis;
using render::TChartDescription;
using render::TChartSeries;
using render::TChartSide;

// A chart made by the output module from a description. Qt::Alignment names
// an axis: Qt::AlignLeft, Qt::AlignRight or Qt::AlignBottom.
class TTimeChart {
  public:
    virtual ~TTimeChart() = default;

    // The chart's widget; it belongs to the parent it was made in.
    virtual QWidget* View() = 0;
    // Shows description in place of everything shown before.
    virtual void Show(const TChartDescription& description) = 0;
    // What is shown, with every title and font change made since.
    virtual TChartDescription Description() const = 0;
    // Empties every series; axes, titles and fonts stay.
    virtual void Clear() = 0;
    virtual QString AxisTitle(Qt::Alignment side) const = 0;
    virtual void SetAxisTitle(Qt::Alignment side, const QString& title) = 0;
    // Passes the chart's title, axis title and label fonts through adjust.
    virtual void AdjustFonts(const std::function<QFont(const QFont&)>& adjust) = 0;
};

// Pages for preview, print and PDF. Each page is PageSize units large (the
// report's A4 page is 794 × 1123, pixels at 96 dots per inch); PaintPage paints
// page index (from 0) in those units. On paper a page is scaled to fit the
// printable area, centred across it and at its top.
struct TPageSource {
    int PageCount = 0;
    QSizeF PageSize{794, 1123};
    std::function<void(QPainter& painter, int index)> PaintPage;
};

// One picture per page, each fitted into the page, centred across it and at
// its top.
inline TPageSource ImagePages(QVector<QImage> pictures, QSizeF pageSize = {794, 1123})
{
    TPageSource pages;
    pages.PageCount = int(pictures.size());
    pages.PageSize = pageSize;
    pages.PaintPage = [pictures = std::move(pictures), pageSize](QPainter& p, int index) {
        const QImage& picture = pictures.at(index);
        if (picture.isNull()) return;
        const double scale =
            std::min(pageSize.width() / picture.width(), pageSize.height() / picture.height());
        const QSizeF size(picture.width() * scale, picture.height() * scale);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(QPointF((pageSize.width() - size.width()) / 2, 0), size), picture);
    };
    return pages;
}

// The report page as the one page of a preview, print or PDF.
inline TPageSource ReportPages(sizing::TReportPage page)
{
    TPageSource pages;
    pages.PageCount = 1;
    pages.PageSize = page.Size;
    pages.PaintPage = [page = std::move(page)](QPainter& p, int) { render::PaintReportPage(p, page); };
    return pages;
}

// Why a preview, print or export did not happen. Cancelled: the engineer
// closed the printer dialog, and Reason is empty.
struct TOutputFailure {
    bool Cancelled = false;
    QString Reason;
};
using TOutputResult = std::expected<void, TOutputFailure>;

// Charts and printing live in a library of their own beside the program
// (libvoxa_output.so), loaded the first time one is needed: the libraries they
// use would otherwise be loaded, and cost time, at every start.
class TOutputModule {
  public:
    virtual ~TOutputModule() = default;

    // A new chart named objectName in parent, showing description.
    virtual TTimeChart* CreateChart(QWidget* parent, const QString& objectName,
                                    const TChartDescription& description) = 0;
    // Draws description into target as a chart widget of target's size shows it.
    virtual void RenderChart(const TChartDescription& description, QPainter& painter,
                             const QRectF& target) = 0;
    // description drawn on a white picture of size; null for an empty size.
    virtual QImage ChartImage(const TChartDescription& description, const QSize& size) = 0;

    // The pages in a print preview window; fails when there is nothing to show.
    virtual TOutputResult Preview(const TPageSource& pages, QWidget* parent) = 0;
    // Asks for a printer and prints the pages (the range chosen there).
    virtual TOutputResult Print(const TPageSource& pages, QWidget* parent) = 0;
    // Writes the pages to file as a PDF, each page its own size (A4 for the
    // report). The file is replaced only when the whole document was written.
    virtual TOutputResult ExportPdf(const TPageSource& pages, const QString& file) = 0;
    // Lets the engineer choose the printer and its settings; previews and
    // prints that follow use them. Cancelled when the dialog was closed.
    virtual TOutputResult PrinterSetup(QWidget* parent) = 0;

    // Asks for a printer and prints one picture per page. False when nothing
    // was printed.
    bool PrintPictures(const QVector<QImage>& pictures, QWidget* parent)
    {
        return !pictures.isEmpty() && Print(ImagePages(pictures), parent).has_value();
    }
};

// The output module, loaded at the first call (or already linked in). Null when
// it cannot be loaded; why then says which file and why.
TOutputModule* OutputModule(QString* why = nullptr);
// Loads the module from file (not cached); null and the reason when it cannot.
TOutputModule* LoadOutputModule(const QString& file, QString* why);

} // namespace gui

// A module is used only when it was built for this interface: its
// OutputModuleInterface symbol holds this text.
#define KORIMO_OUTPUT_MODULE_IID "com.korimo.VOXA.OutputModule/3"
#define KORIMO_TIME_CHART_IID "com.korimo.VOXA.TimeChart/2"

namespace gui {

// The name of the module's entry point: extern "C" TOutputModule* (void).
inline constexpr char OutputModuleEntry[] = "korimo_output_module";
// The name of the module's extern "C" const char[] holding its interface id.
inline constexpr char OutputModuleInterface[] = "korimo_output_module_iid";
inline constexpr char OutputModuleFile[] = "libvoxa_output.so";

} // namespace gui

Q_DECLARE_INTERFACE(gui::TTimeChart, KORIMO_TIME_CHART_IID)
