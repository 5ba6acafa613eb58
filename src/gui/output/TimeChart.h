#pragma once

#include "gui/core/OutputModule.h"

#include <QtCharts/QChartView>

QT_BEGIN_NAMESPACE
class QLineSeries;
class QValueAxis;
QT_END_NAMESPACE

namespace gui {

// The look of a chart of speed (left axis) and position (right axis, twice as
// wide) over time.
struct TTimeChartStyle {
    QColor speed;
    QColor position;
    QColor ink; // the time axis
};

// A chart description drawn with Qt Charts. The three axes stay for the
// chart's life; the series are made anew by every Show. Axis ticks start at 0.
class TQtTimeChart : public QChartView, public TTimeChart {
    Q_OBJECT
    Q_INTERFACES(gui::TTimeChart)
  public:
    TQtTimeChart(QWidget* parent, const TChartDescription& description);
    // Empty speed and position curves in style.
    TQtTimeChart(QWidget* parent, const TTimeChartStyle& style);

    QWidget* View() override { return this; }
    void Show(const TChartDescription& description) override;
    TChartDescription Description() const override { return m_description; }
    void Clear() override;
    QString AxisTitle(Qt::Alignment side) const override;
    void SetAxisTitle(Qt::Alignment side, const QString& title) override;
    void AdjustFonts(const std::function<QFont(const QFont&)>& adjust) override;

    // The speed and position curves in the style the chart was made with.
    void ShowCurves(const QVector<QPointF>& speed, const QVector<QPointF>& position,
                    const sizing::TAxis& left, const sizing::TAxis& right, const sizing::TAxis& bottom);

    // Series index of the description shown; null past the last.
    QLineSeries* Series(int index) const;
    int SeriesCount() const { return int(m_series.size()); }
    QValueAxis* Axis(Qt::Alignment side) const;

  private:
    void applyAxes();
    void applyFonts();

    TChartDescription m_description;
    TTimeChartStyle m_style;
    QList<QLineSeries*> m_series;
    QValueAxis* m_left;
    QValueAxis* m_right;
    QValueAxis* m_bottom;
};

} // namespace gui
