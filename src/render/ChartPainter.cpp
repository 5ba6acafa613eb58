/*
 * Draws a line chart with a QPainter into a rectangle. scaleOf turns each axis into tick values.
 * PaintChart then shrinks one rectangle, area, as the title, the legend, the tick labels and the
 * axis titles each claim room, until only the plot rectangle is left. xAt and yAt map data values
 * into that plot. Painting goes in layers: grid, frame, axes with their labels and titles, then
 * the series, clipped to the plot. Once the painter state is saved, every exit restores it.
 * ChartPicture runs the same painting onto a new image.
 */
#include "render/ChartPainter.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace render {

namespace {

// Tick is how far a tick mark reaches out from the plot edge; Gap is the spacing used between the
// edge, ticks, labels, titles and legend.
constexpr double Tick = 4;
constexpr double Gap = 3;
// Caps the tick loop in scaleOf: with Max 1e9 and Increment 1 it would otherwise append a billion
// values.
constexpr int MostTicks = 500;

// The values where an axis has a tick: 0, every Increment, up to Max. An
// axis without a usable scale runs from 0 to 1 with ticks at its ends only.
struct TScale {
    double max = 1;
    QVector<double> ticks{0, 1};
};

TScale scaleOf(const sizing::TAxis& axis)
{
    TScale s;
    if (!(axis.Max > 0) || !(axis.Increment > 0) || !std::isfinite(axis.Max) ||
        !std::isfinite(axis.Increment))
        return s;
    s.max = axis.Max;
    s.ticks.clear();
    // The small epsilon keeps an exact multiple from losing its last tick to rounding: 0.3 / 0.1
    // is 2.9999999999999996, which floors to 3 only with it, giving ticks 0, 0.1, 0.2, 0.3. When
    // Max is no multiple, the axis still runs to Max past the last tick: Max 10 with Increment 3
    // gives ticks 0, 3, 6, 9.
    const int steps = int(std::min<double>(std::floor(axis.Max / axis.Increment + 1e-9), MostTicks));
    for (int i = 0; i <= steps; ++i)
        s.ticks.append(i * axis.Increment);
    return s;
}

QString label(double v)
{
    // Steps such as 0.1 add up to 0.30000000000000004; four digits show what was meant.
    return QLocale().toString(v, 'g', 4);
}

// The same width reserves room in sideRoom and places a side axis's rotated title just beyond its
// labels.
double widestLabel(const QFontMetricsF& fm, const TScale& s)
{
    double w = 0;
    for (double v : s.ticks)
        w = std::max(w, fm.horizontalAdvance(label(v)));
    return w;
}

// Room beside the plot for an axis's ticks, labels and title.
double sideRoom(const TChartAxis& axis, const TScale& s, const QFontMetricsF& labels,
                const QFontMetricsF& titles)
{
    if (!axis.Visible) return 0;
    // A side axis's rotated title takes its font height across the page, which is why a title adds
    // height, not width.
    double room = Tick + Gap + widestLabel(labels, s);
    if (!axis.Title.isEmpty()) room += Gap + titles.height();
    return room + Gap;
}

} // namespace

