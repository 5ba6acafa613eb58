/*
 * Builds the fields, unit buttons and heading panels of the result page at one shared height and
 * in shared font sizes, so the page's parts line up. It also holds two helpers that write field
 * text and format plain numbers.
 */
#include "gui/result/ResultFields.h"

#include "gui/core/Panel.h"
#include "gui/core/Theme.h"
#include "gui/locale/SpeedButtonEx.h"
#include "sizing/core/NumberText.h"

#include <QLineEdit>
#include <QLocale>

namespace gui {

QLineEdit* MakeResultField(QWidget* parent, const QString& name, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::ClickFocus);
    e->setFixedHeight(ResultFieldHeight);
    SetPixelFont(e, 12);
    // Any width of 0 or less leaves the width to the layout.
    if (width > 0) e->setFixedWidth(width);
    return e;
}

TSpeedButtonEx* MakeResultUnit(QWidget* parent, const QString& name)
{
    auto* b = new TSpeedButtonEx(parent);
    b->setObjectName(name);
    b->setFixedSize(ResultUnitWidth, ResultFieldHeight);
    SetPixelFont(b, 11);
    return b;
}

TPanel* MakeHeadingPanel(QWidget* parent, const char* name, const QString& caption, int height)
{
    auto* p = new TPanel(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setCaption(caption);
    p->setFixedHeight(height);
    // The band colour needs an auto-filled background; without it the Window colour would not be
    // painted.
    p->setAutoFillBackground(true);
    SetColour(p, QPalette::Window, BandColour);
    SetColour(p, QPalette::WindowText, SlateColour);
    SetPixelFont(p, 13, true);
    return p;
}

void SetFieldText(QLineEdit* field, const QString& text)
{
    field->setText(text);
    field->setCursorPosition(0);
}

QString GeneralText(double x)
{
    // Formats with the default QLocale, so decimal and group separators follow the application's
    // locale.
    return sizing::GeneralNumber(x, QLocale());
}

} // namespace gui
