/*
 * Holds the helpers that give the work screens their shared look. Small setters copy a widget's
 * font or palette, change one value and set the copy back, and the label factories are built on
 * them. A card frame paints itself either flat with an antialiased rounded outline or in bands
 * with a faint shadow. The wrapped-text part measures the widest piece of a label's text that
 * cannot break, and an event filter owned by the label resizes the label whenever its size,
 * visibility, font or layout changes.
 */
#include "gui/core/Theme.h"

#include "gui/core/PictureTools.h"

#include <algorithm>

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QTextBoundaryFinder>

namespace gui {

// The font is copied, changed and set back because font() returns a copy. A pixel size is used
// rather than a point size, so the text height does not depend on the screen's resolution.
void SetPixelFont(QWidget* w, int pixelSize, bool bold)
{
    QFont f = w->font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    w->setFont(f);
}

void SetColour(QWidget* w, QPalette::ColorRole role, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
}

TCard::TCard(QWidget* parent, bool raised) : QFrame(parent), m_raised(raised) {}

void TCard::SetRaised(bool raised)
{
    // An unchanged value returns early, so no repaint is queued.
    if (raised == m_raised) return;
    m_raised = raised;
    update();
}

void TCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_raised) {
        // Drawn in bands, like the skin's pictures, so that the shadow and the
        // border meet without seams on every platform.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -1.5);
        // The rectangle leaves an extra pixel at the bottom so that the outline moved one pixel
        // down still fits in the widget. The box is painted over the outline afterwards, which
        // leaves the shadow showing only along the lower edge.
        PaintRoundedOutline(p, r.translated(0, 1), 4, CardShadowColour);
        PaintRoundedBox(p, r, 4, Qt::white, CardLineColour);
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(CardLineColour);
    p.setBrush(Qt::white);
    // Insetting by half a pixel puts the one-pixel pen on whole pixels instead of smearing it
    // across two.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

QFrame* MakeCard(QWidget* parent, const char* name)
{
    auto* card = new TCard(parent);
    card->setObjectName(QString::fromLatin1(name));
    return card;
}

QLabel* MakeCardTitle(QWidget* parent, const char* name, const QString& text)
{
    return MakeLabel(parent, name, text, 13, true, SlateColour);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int pixelSize, bool bold,
                  const QColor& colour)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    SetPixelFont(l, pixelSize, bold);
    SetColour(l, QPalette::WindowText, colour);
    return l;
}

int WidestUnbreakable(const QString& text, const QFontMetrics& metrics)
{
    // Each line-break boundary ends a piece that started at the previous boundary. The piece is
    // trimmed, so the space before a break is not measured. Example: "ab cd" has boundaries at 3
    // and 5, and the pieces "ab " and "cd" are measured as "ab" and "cd". Empty text gives 0.
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    int widest = 0;
    qsizetype from = 0;
    while (lines.toNextBoundary() >= 0) {
        const qsizetype to = lines.position();
        if (to > from)
            widest = std::max(widest, metrics.horizontalAdvance(text.mid(from, to - from).trimmed()));
        from = to;
        if (to >= text.size()) break;
    }
    return widest;
}

namespace {

// Searches nested layouts recursively. A widget counts as held only if a layout item at some depth
// is that widget.
bool holds(const QLayout* layout, const QWidget* w)
{
    if (!layout) return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w || holds(item->layout(), w)) return true;
    }
    return false;
}

// The keeper is a child of the label, so it is deleted with the label. It never consumes an event.
class TWrappedTextKeeper : public QObject {
  public:
    explicit TWrappedTextKeeper(QLabel* label) : QObject(label), m_label(label)
    {
        label->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::FontChange:
        case QEvent::LayoutRequest:
            // m_fitting stops re-entry, because the resizes inside fit send new Resize and
            // LayoutRequest events to the same label.
            if (watched == m_label && !m_fitting) fit();
            break;
        default: break;
        }
        return false;
    }

  private:
    void fit()
    {
        m_fitting = true;
        const QFontMetrics fm(m_label->font());
        const QMargins m = m_label->contentsMargins();
        // This is the room outside the text: the contents margins, the label's margin on both
        // sides, and two pixels more.
        const int frame = m.left() + m.right() + 2 * m_label->margin() + 2;
        const int longest = WidestUnbreakable(m_label->text(), fm);
        const bool placedByHand =
            !m_label->parentWidget() || !holds(m_label->parentWidget()->layout(), m_label);
        // If the label has a maximum width that is narrower than its longest word, it gets a fixed
        // width that fits the word. Otherwise only the minimum width is raised, and only for a
        // label in a layout. Example: longest word 80, frame 4, maximum 60 gives a fixed width of
        // 84.
        if (m_label->maximumWidth() < QWIDGETSIZE_MAX && m_label->maximumWidth() < longest + frame)
            m_label->setFixedWidth(longest + frame);
        else if (m_label->minimumWidth() < longest + frame && !placedByHand)
            m_label->setMinimumWidth(longest + frame);
        // With word wrap on, heightForWidth gives the height the wrapped lines need at the current
        // width.
        const int high = m_label->heightForWidth(m_label->width());
        if (placedByHand) {
            if (high > m_label->height()) m_label->resize(m_label->width(), high);
        }
        else if (high > 0 && high != m_label->minimumHeight() && m_label->maximumHeight() >= high) {
            // The minimum height is set only when it changes and the maximum allows it, so a
            // height that is already right starts no new layout pass.
            m_label->setMinimumHeight(high);
        }
        m_fitting = false;
    }

    QLabel* m_label;
    bool m_fitting = false;
};

} // namespace

void KeepWrappedTextWhole(QLabel* label)
{
    // Word wrap has to be on, or heightForWidth would not depend on the width.
    label->setWordWrap(true);
    new TWrappedTextKeeper(label);
}

} // namespace gui
