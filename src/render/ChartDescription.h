#pragma once

#include "sizing/result/MotionTimes.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>
#include <QVector>

namespace render {

// Which y axis a series is drawn against; x is always the bottom axis.
enum class TChartSide { Left, Right };

struct TChartSeries {
    QString Name;
    QVector<QPointF> Points;
    QColor Colour = Qt::black;
    double PenWidth = 1;
    TChartSide Axis = TChartSide::Left;
};

// An axis from 0 to Scale.Max with a tick every Scale.Increment. A scale
// without a positive Max and Increment is drawn from 0 to 1 with no ticks
// between: nothing is ever scaled automatically.
struct TChartAxis {
    sizing::TAxis Scale;
    QString Title;
    QColor Colour = Qt::black; // labels and title
    bool Visible = true;
};

inline QFont ChartFont(int pixelSize, bool bold = false)
{
    QFont f;
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// Everything a chart shows, for the screen and for a picture alike. Sizes are
// in pixels of the chart's own size.
struct TChartDescription {
    QString Title;
    QVector<TChartSeries> Series;
    TChartAxis Bottom;
    TChartAxis Left;
    TChartAxis Right;
    QFont TitleFont = ChartFont(12, true);
    QFont AxisTitleFont = ChartFont(11);
    QFont LabelFont = ChartFont(10); // axis labels and the legend
    QColor Background = Qt::white;
    bool Legend = false;
};

} // namespace render
