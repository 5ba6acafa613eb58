#pragma once

#include "gui/core/WorkHost.h"
#include "sizing/history/HistoryText.h"

#include <QChar>
#include <QList>
#include <QString>

class QWidget;

namespace gui {

// One screen of a history file: the screen and its declared controls (the
// section is the screen's name).
struct THistoryScreen {
    QWidget* screen = nullptr;
    TSavableControls controls;
};

// The decimal separator the program writes and reads numbers with: the
// locale's.
QChar HistoryDecimalSeparator();

// Where the plain working copy lives while a history file is opened: the
// program folder when it can be written, else the per-user data folder.
// Empty when neither can be written.
QString HistoryIniPath();

// How a widget is kept in a history file; nothing for a widget of no kind the
// file knows (it writes and restores nothing).
std::optional<sizing::THistoryControlKind> HistoryControlKind(const QWidget* control);

// Adds the screen's section to text: its section line, the lines of its
// controls in the declared order (a name no widget of the screen carries
// writes nothing), and its "DecimalSeparator=" line.
void WriteFormState(sizing::THistoryText& text, const THistoryScreen& screen,
                    QChar decimalSeparator = HistoryDecimalSeparator());
// The plain text of the screens, one section each, in list order.
sizing::THistoryText WriteFormState(const QList<THistoryScreen>& screens,
                                    QChar decimalSeparator = HistoryDecimalSeparator());

// What restoring one screen came to.
struct THistoryRestoreResult {
    bool fileFound = false; // a history file was there (also when its section is missing)
    QString error;          // the value the restore stopped at; empty when none
};

// Restores the screen's controls from the section named after it, in the
// declared order, with the defaults of a missing key. A value that does not
// read as the number it must be stops the restore there: the controls before
// it keep their restored values, those after it their current ones. A
// read-only multi-line text (one the screen fills itself) keeps its text.
THistoryRestoreResult RestoreFormState(const sizing::THistoryText& text, const THistoryScreen& screen,
                                       QChar decimalSeparator = HistoryDecimalSeparator());
// The same from a plain history file; fileFound is false when it does not
// exist. A file that cannot be read or is no history text restores nothing
// and says why.
THistoryRestoreResult RestoreFormState(const QString& iniPath, const THistoryScreen& screen,
                                       QChar decimalSeparator = HistoryDecimalSeparator());

} // namespace gui
