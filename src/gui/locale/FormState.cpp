#include "gui/locale/FormState.h"

#include "gui/locale/SpeedButtonEx.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

namespace gui {

namespace {

bool savable(const QObject* o)
{
    // An editable combo box's line edit belongs to its box.
    if (qobject_cast<const QLineEdit*>(o) && qobject_cast<const QComboBox*>(o->parent())) return false;
    return qobject_cast<const QComboBox*>(o) || qobject_cast<const QLineEdit*>(o) ||
           qobject_cast<const QTextEdit*>(o) || qobject_cast<const QPlainTextEdit*>(o) ||
           qobject_cast<const QCheckBox*>(o) || qobject_cast<const QRadioButton*>(o) ||
           qobject_cast<const TSpeedButtonEx*>(o) || qobject_cast<const QTableWidget*>(o) ||
           qobject_cast<const QStackedWidget*>(o) || qobject_cast<const QTabWidget*>(o);
}

void collect(const QObject* parent, QStringList& names)
{
    for (const QObject* child : parent->children()) {
        if (!child->isWidgetType()) continue;
        // A window of its own (a dialog the screen opens) is not part of the screen.
        if (static_cast<const QWidget*>(child)->isWindow()) continue;
        const QString name = child->objectName();
        if (savable(child) && !name.isEmpty() && !names.contains(name)) names << name;
        // The inner widgets of a grid or an edit field are their own business.
        if (savable(child) &&
            (qobject_cast<const QAbstractScrollArea*>(child) || qobject_cast<const QComboBox*>(child)))
            continue;
        collect(child, names);
    }
}

} // namespace

TSavableControls CollectSavableControls(const QWidget* screen)
{
    TSavableControls controls;
    if (!screen) return controls;
    controls.section = screen->objectName();
    collect(screen, controls.controls);
    return controls;
}

} // namespace gui
