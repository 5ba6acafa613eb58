#pragma once

#include <QDialog>

class QTextBrowser;
class QToolButton;

namespace gui {

// The program's help window: pages HELP/<Language>/<topic> of the program folder,
// with Back and Forward over the links followed and a way to the contents page.
class TFrmHelp : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmHelp(QWidget* parent = nullptr);
    // Shows the page; a page that does not exist is said so in the window.
    void ShowTopic(const QString& language, const QString& topic);
    QTextBrowser* browser() const { return m_browser; }
    QToolButton* backButton() const { return m_back; }

  private:
    void Translate();
    QTextBrowser* m_browser;
    QToolButton* m_back;
    QToolButton* m_forward;
    QToolButton* m_contents;
    QString m_language;
};

// Opens the topic in the one help window (created on first use).
void ShowHelp(const QString& topic);
// ShowHelp of the context's HelpTopic; what F1 calls on every screen.
void ShowCurrentHelp();

} // namespace gui
