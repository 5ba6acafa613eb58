#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace gui {

// The diagnostic window: trace lines of the engines, for checking figures.
class TFrmDebugInfo : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDebugInfo(QWidget* parent = nullptr);
    void ShowLines(const QStringList& lines); // replaces the memo and shows the window modally
    QPlainTextEdit* memo() const { return m_memo; }

private:
    QPlainTextEdit* m_memo;
};

} // namespace gui
