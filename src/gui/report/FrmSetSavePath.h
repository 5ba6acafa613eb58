#pragma once

#include "gui/core/FrmShell.h"

#include <QString>

class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace gui {

// Asks where an HTML report goes: a folder chosen in the tree (ediPath), the
// name of a folder to make in it (ediDir) and the report's file name without
// extension (ediFileName). OK checks the three and asks before an existing
// folder or file is used; the caller reads the texts when PathChosen().
class TfrmSetSavePath : public TFrmShell {
    Q_OBJECT
  public:
    // The tree starts at root (the home folder when empty).
    explicit TfrmSetSavePath(QWidget* parent = nullptr, const QString& root = QString());

    bool PathChosen() const { return m_pathChosen; }
    QString Path() const;
    QString Dir() const;
    QString FileName() const;
    // Path/Dir/FileName.html.
    QString ReportFile() const;

    void SetPath(const QString& path);
    void btnOkClick();
    void btnCancelClick();

  private:
    void Translate();
    void ShowHint(QWidget* control);

    bool m_pathChosen = false;
    QFileSystemModel* m_model = nullptr;
    QLabel* m_labHint = nullptr;
    QLineEdit* m_ediPath = nullptr;
    QTreeView* m_tvPath = nullptr;
    QLabel* m_label1 = nullptr;
    QLineEdit* m_ediDir = nullptr;
    QLabel* m_label2 = nullptr;
    QLineEdit* m_ediFileName = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
};

} // namespace gui
