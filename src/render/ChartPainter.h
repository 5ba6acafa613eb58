#pragma once

#include "render/ChartDescription.h"

#include <QImage>
#include <QRectF>
#include <QSize>

class QPainter;

namespace render {

// Draws description into target: background, title, the plot frame, each
// visible axis with a tick and label every Increment from 0 to Max and its
// title, the series as lines against their axes (clipped to the plot) and,
// when asked, a legend. Font sizes are pixels of target's units.
void PaintChart(QPainter& painter, const TChartDescription& description, const QRectF& target);

// description drawn on a picture of size; null for an empty size.
QImage ChartPicture(const TChartDescription& description, const QSize& size);

} // namespace render
