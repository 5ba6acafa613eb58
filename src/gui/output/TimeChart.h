#pragma once

#include "gui/core/OutputModule.h"

#include <QtCharts/QChartView>

QT_BEGIN_NAMESPACE
class QLineSeries;
class QValueAxis;
QT_END_NAMESPACE

namespace gui {

// The result page's chart drawn with Qt Charts: no legend, white, the speed
// series against the left axis, the position series (twice as wide) against
// the right, both against the time axis at the bottom. Axis ticks start at 0
// every Increment up to Max; an axis without a usable scale keeps its last one.
class TQtTimeChart : public QChartView, public TTimeChart {
    Q_OBJECT
    Q_INTERFACES(gui::TTimeChart)
  public:
    TQtTimeChart(QWidget* parent, const TTimeChartStyle& style);

    QWidget* View() override { return this; }
    void ShowCurves(const QVector<QPointF>& speed, const QVector<QPointF>& position,
                    const sizing::TAxis& left, const sizing::TAxis& right,
                    const sizing::TAxis& bottom) override;
    void Clear() override;
    QString AxisTitle(Qt::Alignment side) const override;
    void SetAxisTitle(Qt::Alignment side, const QString& title) override;
    void AdjustFonts(const std::function<QFont(const QFont&)>& adjust) override;

    QLineSeries* SpeedSeries() const { return m_speed; }
    QLineSeries* PositionSeries() const { return m_position; }
    QValueAxis* Axis(Qt::Alignment side) const;

  private:
    QLineSeries* m_speed;
    QLineSeries* m_position;
    QValueAxis* m_left;
    QValueAxis* m_right;
    QValueAxis* m_bottom;
};

} // namespace gui
