/*
 * Makes two widgets the main page repeats: a skin push button of fixed height that stretches
 * across its row, and a one-pixel line in RuleColour.
 */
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
    // Keeps a button from collapsing in a narrow row.
    b->setMinimumWidth(90);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont f = b->font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    b->setFont(f);
    return b;
}

QFrame* MainPageRule(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    // Fill the background so the palette's window colour paints the line.
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, RuleColour);
    line->setPalette(pal);
    return line;
}

} // namespace gui
