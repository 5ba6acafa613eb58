/*
 * Draws speed and position curves over time with Qt Charts from a TChartDescription that the
 * widget keeps as its state. The constructor makes the chart and its three value axes once. Show
 * stores a description and replaces every line series, then applyAxes and applyFonts copy scales,
 * titles, colours and fonts onto the fixed axes. ShowCurves rebuilds a description from the saved
 * style but carries over the current axis titles and fonts. SetAxisTitle and AdjustFonts edit both
 * the widgets and the stored description, so later redraws and Description keep their changes.
 */
#include "gui/output/TimeChart.h"

#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

namespace gui {

namespace {

QValueAxis* makeAxis()
{
    // Ticks come from an anchor and an interval rather than a fixed count, so setScale decides
    // where labels fall; minor ticks are off.
    auto* axis = new QValueAxis;
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    // Localized labels need a precision in the format.
    axis->setLabelFormat(QStringLiteral("%.4g"));
    axis->setMinorTickCount(0);
    return axis;
}

void setScale(QValueAxis* axis, const sizing::TAxis& a)
{
    // A scale is used only when Max and Increment are both positive; otherwise the axis shows 0 to
    // 1 in steps of 1. Max 120 with Increment 20 gives ticks at 0, 20, and so on up to 120.
    const bool usable = a.Max > 0 && a.Increment > 0;
    axis->setRange(0, usable ? a.Max : 1);
    axis->setTickAnchor(0);
    axis->setTickInterval(usable ? a.Increment : 1);
}

TChartDescription timeCurves(const TTimeChartStyle& style, const QVector<QPointF>& speed,
                             const QVector<QPointF>& position, const sizing::TAxis& left,
                             const sizing::TAxis& right, const sizing::TAxis& bottom)
{
    TChartDescription d;
    // Speed is drawn 1.5 wide on the left axis and position 3.0 wide on the right. Each side axis
    // takes its curve's colour, and the time axis takes the ink.
    d.Series = {{QStringLiteral("Speed"), speed, style.speed, 1.5, TChartSide::Left},
                {QStringLiteral("Position"), position, style.position, 3.0, TChartSide::Right}};
    // Axis titles are left empty here; ShowCurves fills them from the widget.
    d.Left = {left, QString(), style.speed};
    d.Right = {right, QString(), style.position};
    d.Bottom = {bottom, QString(), style.ink};
    return d;
}

// The chart is handed to the view as it is made: a view made without one makes
// a default chart, which setChart would let go of without deleting.
QChart* emptyChart()
{
    auto* chart = new QChart;
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setBackgroundRoundness(0);
    chart->setLocalizeNumbers(true);
    chart->setBackgroundPen(Qt::NoPen);
    chart->setAnimationOptions(QChart::NoAnimation);
    return chart;
}

} // namespace

TQtTimeChart::TQtTimeChart(QWidget* parent, const TChartDescription& description)
    : QChartView(emptyChart(), parent)
{
    // The axes are made once and reused by every Show; each new series attaches to them.
    m_bottom = makeAxis();
    m_left = makeAxis();
    m_right = makeAxis();
    chart()->addAxis(m_bottom, Qt::AlignBottom);
    chart()->addAxis(m_left, Qt::AlignLeft);
    chart()->addAxis(m_right, Qt::AlignRight);
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    Show(description);
}

// The description's curves start empty. m_style is stored after the delegated constructor has
// already shown them, which works because Show does not read m_style.
TQtTimeChart::TQtTimeChart(QWidget* parent, const TTimeChartStyle& style)
    : TQtTimeChart(parent, timeCurves(style, {}, {}, {}, {}, {}))
{
    m_style = style;
}

void TQtTimeChart::ShowCurves(const QVector<QPointF>& speed, const QVector<QPointF>& position,
                              const sizing::TAxis& left, const sizing::TAxis& right,
                              const sizing::TAxis& bottom)
{
    TChartDescription d = timeCurves(m_style, speed, position, left, right, bottom);
    // Titles are read from the axes now shown, so names set through SetAxisTitle survive new data.
    for (auto [side, axis] : {std::pair{Qt::AlignLeft, &d.Left}, std::pair{Qt::AlignRight, &d.Right},
                              std::pair{Qt::AlignBottom, &d.Bottom}})
        axis->Title = AxisTitle(side);
    d.TitleFont = m_description.TitleFont;
    d.AxisTitleFont = m_description.AxisTitleFont;
    d.LabelFont = m_description.LabelFont;
    Show(d);
}

void TQtTimeChart::Show(const TChartDescription& description)
{
    // Stored first, because applyAxes and applyFonts read m_description rather than the argument.
    m_description = description;
    QChart* c = chart();
    // The old series are removed from the chart and deleted here, since only m_series tracks them.
    for (QLineSeries* s : std::as_const(m_series)) {
        c->removeSeries(s);
        delete s;
    }
    m_series.clear();
    for (const TChartSeries& d : m_description.Series) {
        auto* s = new QLineSeries;
        s->setName(d.Name);
        s->setPen(QPen(d.Colour, d.PenWidth));
        s->replace(d.Points);
        c->addSeries(s);
        s->attachAxis(m_bottom);
        // Every series is tied to the time axis, and to the right axis only when its side is
        // Right; any other side goes left.
        s->attachAxis(d.Axis == TChartSide::Right ? m_right : m_left);
        m_series.append(s);
    }
    c->setTitle(m_description.Title);
    c->legend()->setVisible(m_description.Legend);
    c->setBackgroundBrush(m_description.Background);
    // Set on both the chart and the view, so the view around the chart matches its background.
    setBackgroundBrush(m_description.Background);
    applyAxes();
    applyFonts();
}

void TQtTimeChart::applyAxes()
{
    for (auto [axis, d] : {std::pair{m_left, &m_description.Left}, std::pair{m_right, &m_description.Right},
                           std::pair{m_bottom, &m_description.Bottom}}) {
        // Ticks, titles, colours and visibility are all reapplied, so nothing set directly on an
        // axis outlasts the next Show.
        setScale(axis, d->Scale);
        axis->setTitleText(d->Title);
        axis->setLabelsColor(d->Colour);
        axis->setTitleBrush(d->Colour);
        axis->setVisible(d->Visible);
    }
}

void TQtTimeChart::applyFonts()
{
    chart()->setTitleFont(m_description.TitleFont);
    chart()->legend()->setFont(m_description.LabelFont);
    for (QValueAxis* axis : {m_left, m_right, m_bottom}) {
        axis->setTitleFont(m_description.AxisTitleFont);
        axis->setLabelsFont(m_description.LabelFont);
    }
}

void TQtTimeChart::Clear()
{
    // Only the points go. Series, axes, titles and fonts stay, so new data can be added without
    // another Show.
    for (TChartSeries& s : m_description.Series)
        s.Points.clear();
    for (QLineSeries* s : std::as_const(m_series))
        s->clear();
}

QLineSeries* TQtTimeChart::Series(int index) const
{
    // Bounds-checked: a negative index or one past the last gives null.
    return index >= 0 && index < m_series.size() ? m_series[index] : nullptr;
}

QValueAxis* TQtTimeChart::Axis(Qt::Alignment side) const
{
    // Only an exact single side matches; a combined alignment such as left with top gives null.
    if (side == Qt::AlignLeft) return m_left;
    if (side == Qt::AlignRight) return m_right;
    if (side == Qt::AlignBottom) return m_bottom;
    return nullptr;
}

QString TQtTimeChart::AxisTitle(Qt::Alignment side) const
{
    const QValueAxis* axis = Axis(side);
    return axis ? axis->titleText() : QString();
}

void TQtTimeChart::SetAxisTitle(Qt::Alignment side, const QString& title)
{
    QValueAxis* axis = Axis(side);
    if (!axis) return;
    axis->setTitleText(title);
    // Any side that passes the null check is one of the three, so the last branch is the bottom
    // axis.
    TChartAxis& d = side == Qt::AlignLeft    ? m_description.Left
                    : side == Qt::AlignRight ? m_description.Right
                                             : m_description.Bottom;
    d.Title = title;
}

void TQtTimeChart::AdjustFonts(const std::function<QFont(const QFont&)>& adjust)
{
    // adjust is called once for each of the three fonts, and the results are applied together.
    m_description.TitleFont = adjust(m_description.TitleFont);
    m_description.AxisTitleFont = adjust(m_description.AxisTitleFont);
    m_description.LabelFont = adjust(m_description.LabelFont);
    applyFonts();
}

} // namespace gui
