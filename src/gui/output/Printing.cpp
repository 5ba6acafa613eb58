#include "gui/output/Printing.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace gui {

bool PrintPictures(const QVector<QImage>& pictures, QPrinter& printer)
{
    if (pictures.isEmpty()) return false;
    QPainter p;
    if (!p.begin(&printer)) return false;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    const QSizeF page(area.width(), area.height());
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        if (i > 0 && !printer.newPage()) {
            p.end();
            return false;
        }
        const QImage& picture = pictures[i];
        const double scale = std::min(page.width() / picture.width(), page.height() / picture.height());
        const QSizeF size(picture.width() * scale, picture.height() * scale);
        p.drawImage(QRectF(QPointF((page.width() - size.width()) / 2, 0), size), picture);
    }
    return p.end();
}

} // namespace gui