void PaintChart(QPainter& p, const TChartDescription& d, const QRectF& target)
{
    // Returns before save, so nothing needs restoring.
    if (target.isEmpty()) return;
    p.save();
    // IntersectClip keeps any clip the caller already set.
    p.setClipRect(target, Qt::IntersectClip);
    p.fillRect(target, d.Background);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Metrics are taken for the painter's device, so measured widths match what is drawn there.
    const QFontMetricsF titleFm(d.TitleFont, p.device());
    const QFontMetricsF axisTitleFm(d.AxisTitleFont, p.device());
    const QFontMetricsF labelFm(d.LabelFont, p.device());
    const TScale bottom = scaleOf(d.Bottom.Scale);
    const TScale left = scaleOf(d.Left.Scale);
    const TScale right = scaleOf(d.Right.Scale);

    // From here on, area is cut down piece by piece. Whatever is left after the legend and axis
    // room is the plot.
    QRectF area = target.adjusted(Gap, Gap, -Gap, -Gap);
    if (!d.Title.isEmpty()) {
        p.setFont(d.TitleFont);
        p.setPen(Qt::black);
        p.drawText(QRectF(area.left(), area.top(), area.width(), titleFm.height()), Qt::AlignCenter, d.Title);
        area.setTop(area.top() + titleFm.height() + Gap);
    }
    if (d.Legend && !d.Series.isEmpty()) {
        // One row under the chart: a short line in each series' colour, then its name.
        const double rowHeight = labelFm.height();
        double width = 0;
        for (const TChartSeries& s : d.Series)
            width += 20 + Gap + labelFm.horizontalAdvance(s.Name) + 3 * Gap;
        double x = area.center().x() - width / 2;
        const double y = area.bottom() - rowHeight;
        p.setFont(d.LabelFont);
        for (const TChartSeries& s : d.Series) {
            p.setPen(QPen(s.Colour, std::max(1.0, s.PenWidth)));
            p.drawLine(QPointF(x, y + rowHeight / 2), QPointF(x + 20, y + rowHeight / 2));
            x += 20 + Gap;
            p.setPen(Qt::black);
            p.drawText(QPointF(x, y + labelFm.ascent()), s.Name);
            x += labelFm.horizontalAdvance(s.Name) + 3 * Gap;
        }
        area.setBottom(y - Gap);
    }

    // Half a label beyond each end of the bottom axis, so its first and last labels fit.
    const double bottomEnds = d.Bottom.Visible ? labelFm.horizontalAdvance(label(bottom.max)) / 2 + Gap : Gap;
    const double leftRoom = std::max(sideRoom(d.Left, left, labelFm, axisTitleFm), bottomEnds);
    const double rightRoom = std::max(sideRoom(d.Right, right, labelFm, axisTitleFm), bottomEnds);
    // When the bottom axis is hidden, half a label's ascent is still kept. The side axis label at
    // 0 is centred on the plot's bottom edge and would otherwise be cut.
    double bottomRoom = labelFm.ascent() / 2 + Gap;
    if (d.Bottom.Visible) {
        bottomRoom = Tick + Gap + labelFm.height();
        if (!d.Bottom.Title.isEmpty()) bottomRoom += Gap + axisTitleFm.height();
    }
    const double topRoom = labelFm.ascent() / 2 + Gap;
    const QRectF plot = area.adjusted(leftRoom, topRoom, -rightRoom, -bottomRoom);
    // Draws nothing more when the plot is 1 unit or less either way. The negated comparisons also
    // catch NaN sizes.
    if (!(plot.width() > 1) || !(plot.height() > 1)) {
        p.restore();
        return;
    }

    // Linear from 0 to max: with bottom.max 50, a value of 25 lands at the plot's horizontal
    // centre. Values beyond max fall outside and are clipped later.
    auto xAt = [&](double v) { return plot.left() + plot.width() * v / bottom.max; };
    // Screen y grows downwards, so 0 sits on the plot's bottom edge and s.max on its top.
    auto yAt = [&](const TScale& s, double v) { return plot.bottom() - plot.height() * v / s.max; };

    // Grid under everything, at the ticks of the bottom and the left (or else right) axis.
    const TScale& gridY = d.Left.Visible || !d.Right.Visible ? left : right;
    // Width 0 gives a cosmetic one-pixel pen whatever the transform.
    p.setPen(QPen(QColor(0xd8, 0xd8, 0xd8), 0));
    for (double v : bottom.ticks)
        p.drawLine(QPointF(xAt(v), plot.top()), QPointF(xAt(v), plot.bottom()));
    for (double v : gridY.ticks)
        p.drawLine(QPointF(plot.left(), yAt(gridY, v)), QPointF(plot.right(), yAt(gridY, v)));
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    p.drawRect(plot);

    p.setFont(d.LabelFont);
    if (d.Bottom.Visible) {
        p.setPen(QPen(d.Bottom.Colour, 1));
        for (double v : bottom.ticks) {
            const double x = xAt(v);
            p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + Tick));
            const QString text = label(v);
            const double w = labelFm.horizontalAdvance(text);
            // Each label is centred on its tick.
            p.drawText(QPointF(x - w / 2, plot.bottom() + Tick + Gap + labelFm.ascent()), text);
        }
        if (!d.Bottom.Title.isEmpty()) {
            p.setFont(d.AxisTitleFont);
            // Sits below the labels at the same offsets bottomRoom reserved.
            p.drawText(QRectF(plot.left(), plot.bottom() + Tick + Gap + labelFm.height() + Gap, plot.width(),
                              axisTitleFm.height()),
                       Qt::AlignHCenter | Qt::AlignTop, d.Bottom.Title);
            p.setFont(d.LabelFont);
        }
    }
    // Handles both side axes in one loop. onLeft picks the edge and out gives the direction ticks
    // point.
    for (const auto& [axis, scale, onLeft] :
         {std::tuple{&d.Left, &left, true}, std::tuple{&d.Right, &right, false}}) {
        if (!axis->Visible) continue;
        const double edge = onLeft ? plot.left() : plot.right();
        const double out = onLeft ? -1 : 1;
        p.setPen(QPen(axis->Colour, 1));
        p.setFont(d.LabelFont);
        for (double v : scale->ticks) {
            const double y = yAt(*scale, v);
            p.drawLine(QPointF(edge, y), QPointF(edge + out * Tick, y));
            const QString text = label(v);
            const double w = labelFm.horizontalAdvance(text);
            const double x = onLeft ? edge - Tick - Gap - w : edge + Tick + Gap;
            // Baseline set so the label's full height is centred on the tick.
            p.drawText(QPointF(x, y - labelFm.height() / 2 + labelFm.ascent()), text);
        }
        if (!axis->Title.isEmpty()) {
            // Titles read upwards on the left, downwards on the right, as is usual.
            const double labels = Tick + Gap + widestLabel(labelFm, *scale) + Gap;
            // Offsetting by the descent keeps descenders off the labels. At -90° on the left and
            // 90° on the right, a glyph's descent faces the plot and its ascent faces away.
            const double x =
                onLeft ? edge - labels - axisTitleFm.descent() : edge + labels + axisTitleFm.descent();
            p.save();
            p.setFont(d.AxisTitleFont);
            p.translate(x, plot.center().y());
            p.rotate(onLeft ? -90 : 90);
            const double w = axisTitleFm.horizontalAdvance(axis->Title);
            p.drawText(QPointF(-w / 2, 0), axis->Title);
            p.restore();
        }
    }

    p.save();
    // Widened by one unit so lines lying on the frame are not half cut. The nested save drops this
    // clip before the outer restore.
    p.setClipRect(plot.adjusted(-1, -1, 1, 1), Qt::IntersectClip);
    for (const TChartSeries& s : d.Series) {
        if (s.Points.isEmpty()) continue;
        // Only series marked Right use the right scale; every other series uses the left.
        const TScale& ys = s.Axis == TChartSide::Right ? right : left;
        QPainterPath path;
        bool first = true;
        for (const QPointF& pt : s.Points) {
            // A non-finite point breaks the line: the next finite point starts a new subpath
            // instead of joining the previous one.
            if (!std::isfinite(pt.x()) || !std::isfinite(pt.y())) {
                first = true;
                continue;
            }
            const QPointF at(xAt(pt.x()), yAt(ys, pt.y()));
            if (first)
                path.moveTo(at);
            else
                path.lineTo(at);
            first = false;
        }
        QPen pen(s.Colour, s.PenWidth);
        pen.setJoinStyle(Qt::RoundJoin);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    p.restore();
    p.restore();
}

QImage ChartPicture(const TChartDescription& d, const QSize& size)
{
    if (size.isEmpty()) return {};
    // A new QImage holds uninitialised pixels, so it is filled before painting, with white when
    // the background colour is invalid.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(d.Background.isValid() ? d.Background : QColor(Qt::white));
    QPainter p(&image);
    PaintChart(p, d, QRectF(QPointF(), QSizeF(size)));
    return image;
}

} // namespace render
