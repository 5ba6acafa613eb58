#include "gui/output/TimeChart.h"

#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

namespace gui {

namespace {

QValueAxis* makeAxis(const QColor& labels)
{
    auto* axis = new QValueAxis;
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    // Localized labels need a precision in the format.
    axis->setLabelFormat(QStringLiteral("%.4g"));
    axis->setMinorTickCount(0);
    QFont f = axis->labelsFont();
    f.setPixelSize(10);
    axis->setLabelsFont(f);
    axis->setLabelsColor(labels);
    QFont t = axis->titleFont();
    t.setPixelSize(11);
    t.setBold(false);
    axis->setTitleFont(t);
    axis->setTitleBrush(labels);
    return axis;
}

void setScale(QValueAxis* axis, const sizing::TAxis& a)
{
    if (!(a.Max > 0) || !(a.Increment > 0)) return;
    axis->setRange(0, a.Max);
    axis->setTickAnchor(0);
    axis->setTickInterval(a.Increment);
}

} // namespace

TQtTimeChart::TQtTimeChart(QWidget* parent, const TTimeChartStyle& style) : QChartView(parent)
{
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setBackgroundRoundness(0);
    chart->setLocalizeNumbers(true);
    chart->setBackgroundBrush(Qt::white);
    chart->setBackgroundPen(Qt::NoPen);
    m_speed = new QLineSeries;
    m_speed->setObjectName("SeriesSpeed");
    m_speed->setPen(QPen(style.speed, 1.5));
    m_position = new QLineSeries;
    m_position->setObjectName("SeriesPosition");
    m_position->setPen(QPen(style.position, 3.0));
    chart->addSeries(m_speed);
    chart->addSeries(m_position);
    m_bottom = makeAxis(style.ink);
    m_left = makeAxis(style.speed);
    m_right = makeAxis(style.position);
    chart->addAxis(m_bottom, Qt::AlignBottom);
    chart->addAxis(m_left, Qt::AlignLeft);
    chart->addAxis(m_right, Qt::AlignRight);
    m_speed->attachAxis(m_bottom);
    m_speed->attachAxis(m_left);
    m_position->attachAxis(m_bottom);
    m_position->attachAxis(m_right);
    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    setBackgroundBrush(Qt::white);
}

void TQtTimeChart::ShowCurves(const QVector<QPointF>& speed, const QVector<QPointF>& position,
                              const sizing::TAxis& left, const sizing::TAxis& right,
                              const sizing::TAxis& bottom)
{
    m_speed->replace(speed);
    m_position->replace(position);
    setScale(m_left, left);
    setScale(m_right, right);
    setScale(m_bottom, bottom);
}

void TQtTimeChart::Clear()
{
    m_speed->clear();
    m_position->clear();
}

QValueAxis* TQtTimeChart::Axis(Qt::Alignment side) const
{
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
    if (QValueAxis* axis = Axis(side)) axis->setTitleText(title);
}

void TQtTimeChart::AdjustFonts(const std::function<QFont(const QFont&)>& adjust)
{
    chart()->setTitleFont(adjust(chart()->titleFont()));
    for (QValueAxis* axis : {m_left, m_right, m_bottom})
        axis->setTitleFont(adjust(axis->titleFont()));
}

} // namespace gui
