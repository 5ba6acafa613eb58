#pragma once

#include <QString>
#include <QStringList>

class QImage;
class QLabel;
class QWidget;

namespace gui {

// Message box kinds and buttons as the screens pass them.
enum MsgKind { mkWarning = 0, mkError = 1, mkInformation = 2, mkConfirmation = 3, mkNone = 4 };
enum MsgButtons { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8 };
// Answers.
enum MsgResult { mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// The one message box of the program. buttonCaptions: ";"-separated fields;
// the Yes button takes the field at yesIndex (from 1), No the next, OK field 3,
// Cancel field 4. When a caption does not fit its button, all buttons get one
// common width and the Yes button keeps its right edge. Returns a MsgResult
// (closing without a button gives mrCancel).
int ShowMessageBox(const QString& text, const QString& caption, int kind, bool titleButtons, int yesIndex,
                   const QString& buttonCaptions, int buttons, QWidget* parent = nullptr);

// The usual box: caption "MSG001", text of the message key, OK, warning.
int ShowMessageKey(const QString& key, QWidget* parent = nullptr);

// When set (VOXA --quit-when-ready), a box that would wait for a click writes
// its caption and text to standard error and answers at once with its first
// button (Yes, else OK).
void SetNonInteractive(bool on);
bool IsNonInteractive();
// The boxes answered that way since the last call ("caption: text" each).
QStringList TakeNonInteractiveLog();

// Loads img/<name> (.bmp before .JPG, then .png) into the label. When neither
// exists or the file does not load, the label keeps its picture and, when asked,
// "Load Image Error!" is shown.
bool LoadPicture(QLabel* target, const QString& name, bool reportError);

// Reads a picture file, its format taken from the file name; a null image when
// it cannot. Safe on any thread.
QImage ReadPictureFile(const QString& path);
// Reads img/<name> the way LoadPicture does; a null image when it cannot. Safe
// on any thread.
QImage ReadPicture(const QString& name);
// A picture read ahead on another thread: the next LoadPicture of the name takes
// it instead of reading the file. Safe on any thread.
void OfferPicture(const QString& name, const QImage& picture);

} // namespace gui
