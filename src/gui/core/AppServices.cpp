#include "gui/core/AppServices.h"

#include "gui/core/BitmapFile.h"
#include "gui/core/MessageBox.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/locale/XMLLan.h"

#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QMutex>
#include <QPushButton>
#include <cstdio>
#include <utility>

namespace gui {

namespace {
bool nonInteractive = false;
QStringList nonInteractiveLog;
} // namespace

QStringList TakeNonInteractiveLog()
{
    return std::exchange(nonInteractiveLog, {});
}

void SetNonInteractive(bool on)
{
    nonInteractive = on;
}

bool IsNonInteractive()
{
    return nonInteractive;
}

int ShowMessageBox(const QString& text, const QString& caption, int kind, bool titleButtons, int yesIndex,
                   const QString& buttonCaptions, int buttons, QWidget* parent)
{
    if (nonInteractive) {
        QString line = text;
        line.replace('\r', '\n');
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(line));
        nonInteractiveLog << caption + ": " + line;
        std::fflush(stderr);
        if (buttons & mbYes) return mrYes;
        if (buttons & mbOK) return mrOk;
        return mrCancel;
    }
    TMessageBox box(text, caption, kind, titleButtons, yesIndex, buttonCaptions, buttons,
                    parent ? parent : QApplication::activeWindow());
    box.exec();
    return box.answer();
}

int ShowMessageKey(const QString& key, QWidget* parent)
{
    sizing::TBaseClass* base = sizing::BaseClass();
    if (!base) return ShowMessageBox(key, "VOXA", mkWarning, true, 1, QString(), mbOK, parent);
    return ShowMessageBox(base->Lan().MessageText(key), base->Lan().MessageText("MSG001"), mkWarning, true, 1,
                          sizing::DialogButtonCaptions(), mbOK, parent);
}

namespace {
QMutex offeredMutex;
QHash<QString, QImage> offered;
} // namespace

QImage ReadPictureFile(const QString& path)
{
    // The program's own bitmaps are decoded directly: the first QImageReader of
    // a process loads the metadata of every image plugin, a measurable part of
    // the start. Other files, and bitmaps in a form the direct reader does not
    // take, go to QImageReader with the format from the file name, so that no
    // plugin is asked whether it can read the file.
    if (path.endsWith(".bmp", Qt::CaseInsensitive))
        if (QImage img = ReadBitmapFile(path); !img.isNull()) return img;
    QImageReader reader(path, QFileInfo(path).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QImage ReadPicture(const QString& name)
{
    const QString path = sizing::PicturePath(name);
    return path.isEmpty() ? QImage() : ReadPictureFile(path);
}

void OfferPicture(const QString& name, const QImage& picture)
{
    if (picture.isNull()) return;
    const QMutexLocker lock(&offeredMutex);
    offered.insert(name, picture);
}

bool LoadPicture(QLabel* target, const QString& name, bool reportError)
{
    QImage img;
    {
        const QMutexLocker lock(&offeredMutex);
        img = offered.take(name);
    }
    if (img.isNull()) img = ReadPicture(name);
    if (img.isNull()) {
        if (reportError) {
            if (nonInteractive) {
                std::fprintf(stderr, "Load Image Error! (%s)\n", qPrintable(name));
            }
            else {
                QMessageBox::warning(target ? target->window() : nullptr, QString(), "Load Image Error!");
            }
        }
        return false;
    }
    if (target) target->setPixmap(QPixmap::fromImage(std::move(img)));
    return true;
}

} // namespace gui
