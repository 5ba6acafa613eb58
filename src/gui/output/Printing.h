#pragma once

#include "gui/core/OutputModule.h"

#include <QImage>
#include <QVector>

class QPagedPaintDevice;
class QPrinter;

namespace gui {

// Fails when pages has no page, no painter or no size.
TOutputResult CheckPages(const TPageSource& pages);

// Paints pages from first to last (from 0) on device, one sheet each, each
// scaled to fit the device's paintable area, centred across it and at its top.
TOutputResult PaintPages(const TPageSource& pages, QPagedPaintDevice& device, int first, int last);
TOutputResult PaintPages(const TPageSource& pages, QPagedPaintDevice& device);

// The paper of pages' size (A4 for 794 × 1123) and orientation on printer.
void FitPrinterToPages(const TPageSource& pages, QPrinter& printer);

// Writes pages to file as a PDF without margins, each page PageSize at 96
// dots per inch. An existing file is replaced only when all of it was written.
TOutputResult WritePdf(const TPageSource& pages, const QString& file);

// Prints one picture per page on printer, each scaled to fit the page's paint
// area and centred across it at the top. False when there is nothing to print
// or the printer refuses a page.
bool PrintPictures(const QVector<QImage>& pictures, QPrinter& printer);

} // namespace gui
