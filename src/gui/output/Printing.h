#pragma once

#include <QImage>
#include <QVector>

class QPrinter;

namespace gui {

// Prints one picture per page on printer, each scaled to fit the page's paint
// area and centred across it at the top. False when there is nothing to print
// or the printer refuses a page.
bool PrintPictures(const QVector<QImage>& pictures, QPrinter& printer);

} // namespace gui
