#include "gui/core/MainPage.h"

#include "gui/core/PictureTools.h"
#include "gui/core/SkinButton.h"

#include <QFrame>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace gui {

TSkinButton* MainPageButton(QWidget* parent, const char* name, int height, int pixelSize, bool bold)
{
    auto* b = new TSkinButton(parent);
    b->setObjectName(name);
    b->setSkinButtonStyle(sbsBtn);
    b->setFixedHeight(height);
    b->setMinimumWidth(90);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont f = b->font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    b->setFont(f);
    return b;
}

QLabel* MainPageLabel(QWidget* parent, const char* name, int pixelSize, bool bold, const QColor& colour)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    return l;
}

QFrame* MainPageRule(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, QColor(214, 220, 227));
    line->setPalette(pal);
    return line;
}

} // namespace gui
