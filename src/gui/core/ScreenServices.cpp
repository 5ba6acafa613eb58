/*
 * Turns line edits into numeric fields and shows OK/NG judgements. InstallNumericFilter attaches a
 * TNumericFilter as a child of the line edit, and the filter sees events before the edit does.
 * Each typed character goes through FilterNumericKey. Pasted or dropped text is tried on a copy of
 * the field's text with IsNumericFieldText and goes in only if the result passes. The decimal
 * limit comes from maxDecimals, which reads the property written by SetUnitDecimals from the combo
 * box, or from the edit when there is no box. ShowJudgement only recolours palettes, sets the
 * enabled state and sets the verdict text.
 */
#include "gui/core/ScreenServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>

namespace gui {

namespace {

QChar decimalSeparator(const QLocale& locale)
{
    // decimalPoint() gives a string here; any locale whose point is not a comma yields '.'.
    return locale.decimalPoint() == QLatin1String(",") ? QChar(u',') : QChar(u'.');
}

bool isAsciiDigit(QChar c)
{
    // Only ASCII 0–9 count; other Unicode digits are refused.
    return c >= u'0' && c <= u'9';
}

// The next control after the focused one in the window's Tab order.
void focusNextControl(QWidget* window)
{
    QWidget* current = QApplication::focusWidget();
    // When the application focus is outside the given window, or there is none, the walk starts
    // from the window's own remembered focus widget.
    if (window && (!current || (current != window && !window->isAncestorOf(current))))
        current = window->focusWidget();
    if (!current) return;
    if (!window) window = current->window();
    QWidget* w = current;
    // One lap of the focus chain; it stops on coming back to the start.
    while ((w = w->nextInFocusChain()) && w != current) {
        if (w != window && !window->isAncestorOf(w)) continue;
        // Controls with a focus proxy are skipped, and so are children of the current control
        // (such as a combo box's editor), so the focus really leaves it.
        if (w->focusProxy() || current->isAncestorOf(w)) continue;
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && w->isVisibleTo(window)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// The object name by which InstallNumericFilter finds its filter again, so that a second install
// only updates the flags.
constexpr const char* FilterName = "qt_voxa_numericfilter";
// A dynamic property; when it is unset, the filter's own noDecimal rule applies.
constexpr const char* UnitDecimalsProperty = "unitDecimals";

int decimalsIn(const QString& text, QChar separator)
{
    // Every character after the first separator counts: "12.345" with '.' gives 6 - 2 - 1 = 3.
    const qsizetype at = text.indexOf(separator);
    return at < 0 ? 0 : int(text.size() - at - 1);
}

// Parented to the edit, so it is deleted together with it.
class TNumericFilter : public QObject {
  public:
    TNumericFilter(QLineEdit* edit, bool minusAllowed, bool noDecimal)
        : QObject(edit), m_edit(edit), m_minusAllowed(minusAllowed), m_noDecimal(noDecimal)
    {
        setObjectName(FilterName);
    }

    void setFlags(bool minusAllowed, bool noDecimal)
    {
        m_minusAllowed = minusAllowed;
        m_noDecimal = noDecimal;
    }

    // An editable drop-down box takes the keys itself and hands them to its
    // edit field directly, past any filter there: its keys are filtered here too.
    void watchBox(QComboBox* box)
    {
        m_box = box;
        box->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Only key presses arriving through the box are filtered; its other events pass.
        if (m_box && watched == m_box)
            return e->type() == QEvent::KeyPress && keyPress(static_cast<QKeyEvent*>(e));
        if (watched != m_edit) return false;
        switch (e->type()) {
        case QEvent::KeyPress: return keyPress(static_cast<QKeyEvent*>(e));
        case QEvent::ContextMenu: contextMenu(static_cast<QContextMenuEvent*>(e)); return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(e);
            // Middle-button paste is handled only where the clipboard has a selection. Press and
            // release are both consumed so the edit cannot paste on its own; the checked insert
            // runs on release.
            if (me->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
                return false;
            if (e->type() == QEvent::MouseButtonRelease) {
                m_edit->setCursorPosition(m_edit->cursorPositionAt(me->position().toPoint()));
                insertChecked(QGuiApplication::clipboard()->text(QClipboard::Selection));
            }
            return true;
        }
        case QEvent::Drop: {
            auto* de = static_cast<QDropEvent*>(e);
            // A drop from the edit itself, or one without text, is refused but still consumed, so
            // the edit does not insert it.
            if (de->source() == m_edit || !de->mimeData()->hasText()) {
                de->ignore();
                return true;
            }
            m_edit->setCursorPosition(m_edit->cursorPositionAt(de->position().toPoint()));
            // Without deselecting, textWith would replace the old selection instead of inserting
            // at the drop point.
            m_edit->deselect();
            if (insertChecked(de->mimeData()->text()))
                de->acceptProposedAction();
            else
                de->ignore();
            return true;
        }
        default: return false;
        }
    }

  private:
    // The unit shown beside the field may take decimals its default unit does not.
    int maxDecimals() const
    {
        // A non-negative unit value overrides m_noDecimal; -1 means any number of decimals.
        const int unit = UnitDecimals(m_box ? static_cast<QWidget*>(m_box) : m_edit);
        if (unit >= 0) return unit;
        return m_noDecimal ? 0 : -1;
    }
    bool noDecimal() const { return maxDecimals() == 0; }

    // The edit's text once `piece` replaced its selection or went in at the cursor.
    QString textWith(const QString& piece) const
    {
        QString result = m_edit->text();
        if (m_edit->hasSelectedText())
            result.replace(m_edit->selectionStart(), m_edit->selectedText().size(), piece);
        else
            result.insert(m_edit->cursorPosition(), piece);
        return result;
    }

    bool keyPress(QKeyEvent* e)
    {
        if (e->matches(QKeySequence::Paste)) {
            insertChecked(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
            return true;
        }
        // Shortcuts (copy, undo, select all) and navigation keys are not typed characters.
        const Qt::KeyboardModifiers mods =
            e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
        // Ctrl+Alt is still filtered as a typed character; any other Ctrl, Meta or Alt combination
        // passes unfiltered.
        if (mods && mods != (Qt::ControlModifier | Qt::AltModifier)) return false; // Ctrl+Alt is AltGr
        QChar key;
        switch (e->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return false;
        case Qt::Key_Return:
        // These keys are mapped to the control characters that FilterNumericKey recognises.
        case Qt::Key_Enter: key = u'\r'; break;
        case Qt::Key_Backspace: key = u'\b'; break;
        case Qt::Key_Escape: key = QChar(0x1B); break;
        default:
            if (e->text().isEmpty()) return false;
            // Several characters at once (an input method) pass only together.
            for (QChar c : e->text()) {
                QChar k = c;
                FilterNumericKey(m_edit->window(), k, m_minusAllowed, noDecimal());
                // A single refused character blocks the whole input-method text.
                if (k.isNull()) return true;
            }
            // Not more decimals than the shown unit has.
            const int most = maxDecimals();
            // A limit of 0 needs no check here, because the separator is already dropped. With
            // most = 2, typing "7" into "1.25" gives 3 decimals, and the key is eaten.
            if (most > 0 && !m_edit->isReadOnly() &&
                decimalsIn(textWith(e->text()), decimalSeparator(QLocale())) > most)
                return true;
            return false;
        }
        FilterNumericKey(m_edit->window(), key, m_minusAllowed, noDecimal());
        // A dropped key is consumed, including Enter after it has moved the focus. Backspace and
        // Escape reach the edit.
        return key.isNull();
    }

    // Text that arrives in one piece goes in whole or not at all.
    bool insertChecked(const QString& raw)
    {
        if (m_edit->isReadOnly()) return false;
        const QString piece = raw.trimmed();
        // Text that is empty after trimming is refused silently; only a failed check beeps.
        if (piece.isEmpty()) return false;
        const QString result = textWith(piece);
        if (!IsNumericFieldText(result, m_minusAllowed, maxDecimals()) ||
            result.size() > m_edit->maxLength()) {
            QApplication::beep();
            return false;
        }
        // insert() replaces the selection, as textWith assumed.
        m_edit->insert(piece);
        return true;
    }

    void contextMenu(QContextMenuEvent* e)
    {
        QMenu* menu = m_edit->createStandardContextMenu();
        if (QAction* paste = menu->findChild<QAction*>("edit-paste")) {
            // The standard paste handling is disconnected so that only the checked insert runs.
            paste->disconnect();
            connect(paste, &QAction::triggered, this,
                    [this] { insertChecked(QGuiApplication::clipboard()->text(QClipboard::Clipboard)); });
        }
        // The menu deletes itself when closed.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(e->globalPos());
    }

    QLineEdit* m_edit;
    QComboBox* m_box = nullptr;
    bool m_minusAllowed;
    bool m_noDecimal;
};

void setTextColour(QWidget* w, const QColor& colour)
{
    if (!w) return;
    QPalette p = w->palette();
    // Only the Active and Inactive groups are set, so disabled widgets keep the palette's disabled
    // colours.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(g, r, colour);
    w->setPalette(p);
}

} // namespace

void FilterNumericKey(QWidget* window, QChar& key, bool minusAllowed, bool noDecimal, const QLocale& locale)
{
    // With noDecimal both ',' and '.' are dropped, whatever the locale. Otherwise the one that is
    // not the locale's separator fails the check below.
    if (noDecimal && (key == u',' || key == u'.')) {
        key = QChar();
        return;
    }
    const bool passes = key == u'\b' || key == u'\r' || key == QChar(0x1B) || isAsciiDigit(key) ||
                        key == decimalSeparator(locale) || (minusAllowed && key == u'-');
    if (!passes) {
        key = QChar();
        return;
    }
    // Enter is consumed after it moves the focus.
    if (key == u'\r') {
        key = QChar();
        focusNextControl(window);
    }
}

bool IsNumericFieldText(const QString& text, bool minusAllowed, bool noDecimal, const QLocale& locale)
{
    // noDecimal maps to a limit of 0; otherwise -1, which means unlimited.
    return IsNumericFieldText(text, minusAllowed, noDecimal ? 0 : -1, locale);
}

bool IsNumericFieldText(const QString& text, bool minusAllowed, int maxDecimals, const QLocale& locale)
{
    const bool noDecimal = maxDecimals == 0;
    const QChar sep = decimalSeparator(locale);
    bool seenSeparator = false;
    // Empty text, a lone "-" and a lone separator all pass.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isAsciiDigit(c)) continue;
        if (c == u'-' && minusAllowed && i == 0) continue;
        if (c == sep && !noDecimal && !seenSeparator) {
            seenSeparator = true;
            continue;
        }
        return false;
    }
    // "-1.50" passes with maxDecimals 2 but fails with 1, because 2 > 1.
    return maxDecimals < 0 || decimalsIn(text, sep) <= maxDecimals;
}

void SetUnitDecimals(QWidget* field, int decimals)
{
    if (!field) return;
    // A negative value stores an invalid QVariant, which clears the override.
    field->setProperty(UnitDecimalsProperty, decimals >= 0 ? QVariant(decimals) : QVariant());
}

int UnitDecimals(const QWidget* field)
{
    if (!field) return -1;
    bool ok = false;
    const int decimals = field->property(UnitDecimalsProperty).toInt(&ok);
    // An unset property fails toInt, so the result is -1.
    return ok && decimals >= 0 ? decimals : -1;
}

void InstallNumericFilter(QWidget* field, bool minusAllowed, bool noDecimal)
{
    QLineEdit* edit = qobject_cast<QLineEdit*>(field);
    // A non-editable combo box has no line edit, so nothing is installed.
    if (auto* combo = qobject_cast<QComboBox*>(field)) edit = combo->lineEdit();
    if (!edit) return;
    if (auto* existing = edit->findChild<TNumericFilter*>(FilterName, Qt::FindDirectChildrenOnly)) {
        existing->setFlags(minusAllowed, noDecimal);
        return;
    }
    auto* filter = new TNumericFilter(edit, minusAllowed, noDecimal);
    edit->installEventFilter(filter);
    // The box is watched as well, because it hands keys to its editor directly.
    if (auto* combo = qobject_cast<QComboBox*>(field)) filter->watchBox(combo);
}

void ShowJudgement(bool ng, QLabel* label, QWidget* resultField, QWidget* unitButton, QWidget* text1,
                   QWidget* text2, QWidget* text3)
{
    const QColor colour = ng ? QColor(Qt::red) : QColor(Qt::black);
    for (QWidget* w : {static_cast<QWidget*>(label), resultField, unitButton, text1, text2, text3})
        setTextColour(w, colour);
    if (!resultField) return;
    // The result field is enabled only for NG.
    resultField->setEnabled(ng);
    const QString verdict = ng ? QStringLiteral("NG") : QStringLiteral("OK");
    // Widgets of other types get only the colour and the enabled state.
    if (auto* edit = qobject_cast<QLineEdit*>(resultField))
        edit->setText(verdict);
    else if (auto* button = qobject_cast<QAbstractButton*>(resultField))
        button->setText(verdict);
    else if (auto* l = qobject_cast<QLabel*>(resultField))
        l->setText(verdict);
}

} // namespace gui
