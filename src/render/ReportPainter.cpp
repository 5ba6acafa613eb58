#include "render/ReportPainter.h"

#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QTextLayout>

#include <algorithm>

namespace render {

namespace {

QColor ink(const sizing::TReportColour& colour)
{
    return colour ? QColor::fromRgba(*colour) : QColor(Qt::black);
}

int deviceDpi(const QPainter& p)
{
    const QPaintDevice* device = p.device();
    return device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96;
}

// A font of size page units (pixels at 96 dpi) high for p's device, whatever
// its resolution: the painter's transform already maps page units onto it.
QFont unitFont(const QPainter& p, double units, bool bold)
{
    QFont f(QStringLiteral("Arial"));
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
                   QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans")});
    f.setStyleHint(QFont::SansSerif);
    // Unhinted glyphs measure the same at every size, so a line is as wide on
    // paper as on the screen.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setPointSizeF(units * 72.0 / deviceDpi(p));
    f.setBold(bold);
    return f;
}

QFont pointFont(const QPainter& p, double points, bool bold)
{
    return unitFont(p, points * 96.0 / 72.0, bold);
}

// Lays text out at points; the height it takes (wrapped) or the width of its
// widest line (unwrapped).
struct TLaidOut {
    double height = 0;
    double width = 0;
    int lines = 0;
};

TLaidOut layOut(QTextLayout& layout, const sizing::TReportText& t)
{
    TLaidOut size;
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(t.WordWrap ? t.Rect.width() : 1e6);
        // Aligned by hand so that a line wider than its box runs over on the
        // side away from its alignment edge, never cut.
        const double width = line.naturalTextWidth();
        double x = 0;
        if (t.Align == sizing::TReportAlign::Right)
            x = t.Rect.width() - width;
        else if (t.Align == sizing::TReportAlign::Centre)
            x = (t.Rect.width() - width) / 2;
        line.setPosition(QPointF(x, y));
        y += line.height();
        size.width = std::max(size.width, width);
        ++size.lines;
    }
    layout.endLayout();
    size.height = y;
    return size;
}

void paintText(QPainter& p, const sizing::TReportText& t)
{
    if (t.Text.isEmpty()) return;
    QString text = t.Text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);

    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(t.WordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::ManualWrap);
    // A text a little too large for its box gets a smaller font rather than
    // running into its neighbours: a wrapped one until its lines fit the
    // box's height, a single line until it fits the box's width (down to
    // three quarters of its size; beyond that it runs over).
    const bool multiLine = text.contains(QChar::LineSeparator);
    double points = t.PointSize;
    for (;;) {
        QTextLayout layout(text, pointFont(p, points, t.Bold), p.device());
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        const TLaidOut size = layOut(layout, t);
        // One line always fits: a box is as high as one line of its size.
        const bool tooHigh =
            t.WordWrap && !multiLine && size.lines > 1 && size.height > t.Rect.height() + 0.5;
        const bool tooWide =
            !t.WordWrap && !multiLine && t.Rect.width() > 0 && size.width > t.Rect.width() + 0.5;
        if ((tooHigh || tooWide) && points - 0.25 >= t.PointSize * 0.75) {
            points -= 0.25;
            continue;
        }
        p.setPen(ink(t.Colour));
        layout.draw(&p, t.Rect.topLeft());
        return;
    }
}

QPen linePen(double width, const sizing::TReportColour& colour)
{
    QPen pen(ink(colour), std::max(width, 0.0));
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// image centred in rect, scaled down to fit when larger; one pixel is one unit.
void paintPicture(QPainter& p, const QImage& image, const QRectF& rect)
{
    if (image.isNull() || rect.isEmpty()) return;
    const double scale = std::min({1.0, rect.width() / image.width(), rect.height() / image.height()});
    const QSizeF size(image.width() * scale, image.height() * scale);
    const QRectF target(rect.center() - QPointF(size.width() / 2, size.height() / 2), size);
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, image);
    p.restore();
}

bool isLogo(const sizing::TReportPicture& picture)
{
    return picture.Name == QLatin1String(sizing::ReportLogoName);
}

} // namespace

QImage ReportPictureImage(const sizing::TReportPicture& picture)
{
    if (!picture.File.isEmpty()) {
        QImage image(picture.File);
        if (!image.isNull()) return image;
    }
    if (isLogo(picture)) return ReportLogo(picture.Rect.size().toSize());
    return {};
}

void PaintReportLogo(QPainter& p, const QRectF& rect)
{
    if (rect.isEmpty()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0x1f, 0x4e, 0x8c);
    const QColor accent(0xe8, 0x7a, 0x1e);
    const double h = rect.height();
    // A square badge with the initial, the name beside it, a rule under the name.
    const QRectF badge(rect.left() + h * 0.1, rect.top() + h * 0.1, h * 0.8, h * 0.8);
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawRoundedRect(badge, h * 0.12, h * 0.12);
    p.setBrush(accent);
    p.drawRect(QRectF(badge.left(), badge.bottom() - h * 0.12, badge.width(), h * 0.12));
    p.setPen(Qt::white);
    p.setFont(unitFont(p, h * 0.5, true));
    p.drawText(badge.adjusted(0, 0, 0, -h * 0.1), Qt::AlignCenter, QStringLiteral("K"));

    const QRectF name(badge.right() + h * 0.2, rect.top(), rect.right() - badge.right() - h * 0.2, h * 0.72);
    p.setPen(blue);
    p.setFont(unitFont(p, h * 0.42, true));
    p.drawText(name, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("KORIMO"));
    p.setPen(QPen(accent, std::max(1.0, h * 0.05)));
    const double ruleY = rect.top() + h * 0.82;
    p.drawLine(QPointF(name.left(), ruleY), QPointF(rect.right() - h * 0.1, ruleY));
    p.restore();
}

QImage ReportLogo(const QSize& size)
{
    if (size.isEmpty()) return {};
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    PaintReportLogo(p, QRectF(QPointF(), QSizeF(size)));
    return image;
}

void PaintReportPage(QPainter& p, const sizing::TReportPage& page)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setBrush(Qt::NoBrush);
    for (const sizing::TReportPicture& picture : page.Pictures) {
        if (picture.File.isEmpty() && isLogo(picture))
            PaintReportLogo(p, picture.Rect);
        else
            paintPicture(p, ReportPictureImage(picture), picture.Rect);
    }
    for (const sizing::TReportFrame& f : page.Frames) {
        p.setPen(linePen(f.PenWidth, f.Colour));
        p.drawRect(f.Rect);
    }
    for (const sizing::TReportLine& l : page.Lines) {
        p.setPen(linePen(l.PenWidth, l.Colour));
        p.drawLine(l.Line);
    }
    for (const sizing::TReportText& t : page.Texts)
        paintText(p, t);
    p.restore();
}

QImage ReportPageImage(const sizing::TReportPage& page, double scale)
{
    const QSize size = (page.Size * scale).toSize();
    if (size.isEmpty()) return {};
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.scale(scale, scale);
    PaintReportPage(p, page);
    return image;
}

} // namespace render
