#pragma once

#include <QDialog>
#include <QVector>

class QLabel;
class QPushButton;

namespace gui {

// The program's message box: icon, text and up to four buttons placed by hand,
// so that the common-width rule can keep the Yes button's right edge in place.
class TMessageBox : public QDialog {
    Q_OBJECT
public:
    TMessageBox(const QString& text, const QString& caption, int kind, bool titleButtons, int yesIndex,
                const QString& buttonCaptions, int buttons, QWidget* parent = nullptr);

    QPushButton* button(int which) const; // which: mbYes, mbNo, mbOK or mbCancel; null when absent
    QLabel* textLabel() const { return m_text; }
    int answer() const { return m_answer; }

    static constexpr int ButtonWidth = 75;
    static constexpr int ButtonHeight = 25;

protected:
    void reject() override;

private:
    QLabel* m_text = nullptr;
    QVector<QPair<int, QPushButton*>> m_buttons;
    int m_answer = 2;
};

} // namespace gui
