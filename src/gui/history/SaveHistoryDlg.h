#pragma once

#include "gui/history/FormStateFile.h"

#include <QList>
#include <QString>

class QWidget;

namespace gui {

// Saves the screens of a work to a history file; the whole save runs while
// the object is made. It asks for a file name (filter and default extension
// the kind's, starting in the engineer's documents folder), asks before it
// overwrites a file, and writes the scrambled text whole under a temporary
// name in the target folder before it takes the chosen name: no plain or
// half-written file is ever left. Its messages: "INFILENAME", "FILEOVER",
// "SAVEFILEFAIL", "SAVEFILESUC".
class TSaveHistoryDlg {
  public:
    TSaveHistoryDlg(const QString& extension, const QList<THistoryScreen>& screens,
                    QWidget* parent = nullptr);
    // The same with the name already chosen, as if typed into the dialog.
    TSaveHistoryDlg(const QString& extension, const QList<THistoryScreen>& screens, QWidget* parent,
                    const QString& chosenName);

    // "SEA(*.SEA)".
    static QString Filter(const QString& extension);
    static QString StartFolder();

    QString FileName() const { return m_fileName; }
    bool Saved() const { return m_saved; }

  private:
    void Run(const QString& chosenName);
    void SaveHistory(const QString& fileName);
    int Message(const QString& key, int kind, int buttons, const QString& detail = QString()) const;

    QString m_extension;
    QList<THistoryScreen> m_screens;
    QWidget* m_parent = nullptr;
    QString m_fileName;
    bool m_saved = false;
};

} // namespace gui
