/*
 * Saves the state of named controls on a screen into a history text and puts it back later,
 * reading that text from an ini file when asked. HistoryControlKind sorts each widget into one
 * kind, and both directions rely on it. writeControl writes one or more "name.Property" lines per
 * kind, and WriteFormState wraps one screen's lines in its own section. RestoreFormState works the
 * other way: it gathers the controls it can find, with their kind and limits, and lets
 * PlanHistoryRestore turn the text into values. applyValue then sets each value on its widget. The
 * decimal separator passed in is used in both directions for the numbers the unit buttons hold.
 */
#include "gui/history/FormStateFile.h"

#include "gui/core/SkinButton.h"
#include "gui/locale/SpeedButtonEx.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/locale/UnitManage.h"
#include "sizing/locale/UnitText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <algorithm>

namespace gui {

using sizing::THistoryControlKind;

namespace {

// The tag a label carries as a dynamic property ("Tag"), as the unit buttons do.
int labelTag(const QWidget* w)
{
    // QVariant::toInt gives 0 when the property is not set, so an untagged label reads as tag 0.
    return w->property("Tag").toInt();
}

// A grid whose row 0 is hidden keeps its titles there, as a fixed row would.
bool hasFixedRow(const QTableWidget* grid)
{
    // Either marker is enough: a "FixedRows" property above 0, or a hidden first row.
    return grid->property("FixedRows").toInt() > 0 || (grid->rowCount() > 0 && grid->isRowHidden(0));
}

// The columns of a grid its file form keeps: the property "HistoryColumns"
// when set (the first ones), else all.
int savedColumns(const QTableWidget* grid)
{
    const int kept = grid->property("HistoryColumns").toInt();
    // A grid with 5 columns and "HistoryColumns" 3 keeps 3; with "HistoryColumns" 7 it keeps 5.
    // Unset gives 0, which keeps all 5.
    return kept > 0 ? std::min(kept, grid->columnCount()) : grid->columnCount();
}

QString boolText(bool on)
{
    // Check and radio states are stored as the words True and False.
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

QString enabledText(bool on)
{
    // Enabled states are stored as -1 for on and 0 for off.
    return on ? QStringLiteral("-1") : QStringLiteral("0");
}

bool isRed(const QWidget* w)
{
    // The colour must equal pure red exactly, in either the text or the window-text role; any
    // other shade counts as not red.
    return w->palette().color(QPalette::Text) == QColor(Qt::red) ||
           w->palette().color(QPalette::WindowText) == QColor(Qt::red);
}

QWidget* controlOf(QWidget* screen, const QString& name)
{
    // The screen itself may be the named control. Otherwise findChild searches all descendants and
    // returns null when the name is absent.
    if (screen->objectName() == name) return screen;
    return screen->findChild<QWidget*>(name);
}

void writeControl(sizing::THistoryText& text, QWidget* w, QChar separator)
{
    const auto kind = HistoryControlKind(w);
    // A widget of no known kind, or a null one, writes nothing.
    if (!kind) return;
    const QString name = w->objectName();
    const auto line = [&](const QString& suffix, const QString& value) {
        text.AddLine(name + suffix, value);
    };
    switch (*kind) {
    case THistoryControlKind::Label:
        // Only labels tagged with a nonzero value below 8000 are saved; untagged labels and tags
        // of 8000 and up write no line.
        if (const int tag = labelTag(w); tag != 0 && tag < 8000)
            line(QStringLiteral(".Caption"), static_cast<QLabel*>(w)->text());
        break;
    case THistoryControlKind::Edit:
        line(QStringLiteral(".Text"), static_cast<QLineEdit*>(w)->text());
        // The colour line is written only for red text, so an absent line means the default
        // colour.
        if (isRed(w)) line(QStringLiteral(".Font.Color"), QStringLiteral(" Red"));
        break;
    case THistoryControlKind::RichText:
        // RichText covers both text edit classes; if the widget is not a QTextEdit, the
        // static_cast relies on HistoryControlKind having found a QPlainTextEdit.
        if (auto* te = qobject_cast<QTextEdit*>(w))
            line(QStringLiteral(".Text"), te->toPlainText());
        else
            line(QStringLiteral(".Text"), static_cast<QPlainTextEdit*>(w)->toPlainText());
        if (isRed(w)) line(QStringLiteral(".Font.Color"), QStringLiteral(" Red"));
        break;
    case THistoryControlKind::Check:
    case THistoryControlKind::Radio:
        line(QStringLiteral(".Checked"), boolText(static_cast<QAbstractButton*>(w)->isChecked()));
        break;
    case THistoryControlKind::ComboEdit:
        line(QStringLiteral(".Text"), static_cast<QComboBox*>(w)->currentText());
        break;
    case THistoryControlKind::ComboList:
        line(QStringLiteral(".ItemIndex"), QString::number(static_cast<QComboBox*>(w)->currentIndex()));
        break;
    case THistoryControlKind::SpinEdit:
        line(QStringLiteral(".Value"), QString::number(static_cast<QSpinBox*>(w)->value()));
        break;
    case THistoryControlKind::UnitButton: {
        auto* b = static_cast<TSpeedButtonEx*>(w);
        line(QStringLiteral(".Caption"), b->text());
        line(QStringLiteral(".Enabled"), enabledText(b->isEnabled()));
        // The held number is formatted with the given separator, so the same separator must be
        // passed when restoring.
        line(QStringLiteral(".CurNum"), sizing::HistoryNumberText(b->CurNum(), separator));
        line(QStringLiteral(".ItemIndex"), QString::number(b->ItemIndex()));
        break;
    }
    case THistoryControlKind::SkinButton:
        line(QStringLiteral(".Enabled"), enabledText(w->isEnabled()));
        break;
    case THistoryControlKind::Grid: {
        auto* g = static_cast<QTableWidget*>(w);
        // A grid may show more columns than its file form keeps.
        const int columns = savedColumns(g);
        line(QStringLiteral(".RowCount"), QString::number(g->rowCount()));
        line(QStringLiteral(".ColCount"), QString::number(columns));
        // Cells are written column by column. With 2 columns and 3 rows the order is Cells[0,0],
        // [0,1], [0,2], then [1,0], and so on. A cell with no item is written as empty text.
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < g->rowCount(); ++r) {
                const QTableWidgetItem* item = g->item(r, c);
                line(QStringLiteral(".Cells[%1,%2]").arg(c).arg(r), item ? item->text() : QString());
            }
        break;
    }
    case THistoryControlKind::PageControl: {
        int index = 0;
        if (auto* s = qobject_cast<QStackedWidget*>(w))
            index = s->currentIndex();
        else
            index = static_cast<QTabWidget*>(w)->currentIndex();
        line(QStringLiteral(".ActivePageIndex"), QString::number(index));
        break;
    }
    }
}

// The held value's standard value, which the screens read with the value.
void updateDefNum(TSpeedButtonEx* b)
{
    // DefNum changes only when the button has a default unit and NextStandardValue finds a value;
    // otherwise it keeps its old value.
    if (const sizing::TSinglePop* def = b->DefaultUnit())
        if (const auto next = sizing::NextStandardValue(def->PopValues, b->CurNum())) b->setDefNum(*next);
}

void applyValue(QWidget* w, const sizing::THistoryValue& v)
{
    switch (v.kind) {
    case THistoryControlKind::Label: static_cast<QLabel*>(w)->setText(v.text); break;
    case THistoryControlKind::Edit: static_cast<QLineEdit*>(w)->setText(v.text); break;
    case THistoryControlKind::RichText:
        if (auto* te = qobject_cast<QTextEdit*>(w))
            te->setPlainText(v.text);
        else
            static_cast<QPlainTextEdit*>(w)->setPlainText(v.text);
        break;
    case THistoryControlKind::Check: static_cast<QCheckBox*>(w)->setChecked(v.flag); break;
    case THistoryControlKind::Radio: {
        auto* r = static_cast<QRadioButton*>(w);
        // A radio button of a group cannot be unchecked on its own in Qt; the file says it is not.
        if (!v.flag && r->isChecked() && r->autoExclusive()) {
            r->setAutoExclusive(false);
            r->setChecked(false);
            r->setAutoExclusive(true);
        }
        else {
            r->setChecked(v.flag);
        }
        break;
    }
    case THistoryControlKind::ComboList: {
        auto* box = static_cast<QComboBox*>(w);
        // An index outside the list, such as 5 for three items, clears the selection (-1) rather
        // than picking an item.
        box->setCurrentIndex(v.index >= 0 && v.index < box->count() ? v.index : -1);
        break;
    }
    case THistoryControlKind::ComboEdit: static_cast<QComboBox*>(w)->setCurrentText(v.text); break;
    // The spin value travels in the index field.
    case THistoryControlKind::SpinEdit: static_cast<QSpinBox*>(w)->setValue(v.index); break;
    case THistoryControlKind::Grid: {
        auto* g = static_cast<QTableWidget*>(w);
        g->setRowCount(v.rows);
        // The columns a grid shows beyond its file form stay.
        g->setColumnCount(savedColumns(g) < g->columnCount() ? std::max(v.columns, g->columnCount())
                                                             : v.columns);
        // Each cell column starts at firstRow, so cells[c][0] lands in row firstRow. Only columns
        // present both in the file count and in the cell list are written.
        for (int c = 0; c < v.columns && c < v.cells.size(); ++c)
            for (int r = v.firstRow; r < v.rows; ++r) {
                const QString& cell = v.cells[c][r - v.firstRow];
                if (QTableWidgetItem* item = g->item(r, c))
                    item->setText(cell);
                else
                    g->setItem(r, c, new QTableWidgetItem(cell));
            }
        break;
    }
    case THistoryControlKind::PageControl:
        if (auto* s = qobject_cast<QStackedWidget*>(w)) {
            // A page index outside the range leaves the current page as it is.
            if (v.index >= 0 && v.index < s->count()) s->setCurrentIndex(v.index);
        }
        else if (auto* t = qobject_cast<QTabWidget*>(w)) {
            if (v.index >= 0 && v.index < t->count()) t->setCurrentIndex(v.index);
        }
        break;
    case THistoryControlKind::UnitButton: {
        auto* b = static_cast<TSpeedButtonEx*>(w);
        b->setText(v.text);
        b->setEnabled(v.flag);
        b->setCurNum(v.number);
        b->setItemIndex(v.index);
        // The standard value is worked out again after CurNum is set, because it depends on the
        // restored number.
        updateDefNum(b);
        break;
    }
    case THistoryControlKind::SkinButton: w->setEnabled(v.flag); break;
    }
}

} // namespace

QChar HistoryDecimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    // An empty locale decimal point falls back to '.'.
    return point.isEmpty() ? QLatin1Char('.') : point.front();
}

