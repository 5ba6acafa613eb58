#pragma once

#include "gui/settings/UpdateSession.h"

#include <memory>

namespace sizing {
class TDM;
class TUpdateRun;
} // namespace sizing

namespace gui {

class TFrmMainShell;
class TProxyPasswordStore;

// The update protocol of the library as the wizard's session. The product
// database's connection is closed while its file is replaced and opened again
// afterwards.
class TUpdateRunSession : public TUpdateSession {
    Q_OBJECT
  public:
    TUpdateRunSession(const QString& installFolder, sizing::TDM* database, QObject* parent = nullptr);
    ~TUpdateRunSession() override;

    void Start(const sizing::TUrlInfo& info) override;
    QList<TUpdateEntry> Entries() const override;
    bool AnythingNewer() const override;
    void MarkAllForDownload() override { m_everything = true; }
    void Download() override;
    void Cancel() override;
    QString ErrorText() const override;
    sizing::UpdateFailure Failure() const override;
    bool ProgramUpdated() const override;

  private:
    QString m_installFolder;
    sizing::TDM* m_database;
    std::unique_ptr<sizing::TUpdateRun> m_run;
    bool m_everything = false;
    int m_entry = -1;
};

// The main window's Update command: the wizard, then, when the program file
// itself was replaced, the question whether to restart now. The update script
// runs once the main window has closed (StartPendingUpdate).
class TUpdateWork {
  public:
    explicit TUpdateWork(TProxyPasswordStore& passwords) : m_passwords(passwords) {}
    void Register(TFrmMainShell& shell);
    // After the main window has closed: starts the update script when an update
    // of the program file waits for it.
    void StartPendingUpdate() const;
    bool ProgramUpdated() const { return m_programUpdated; }

  private:
    void Run(TFrmMainShell& shell, QWidget* parent);

    TProxyPasswordStore& m_passwords;
    bool m_programUpdated = false;
};

} // namespace gui
