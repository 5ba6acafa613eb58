#pragma once

#include "gui/core/FrmShell.h"
#include "gui/settings/ProxyPassword.h"
#include "gui/settings/UpdateSession.h"
#include "sizing/update/UrlInfo.h"

#include <QString>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTimer;

namespace gui {

class TFrmSetProxy;

// The update wizard: welcome, the install folder, a last word before the
// download, the download with its two progress bars, and the end (done or not).
// The protocol itself is the session's; the wizard only drives and shows it.
class TFrmUpdate : public TFrmShell {
    Q_OBJECT
  public:
    using TSessionFactory = std::function<std::unique_ptr<TUpdateSession>(const QString& installFolder)>;
    enum TStep {
        StepWelcome = 1,
        StepSelectPath = 3,
        StepBeforeCopy = 4,
        StepCopy = 5,
        StepFinish = 6,
        StepCancel = 7
    };

    // settingsFile and keptTime: the settings file the proxy dialog writes and
    // the modification time it keeps.
    TFrmUpdate(TSessionFactory sessions, TProxyPasswordStore& passwords, const sizing::TUrlInfo& info,
               const QString& settingsFile, const QString& keptTime, QWidget* parent = nullptr);
    ~TFrmUpdate() override;

    int Step() const { return m_step; }
    QString InstallFolder() const { return m_installFolder; }
    bool ProgramUpdated() const { return m_programUpdated; }
    const sizing::TUrlInfo& UrlInfo() const { return m_info; }
    // The folder the wizard installs into, as the folder button chooses it.
    void ChooseInstallFolder(const QString& folder);

    void btnNextClick();
    void btnBackClick();
    void btnCancelClick();
    void btnChangeFolderClick();
    void ToggleCopyLog();

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void Translate();
    void ShowHint(QWidget* control);
    QString Text(const QString& key) const;
    int Ask(const QString& key, int kind, int buttons);
    void SetStep(int step);
    bool CheckBeforeDownload();
    void RunDownload();
    void OnFetchFailed(bool proxyProblem);
    void OnCompared();
    void OnFinished(bool ok);
    void Fail(const QString& why);
    // Why the session failed, in the engineer's language; the run's own words (a
    // server's reply, a file name) follow in brackets.
    QString FailureText() const;
    void FillLog(QTableWidget* grid, int upToEntry) const;
    void SetStatus(const QString& text);
    void Animate();

    TSessionFactory m_sessions;
    TProxyPasswordStore& m_passwords;
    sizing::TUrlInfo m_info;
    QString m_settingsFile;
    QString m_keptTime;
    std::unique_ptr<TUpdateSession> m_session;
    TFrmSetProxy* m_proxy = nullptr;
    int m_step = 0;
    bool m_cancelled = false;
    bool m_running = false;
    bool m_programUpdated = false;
    QString m_installFolder;
    QString m_status;
    QString m_suffix;
    int m_filesDone = 0;
    QString m_failure;
    QString m_captions[3];
    QString m_hints[3];

    QStackedWidget* m_nbMain = nullptr;
    QLabel* m_lbl1Welcome = nullptr;
    QLabel* m_lbl3Folder = nullptr;
    QLabel* m_lbl4InstallFolder = nullptr;
    QPushButton* m_btnChangeFolder = nullptr;
    QLabel* m_lbl5Ready = nullptr;
    QLabel* m_mem8Install = nullptr;
    QProgressBar* m_pbarMain = nullptr;
    QProgressBar* m_pbarSecondary = nullptr;
    QTableWidget* m_sgCopyLog = nullptr;
    QPushButton* m_btnDetailed1 = nullptr;
    QPushButton* m_btnDetailed2 = nullptr;
    QLabel* m_lbl6Finish = nullptr;
    QLabel* m_lblLog = nullptr;
    QTableWidget* m_sgLog = nullptr;
    QLabel* m_lbl7Cancel = nullptr;
    QLabel* m_lbl7Reason = nullptr;
    QPushButton* m_btnBack = nullptr;
    QPushButton* m_btnNext = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QLabel* m_labHint = nullptr;
    QTimer* m_tm8Install = nullptr;
};

} // namespace gui
