#pragma once

#include <QColor>
#include <QFrame>
#include <QPalette>
#include <QString>

class QLabel;
class QWidget;

class QFontMetrics;

namespace gui {

// The look every work screen and the main window share: a grey client, white
// cards with a thin border, slate headings, ink text and muted notes.
inline const QColor ClientBackColour(224, 224, 224);
inline const QColor SlateColour(36, 53, 75);   // title strips, card titles, headings
inline const QColor InkColour(43, 53, 66);     // ordinary text
inline const QColor MutedColour(91, 104, 120); // notes, fixed unit names
inline const QColor BandColour(237, 241, 245); // the light band behind a heading
inline const QColor CardLineColour(190, 197, 205);
inline const QColor CardShadowColour(0, 0, 0, 18);
inline const QColor RuleColour(214, 220, 227); // thin separating lines

void SetPixelFont(QWidget* w, int pixelSize, bool bold = false);
void SetColour(QWidget* w, QPalette::ColorRole role, const QColor& colour);

// A white card with a thin border and rounded corners on the grey client. A
// raised card also casts a faint shadow one pixel below (the main page's).
class TCard : public QFrame {
    Q_OBJECT
  public:
    explicit TCard(QWidget* parent = nullptr, bool raised = false);

    bool Raised() const { return m_raised; }
    void SetRaised(bool raised);

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    bool m_raised = false;
};

QFrame* MakeCard(QWidget* parent, const char* name);
// The bold title of a card.
QLabel* MakeCardTitle(QWidget* parent, const char* name, const QString& text = QString());
// A label in a pixel font size and colour; name may be empty.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text = QString(), int pixelSize = 12,
                  bool bold = false, const QColor& colour = InkColour);

// The width of the widest piece of text that a wrapped line cannot break
// (between two line-break opportunities, as Unicode defines them: spaces in most
// scripts, between any two characters in Chinese and Japanese).
int WidestUnbreakable(const QString& text, const QFontMetrics& metrics);

// Keeps a word-wrapped label's text whole in any language: the label is never
// narrower than its longest word, and never lower than its lines need at the
// width it has (a label placed by hand grows downwards; one in a layout asks
// the layout for the height). Follows every change of text, font and width.
void KeepWrappedTextWhole(QLabel* label);

} // namespace gui
