#pragma once

#include "sizing/report/ReportPage.h"

#include <QImage>
#include <QRectF>
#include <QSize>

class QPainter;

namespace render {

// Paints page in its own units (794 × 1123 for the report): the caller's
// transform maps them onto the device. Texts are set in a sans font (Arial or
// a face of the same metrics where installed) at their point sizes read as
// 96-dpi units, so a page looks the same on a picture, a printer and a PDF.
void PaintReportPage(QPainter& painter, const sizing::TReportPage& page);

// What a picture element shows: its file when that loads, the report's logo
// for the logo element without a file, otherwise a null image.
QImage ReportPictureImage(const sizing::TReportPicture& picture);

// The report's logo drawn into rect (the page header's 130 × 42 place).
void PaintReportLogo(QPainter& painter, const QRectF& rect);
// The logo as a picture of size on white.
QImage ReportLogo(const QSize& size = QSize(130, 42));

// page drawn on a white picture of scale × its size (one pixel per unit at 1).
QImage ReportPageImage(const sizing::TReportPage& page, double scale = 1);

} // namespace render
