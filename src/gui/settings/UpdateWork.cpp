/*
 * Adapts the library's TUpdateRun to the wizard's TUpdateSession and carries out the main window's
 * Update command. TUpdateRunSession builds its run on the first Start, retries with that same run
 * afterwards, and turns the run's signals into session signals. MarkAllForDownload sets
 * m_everything, which makes every entry count as not current. m_entry tracks which list entry is
 * being downloaded. TUpdateWork::Run shows the wizard; when the program file was replaced, it asks
 * about a restart, writes the script lines and remembers that the script must start after the
 * window closes.
 */
#include "gui/settings/UpdateWork.h"

#include "gui/core/AppServices.h"
#include "gui/core/Application.h"
#include "gui/core/FrmMainShell.h"
#include "gui/settings/FrmUpdate.h"
#include "gui/settings/ProxyPassword.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/DM.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/core/SystemSettings.h"
#include "sizing/locale/MessageKeys.h"
#include "sizing/locale/XMLLan.h"
#include "sizing/update/UpdateRun.h"
#include "sizing/update/UpdateScript.h"
#include "sizing/update/UrlInfo.h"

#include <QCoreApplication>

namespace gui {

TUpdateRunSession::TUpdateRunSession(const QString& installFolder, sizing::TDM* database, QObject* parent)
    : TUpdateSession(parent), m_installFolder(installFolder), m_database(database)
{
}

TUpdateRunSession::~TUpdateRunSession() = default;

void TUpdateRunSession::Start(const sizing::TUrlInfo& info)
{
    // A later Start, for example with other proxy settings, retries on the existing run, so the
    // connections below are made only once.
    if (m_run) {
        m_run->retry(info);
        return;
    }
    m_run = std::make_unique<sizing::TUpdateRun>(m_installFolder, info);
    if (m_database) {
        // Replacing the file under an open connection would corrupt what it reads.
        sizing::TDM* db = m_database;
        // The result of Connect is discarded.
        m_run->setDatabaseHooks([db] { db->Close(); }, [db] { (void)db->Connect(); });
    }
    sizing::TUpdateRun* run = m_run.get();
    // versionReady's argument is dropped; the wizard asks AnythingNewer itself.
    connect(run, &sizing::TUpdateRun::versionReady, this, [this](bool) { Q_EMIT compared(); });
    connect(run, &sizing::TUpdateRun::versionFailed, this,
            [this](sizing::UpdateFailure failure, const QString&) {
                // Failures that CanRetryWithProxy accepts go to fetchFailed, with proxyProblem
                // true only for UpdateFailure::Proxy. All other failures end as failed().
                if (sizing::CanRetryWithProxy(failure))
                    Q_EMIT fetchFailed(failure == sizing::UpdateFailure::Proxy);
                else
                    Q_EMIT failed();
            });
    connect(run, &sizing::TUpdateRun::statusChanged, this, [this](const QString& key, const QString& name) {
        // Only this status key moves m_entry; other status messages are dropped.
        if (key != QLatin1String("UpdateDrtv04")) return;
        // The next entry that is not current is the one starting.
        const QList<sizing::TFileInfo>& files = m_run->files();
        // With Current flags [true, false, true, false] and m_entry at -1, the first start picks
        // entry 1 and the next picks 3. When no later entry qualifies, m_entry is sent again
        // unchanged. The size passed is always 0; byte totals come through bytesReceived.
        for (int i = m_entry + 1; i < files.size(); ++i)
            if (m_everything || !files[i].Current) {
                m_entry = i;
                break;
            }
        Q_EMIT fileStarted(m_entry, name, 0);
    });
    connect(run, &sizing::TUpdateRun::bytesProgress, this, &TUpdateSession::bytesReceived);
    connect(run, &sizing::TUpdateRun::fileInstalled, this, &TUpdateSession::fileFinished);
    // A refused file also counts as finished, so progress moves on; its reason reaches ErrorText
    // through refusedEntries.
    connect(run, &sizing::TUpdateRun::fileRefused, this,
            [this](int entry, const QString&) { Q_EMIT fileFinished(entry); });
    connect(run, &sizing::TUpdateRun::finished, this, &TUpdateSession::finished);
    // Every connection is in place before the fetch begins.
    m_run->fetchVersion();
}

QList<TUpdateEntry> TUpdateRunSession::Entries() const
{
    QList<TUpdateEntry> entries;
    if (!m_run) return entries;
    for (const sizing::TFileInfo& f : m_run->files())
        entries.append({f.FileName, f.FileSize, f.FileDate, f.Current && !m_everything});
    return entries;
}

bool TUpdateRunSession::AnythingNewer() const
{
    return m_run && m_run->anythingNewer();
}

void TUpdateRunSession::Download()
{
    if (!m_run) return;
    // Reset so that the first file start searches from entry 0.
    m_entry = -1;
    m_run->download(m_everything);
}

void TUpdateRunSession::Cancel()
{
    if (m_run) m_run->cancel();
}

sizing::UpdateFailure TUpdateRunSession::Failure() const
{
    return m_run ? m_run->failure() : sizing::UpdateFailure::None;
}

QString TUpdateRunSession::ErrorText() const
{
    if (!m_run) return {};
    QString text = m_run->errorText();
    // Each refusal adds "name: reason" on its own line. An entry index outside the list gives an
    // empty name, so the line reads ": reason".
    for (const sizing::TUpdateRun::Refusal& r : m_run->refusedEntries()) {
        const QList<sizing::TFileInfo>& files = m_run->files();
        const QString name = r.entry >= 0 && r.entry < files.size() ? files[r.entry].FileName : QString();
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + name + QStringLiteral(": ") + r.reason;
    }
    return text;
}

bool TUpdateRunSession::ProgramUpdated() const
{
    return m_run && m_run->ProgramUpdated();
}

void TUpdateWork::Register(TFrmMainShell& shell)
{
    // The lambda keeps this and shell by reference, so both must outlive the registered command.
    shell.RegisterCommand(TFrmMainShell::TCommand::Update,
                          [this, &shell](QWidget* parent) { Run(shell, parent); });
}

void TUpdateWork::Run(TFrmMainShell& shell, QWidget* parent)
{
    // The wizard gets the settings path and its kept time so that its proxy dialog can write the
    // file.
    const QString ini = sizing::SettingsFilePath();
    sizing::TDM* database = &shell.App().DM();
    bool updated = false;
    {
        // The wizard is scoped; only ProgramUpdated outlives it.
        TFrmUpdate wizard(
            [database](const QString& folder) -> std::unique_ptr<TUpdateSession> {
                return std::make_unique<TUpdateRunSession>(folder, database);
            },
            m_passwords, sizing::ReadUrlInfo(ini), ini, shell.settingsFileTime(), parent);
        wizard.exec();
        updated = wizard.ProgramUpdated();
    }
    if (!updated) return;
    m_programUpdated = true;
    const QString folder = sizing::ProgramFolder();
    const sizing::TBaseClass* base = sizing::BaseClass();
    // Without a base object, the message keys themselves are shown.
    const QString text =
        base ? base->Lan().MessageText(QStringLiteral("MSG0075")) : QStringLiteral("MSG0075");
    const QString caption =
        base ? base->Lan().MessageText(QStringLiteral("MSG001")) : QStringLiteral("MSG001");
    const bool restart = ShowMessageBox(text, caption, mkInformation, true, 1, sizing::DialogButtonCaptions(),
                                        mbYes | mbNo, parent) == mrYes;
    // Restart lines are written only on Yes, but the final delete line is written either way. The
    // window closes last, after the lines are written.
    if (restart) sizing::AppendRestartLines(folder);
    sizing::AppendFinalDeleteLine(folder);
    if (restart) shell.close();
}

void TUpdateWork::StartPendingUpdate() const
{
    // The script runs only after a Run in which the program file was replaced; it is given this
    // process's id.
    if (!m_programUpdated) return;
    sizing::StartUpdateScript(sizing::ProgramFolder(), QCoreApplication::applicationPid());
}

} // namespace gui
