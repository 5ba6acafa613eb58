/*
 * Draws the label's pixmap scaled down to fit its contents box, centred, keeping proportions and
 * never enlarging it.
 */
#include "gui/result/FitPicture.h"

#include "gui/core/TranslateForm.h"

#include <QPainter>
#include <algorithm>

namespace gui {

TFitPicture::TFitPicture(QWidget* parent) : QLabel(parent)
{
    setProperty(PictureProperty, true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TFitPicture::paintEvent(QPaintEvent*)
{
    const QPixmap pm = pixmap();
    if (pm.isNull()) return;
    const QRect box = contentsRect();
    // Example: a 400×100 picture in a 200×100 box gives s = min(0.5, 1.0, 1.0) = 0.5, so 200×50
    // drawn at y offset (100−50)/2 = 25.
    const double s = std::min({double(box.width()) / pm.width(), double(box.height()) / pm.height(), 1.0});
    const QSize size(int(pm.width() * s), int(pm.height() * s));
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(QRect(box.x() + (box.width() - size.width()) / 2,
                       box.y() + (box.height() - size.height()) / 2, size.width(), size.height()),
                 pm);
}

} // namespace gui
