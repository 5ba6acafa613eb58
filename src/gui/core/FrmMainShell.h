#pragma once

#include <QString>
#include <QWidget>
#include <expected>
#include <memory>

class QLabel;
class QStackedWidget;

namespace sizing {
class TDM;
class TBaseClass;
} // namespace sizing

namespace gui {

class TSkinButton;

// The main window: borderless with its own frame, title bar and status line,
// and the notebook that hosts the work screens. It owns the database module
// and the application context for the life of the process.
class TFrmMainShell : public QWidget {
    Q_OBJECT
public:
    // Runs the creation steps (settings time, update leftovers, database,
    // caption buttons, layout, context, translation) with splash progress.
    // A step that fails gives the reason; the caller ends the start.
    static std::expected<std::unique_ptr<TFrmMainShell>, QString> Create();
    ~TFrmMainShell() override;

    QStackedWidget* notebook() const { return m_notebook; }
    QString settingsFileTime() const { return m_settingsTime; }
    bool closingConfirmed() const { return m_closingConfirmed; }

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TFrmMainShell();
    std::expected<void, QString> FormCreate();
    void BuildFrame();
    void PlaceCaptionButtons();
    void ApplyShape();
    void Translate();
    bool ConfirmClose();

    std::unique_ptr<sizing::TDM> m_dm;
    std::unique_ptr<sizing::TBaseClass> m_base;
    QString m_settingsTime;
    bool m_closingConfirmed = false;

    QWidget* m_panTop = nullptr;
    QWidget* m_panDown = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_hint = nullptr;
    QLabel* m_version = nullptr;
    QStackedWidget* m_notebook = nullptr;
    QLabel* m_mainPicture = nullptr;
    TSkinButton* m_sbClose = nullptr;
    TSkinButton* m_sbMax = nullptr;
    TSkinButton* m_sbMin = nullptr;
    TSkinButton* m_sbHelp = nullptr;
};

} // namespace gui
