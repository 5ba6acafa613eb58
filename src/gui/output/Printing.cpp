/*
 * Turns a page source into printed sheets or a PDF file. CheckPages is the gate every entry runs
 * first. PaintPages then scales each page uniformly onto any paged device. The printer and PDF
 * paths differ only in how the device is prepared: FitPrinterToPages sets paper size and
 * orientation on a printer, while WritePdf builds the same layout and paints inside the writer's
 * callback. Page sizes arrive as 96-dpi pixels and become points for the paper.
 */
#include "gui/output/Printing.h"

#include "render/ReportFiles.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>

namespace gui {

namespace {

// Builds a failure that is not a cancellation, so callers show its reason to the user.
std::unexpected<TOutputFailure> failure(const QString& reason)
{
    return std::unexpected(TOutputFailure{false, reason});
}

// pages' size read as pixels at 96 dots per inch, in points.
QPageSize pageSizeOf(const TPageSource& pages)
{
    // Width and height are sorted so the paper is always described upright, and orientationOf
    // carries landscape separately. A 1123 × 794 page becomes 794 × 1123, which times 72/96 is
    // 595.5 × 842.25 points.
    const QSizeF portrait(std::min(pages.PageSize.width(), pages.PageSize.height()),
                          std::max(pages.PageSize.width(), pages.PageSize.height()));
    return QPageSize(portrait * 72.0 / 96.0, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
}

// QPdfWriter's own resolution: pages are scaled to it, never to a coarser one.
constexpr int PdfResolution = 1200;

QPageLayout::Orientation orientationOf(const TPageSource& pages)
{
    // Square pages count as portrait.
    return pages.PageSize.width() > pages.PageSize.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
}

} // namespace

TOutputResult CheckPages(const TPageSource& pages)
{
    if (pages.PageCount <= 0 || !pages.PaintPage)
        return failure(QStringLiteral("There is no page to print."));
    // Written as negated comparisons so that a NaN width or height fails too.
    if (!(pages.PageSize.width() > 0) || !(pages.PageSize.height() > 0))
        return failure(QStringLiteral("The pages have no size."));
    return {};
}

TOutputResult PaintPages(const TPageSource& pages, QPagedPaintDevice& device, int first, int last)
{
    if (auto ok = CheckPages(pages); !ok) return ok;
    // Out-of-range ends are clamped: with 4 pages, 0..10 and -3..3 both become 0..3. A range
    // wholly past the end, such as 5..9, leaves first 5 > last 3 and fails.
    first = std::max(first, 0);
    last = std::min(last, pages.PageCount - 1);
    if (first > last) return failure(QStringLiteral("There is no page in the range chosen."));
    QPainter p;
    if (!p.begin(&device)) return failure(QStringLiteral("The printer or file cannot be opened."));
    const QSizeF area(device.width(), device.height());
    // One factor for both directions keeps proportions. A 400 × 800 page on a 1000 × 1000 area
    // takes min(2.5, 1.25) = 1.25, so it is 500 wide and the translate below shifts it 250 to the
    // right.
    const double scale =
        std::min(area.width() / pages.PageSize.width(), area.height() / pages.PageSize.height());
    for (int i = first; i <= last; ++i) {
        // Beginning the painter already opens the first sheet, so a new sheet is asked for only
        // before the second and later pages; on refusal the painter is ended before returning.
        if (i > first && !device.newPage()) {
            p.end();
            return failure(QStringLiteral("The printer refused page %1.").arg(i + 1));
        }
        // save and restore keep each page's transform and clip from leaking into the next page.
        p.save();
        p.translate((area.width() - pages.PageSize.width() * scale) / 2, 0);
        p.scale(scale, scale);
        p.setClipRect(QRectF(QPointF(), pages.PageSize));
        pages.PaintPage(p, i);
        p.restore();
    }
    if (!p.end()) return failure(QStringLiteral("The printer or file could not finish the pages."));
    return {};
}

TOutputResult PaintPages(const TPageSource& pages, QPagedPaintDevice& device)
{
    return PaintPages(pages, device, 0, pages.PageCount - 1);
}

void FitPrinterToPages(const TPageSource& pages, QPrinter& printer)
{
    if (!CheckPages(pages)) return;
    printer.setPageSize(pageSizeOf(pages));
    printer.setPageOrientation(orientationOf(pages));
}

TOutputResult WritePdf(const TPageSource& pages, const QString& file)
{
    if (auto ok = CheckPages(pages); !ok) return ok;
    // Filled by the callback and checked before the writer's own result, so a painting failure's
    // reason is the one reported.
    TOutputResult painted;
    const QPageLayout layout(pageSizeOf(pages), orientationOf(pages), QMarginsF(), QPageLayout::Point);
    const render::TRenderResult written =
        render::WritePdfFile(file, layout, PdfResolution, [&](QPdfWriter& writer) {
            painted = PaintPages(pages, writer);
            return painted ? render::TRenderResult() : std::unexpected(painted.error().Reason);
        });
    if (!painted) return painted;
    if (!written) return failure(written.error());
    return {};
}

bool PrintPictures(const QVector<QImage>& pictures, QPrinter& printer)
{
    // An empty list is refused before the printer is touched.
    return !pictures.isEmpty() && PaintPages(ImagePages(pictures), printer).has_value();
}

} // namespace gui
