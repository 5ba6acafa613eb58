#pragma once

#include <QString>
#include <QStringList>
#include <expected>
#include <functional>

class QFont;
class QWidget;

namespace sizing {
class TXMLLan;
}

namespace gui {

// Called with the control the mouse moves over; the main window's handler shows
// that control's hint in its status line.
using HintHandler = std::function<void(QWidget*)>;

// Dynamic properties that tell translation what a widget stands for where its
// class alone cannot: a QLabel showing a picture is not a label, and a widget
// marked as a frame has its labels and panels keyed FrameName.ControlName.
inline constexpr const char* PictureProperty = "voxaPicture";
inline constexpr const char* FrameProperty = "voxaFrame";

// Translates a screen with the language file of the application context (see
// the overload below). Fails when there is no context.
std::expected<void, QString> TranslateForm(QWidget* screen, HintHandler hintHandler);

// Translates every control of a screen from the screen's element of the
// language file (the element named like the screen's objectName()).
//
// The screen's font family becomes the forms section's FontName (a family for
// the writing system of CharSet is added behind it when FontName lacks that
// system). Then every descendant widget is visited depth-first in QObject
// children order, which is creation order except where raise()/lower() moved a
// widget. Complex controls (edits, lists, grids, charts, buttons) are not
// entered; containers (plain widgets, panels, group boxes, scroll areas,
// notebooks, tab widgets) are. Widgets without a name, and Qt's own inner
// widgets ("qt_..."), get the font only. Frames (FrameProperty) are handled by
// the frame rule and not entered.
//
// Kinds, by class (a derived class matches its base's row; a key absent from
// the file leaves the design text; "hint" means toolTip and statusTip):
//   label          QLabel (not PictureProperty)  .Caption, .Hint              handler
//   skin button    TSkinButton                   .Caption, .Hint (*)          handler
//   panel          TPanel                        .Caption                     handler
//   button         QPushButton                   .Caption, .Hint              handler
//   check box      QCheckBox                     .Caption, .Hint              handler
//   radio button   QRadioButton                  .Caption, .Hint
//   speed button   QToolButton                   .Caption, .Hint              handler
//   group box      QGroupBox                     .Caption -> title, .Hint     handler
//   rich edit      QTextEdit                     .Hint                        handler
//   memo           QPlainTextEdit                the six welcome/install memos: cleared, then
//                                                .Lines.Count and .Lines.Strings[i]
//   edit           QLineEdit                     font only
//   drop-down      QComboBox                     completer off, .Hint, .Items.Count and
//                                                .Items.Strings[i] (a missing item is skipped) handler
//   string grid    QTableWidget                  .Cells[c,r] -> item(r, c), columns outer,
//                                                rows inner; then .Hint
//   tab sheet      page of a QTabWidget          .Caption -> its tab text
//   list view      QTreeWidget                   .Column[i].Caption -> header text i,
//                                                .Items.Item[i].SubItems[0] -> column 1 of item i
//   data grid      QTableView (not QTableWidget) .Columns.Items[i].Title.Caption -> header i
//   folder tree    QTreeView (not QTreeWidget)   .Hint                        handler
//   chart          TTimeChart (output module)    .LeftAxis/.RightAxis/.BottomAxis.Title.Caption
//                                                -> the title of the axis aligned there  handler
// (*) on the screen FrmMainShell a skin button with Tag 5 takes "SeriesButton.Hint".
// Every kind gets the screen's font family (size and weight stay).
//
// The handler is called on Enter and MouseMove over the controls marked
// "handler" (over a scrolling control's viewport too); an empty handler
// clears it. A screen without an element fails at its first named control
// that has a key, after the fonts were set; a CharSet or count that is not an
// integer fails too. The error names the screen and the control.
// keyObserver, when given, sees every key looked up, in order.
std::expected<void, QString> TranslateForm(const sizing::TXMLLan& lan, QWidget* screen,
                                           HintHandler hintHandler,
                                           const std::function<void(const QString&)>& keyObserver = {});

// Gives one control the hint handler (a control made after the screen was
// translated); an empty handler clears it.
void SetHintHandler(QWidget* control, HintHandler hintHandler);

// The families a screen font gets: fontName first, then, when fontName does not
// cover the writing system of the Windows character set number, an installed
// family that does.
QStringList ScreenFontFamilies(const QString& fontName, int charSet);

// Developer aid: adds the captions of the screen's buttons, labels, skin buttons
// and radio buttons that the language file lacks (key Name + ".Caption", value
// the current caption) and saves the file. When the file has no element for the
// screen, says so in a message box and adds nothing. False when nothing could
// be written.
bool CollectMissingTexts(QWidget* screen);
bool CollectMissingTexts(sizing::TXMLLan& lan, QWidget* screen);

} // namespace gui