QString HistoryIniPath()
{
    return sizing::WritableFile(QStringLiteral("History.ini"));
}

std::optional<THistoryControlKind> HistoryControlKind(const QWidget* w)
{
    if (!w) return std::nullopt;
    // The first matching test wins, so the order of these checks decides the kind of any widget
    // that matches more than one.
    if (qobject_cast<const TSpeedButtonEx*>(w)) return THistoryControlKind::UnitButton;
    if (qobject_cast<const TSkinButton*>(w)) return THistoryControlKind::SkinButton;
    if (auto* box = qobject_cast<const QComboBox*>(w))
        return box->isEditable() ? THistoryControlKind::ComboEdit : THistoryControlKind::ComboList;
    if (qobject_cast<const QLineEdit*>(w)) return THistoryControlKind::Edit;
    if (qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w))
        return THistoryControlKind::RichText;
    if (qobject_cast<const QCheckBox*>(w)) return THistoryControlKind::Check;
    if (qobject_cast<const QRadioButton*>(w)) return THistoryControlKind::Radio;
    if (qobject_cast<const QSpinBox*>(w)) return THistoryControlKind::SpinEdit;
    if (qobject_cast<const QTableWidget*>(w)) return THistoryControlKind::Grid;
    if (qobject_cast<const QStackedWidget*>(w) || qobject_cast<const QTabWidget*>(w))
        return THistoryControlKind::PageControl;
    if (qobject_cast<const QLabel*>(w)) return THistoryControlKind::Label;
    return std::nullopt;
}

