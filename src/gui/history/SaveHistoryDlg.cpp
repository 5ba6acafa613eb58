/*
 * Saves work screens to a history file. Both constructors end in Run, which rejects a blank name
 * and hands the trimmed name to SaveHistory. SaveHistory asks before overwriting and refuses an
 * empty screen list. It then writes the screens' state as text, scrambles it and commits it
 * through QSaveFile. Callers read FileName() and Saved() afterwards.
 */
#include "gui/history/SaveHistoryDlg.h"

#include "gui/core/AppServices.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/history/HistoryScrambler.h"
#include "sizing/locale/XMLLan.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

namespace gui {

TSaveHistoryDlg::TSaveHistoryDlg(const QString& extension, const QList<THistoryScreen>& screens,
                                 QWidget* parent)
    : m_extension(extension), m_screens(screens), m_parent(parent)
{
    QFileDialog dialog(parent, QString(), StartFolder(), Filter(extension));
    dialog.setObjectName(QStringLiteral("SaveHistoryDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A typed name with no extension gets the kind's.
    dialog.setDefaultSuffix(extension);
    // The program asks itself, with its own message and buttons.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // Wide enough for a file name, its size and its date in full.
    dialog.resize(dialog.sizeHint().expandedTo(QSize(760, 460)));
    // A cancelled dialog leaves the file name empty and Saved() false.
    if (dialog.exec() != QDialog::Accepted) return;
    const QStringList chosen = dialog.selectedFiles();
    Run(chosen.isEmpty() ? QString() : chosen.first());
}

TSaveHistoryDlg::TSaveHistoryDlg(const QString& extension, const QList<THistoryScreen>& screens,
                                 QWidget* parent, const QString& chosenName)
    : m_extension(extension), m_screens(screens), m_parent(parent)
{
    QString name = chosenName;
    // Does what setDefaultSuffix does in the dialog: with "SEA", "plan" becomes "plan.SEA" and
    // "plan.txt" stays. A blank name is left for Run to reject.
    if (!name.trimmed().isEmpty() && QFileInfo(name).suffix().isEmpty()) name += QLatin1Char('.') + extension;
    Run(name);
}

QString TSaveHistoryDlg::Filter(const QString& extension)
{
    return extension + QStringLiteral("(*.") + extension + QLatin1Char(')');
}

QString TSaveHistoryDlg::StartFolder()
{
    return sizing::DocumentsFolder();
}

int TSaveHistoryDlg::Message(const QString& key, int kind, int buttons, const QString& detail) const
{
    const sizing::TBaseClass* base = sizing::BaseClass();
    // Without a base class the key is the text and the caption is a fixed word.
    const QString text = base ? base->Lan().MessageText(key) : key;
    const QString caption =
        base ? base->Lan().MessageText(QStringLiteral("INFORMATION")) : QStringLiteral("VOXA");
    return ShowMessageBox(detail.isEmpty() ? text : text + QLatin1Char('\n') + detail, caption, kind, true, 1,
                          sizing::DialogButtonCaptions(), buttons, m_parent);
}

void TSaveHistoryDlg::Run(const QString& chosenName)
{
    m_fileName.clear();
    // A name of blanks only (before its extension) is no name.
    if (chosenName.trimmed().isEmpty() || QFileInfo(chosenName).completeBaseName().trimmed().isEmpty()) {
        Message(QStringLiteral("INFILENAME"), mkWarning, mbOK);
        return;
    }
    m_fileName = chosenName.trimmed();
    SaveHistory(m_fileName);
}

void TSaveHistoryDlg::SaveHistory(const QString& fileName)
{
    // Any answer but Yes leaves the file untouched and Saved() false.
    if (QFileInfo::exists(fileName) &&
        Message(QStringLiteral("FILEOVER"), mkInformation, mbYes | mbNo) != mrYes)
        return;
    if (m_screens.isEmpty()) {
        Message(QStringLiteral("SAVEFILEFAIL"), mkWarning, mbOK);
        return;
    }
    QByteArray bytes = WriteFormState(m_screens).ToBytes();
    sizing::ScrambleHistoryBytes(bytes);
    QSaveFile file(fileName);
    // The scrambled bytes reach the chosen name only on commit, so a failure leaves any existing
    // file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        Message(QStringLiteral("SAVEFILEFAIL"), mkWarning, mbOK, file.errorString());
        return;
    }
    // Set only after a successful commit.
    m_saved = true;
    Message(QStringLiteral("SAVEFILESUC"), mkConfirmation, mbOK);
}

} // namespace gui