void WriteFormState(sizing::THistoryText& text, const THistoryScreen& screen, QChar decimalSeparator)
{
    // The section is opened and closed even without a screen, which leaves an empty section.
    text.BeginSection(screen.controls.section);
    if (screen.screen)
        for (const QString& name : screen.controls.controls)
            if (QWidget* w = controlOf(screen.screen, name)) writeControl(text, w, decimalSeparator);
    text.EndSection(decimalSeparator);
}

sizing::THistoryText WriteFormState(const QList<THistoryScreen>& screens, QChar decimalSeparator)
{
    sizing::THistoryText text;
    for (const THistoryScreen& s : screens)
        WriteFormState(text, s, decimalSeparator);
    return text;
}

THistoryRestoreResult RestoreFormState(const sizing::THistoryText& text, const THistoryScreen& screen,
                                       QChar decimalSeparator)
{
    THistoryRestoreResult result;
    result.fileFound = true;
    // Without a screen, the result reports a found file and no error.
    if (!screen.screen) return result;
    QList<sizing::THistoryControl> controls;
    QList<QWidget*> widgets;
    for (const QString& name : screen.controls.controls) {
        QWidget* w = controlOf(screen.screen, name);
        const auto kind = HistoryControlKind(w);
        // Controls that are missing or of no kind are skipped in both lists, so controls and
        // widgets stay index-aligned.
        if (!kind) continue;
        // A read-only text the screen fills itself (a specification memo) is
        // shown again by the screen; from the file only its first line would come back.
        if (*kind == THistoryControlKind::RichText && w->property("readOnly").toBool()) continue;
        sizing::THistoryControl c;
        c.name = name;
        c.kind = *kind;
        // The plan gets each control's tag, fixed-row flag and spin limits, so it can check the
        // file values against the control.
        if (*kind == THistoryControlKind::Label) c.labelTag = labelTag(w);
        if (auto* g = qobject_cast<QTableWidget*>(w)) c.fixedRow = hasFixedRow(g);
        if (auto* s = qobject_cast<QSpinBox*>(w)) {
            c.spinMin = s->minimum();
            c.spinMax = s->maximum();
        }
        controls << c;
        widgets << w;
    }
    const sizing::THistoryRestore plan =
        sizing::PlanHistoryRestore(text, screen.controls.section, controls, decimalSeparator);
    for (const sizing::THistoryValue& v : plan.values) {
        // The plan keeps the control order and skips only what it does not restore.
        const qsizetype at =
            std::find_if(controls.cbegin(), controls.cend(),
                         [&](const sizing::THistoryControl& c) { return c.name == v.name; }) -
            controls.cbegin();
        // A name that is not among the controls gives at == controls.size(), which fails this
        // bound and skips the value.
        if (at < widgets.size() && widgets[at]) applyValue(widgets[at], v);
    }
    result.error = plan.error;
    return result;
}

THistoryRestoreResult RestoreFormState(const QString& iniPath, const THistoryScreen& screen,
                                       QChar decimalSeparator)
{
    THistoryRestoreResult result;
    QFile file(iniPath);
    // An empty path or a missing file returns fileFound false with no error, so there is simply
    // nothing to restore.
    if (iniPath.isEmpty() || !file.exists()) return result;
    result.fileFound = true;
    // The size is checked before opening, so an oversized file is refused without being read.
    if (file.size() > sizing::MaxHistoryFileBytes) {
        result.error = QStringLiteral("The history file is too large.");
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    // The read is capped at one byte past the limit, which bounds memory even if the file grew
    // after the size check.
    const QByteArray bytes = file.read(sizing::MaxHistoryFileBytes + 1);
    file.close();
    return RestoreFormState(sizing::THistoryText::FromBytes(bytes), screen, decimalSeparator);
}

} // namespace gui
