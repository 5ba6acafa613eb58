#pragma once

#include "sizing/update/UrlInfo.h"
#include "sizing/update/VersionFile.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace sizing {

// Why a run stopped.
enum class UpdateFailure {
    None,
    NotWritable,  // the install or program folder cannot be written (found before any download)
    Package,      // the program was installed by the system's package manager, which updates it
    BadProxy,     // the proxy settings cannot be used (empty address, port not a number)
    Proxy,        // the proxy refused the connection or the credentials (407)
    VersionFetch, // the version file could not be fetched
    Signature,    // no trusted key, no signature, or a signature that does not check: nothing installed
    Download,     // a HEAD or a GET of a listed file failed: the run stopped there
    Cancelled,
};

// True for the failures after which the wizard offers the proxy dialog and calls retry().
bool CanRetryWithProxy(UpdateFailure failure);

// One online update run on a QNetworkAccessManager, driven by its signals: no
// call here waits for the network, so a window stays responsive and cancel()
// takes effect at once (the transfer in flight is aborted).
//
// Use:
//   1. fetchVersion(): refused at once (Package) in a package installation's
//      program folder (PackageMarkerName); else GET <Url>/<FilePath>/KRV_VERSION.ini and its detached
//      signature KRV_VERSION.ini.sig, check the signature against update-key.pub
//      in the program folder, read the file list and compare it with the install
//      folder. Ends in versionReady(anythingNewer) or versionFailed(failure, text);
//      after a failure for which CanRetryWithProxy() holds, retry(newSettings)
//      starts step 1 again on a new connection.
//   2. download(everything): for each entry that is not current (every entry
//      when everything is true) HEAD, then ranged GETs of 2048 bytes (several
//      in flight, see setPiecesInFlight), a check
//      of the file's SHA-256 and the install. Ends in finished(success); success
//      means that every entry that was not current was installed.
//
// Install rules: the data is written to a temporary file in the target's folder
// and renamed into place only once whole and verified, so a failed transfer, a
// wrong hash or cancel leaves the installed file as it was; missing folders are
// made. The program file VOXA goes to VOXA.bak and update.sh is written in the
// program folder (ProgramUpdated() becomes true). A new System.ini keeps the
// installed values of the version file's kept settings. The database file is
// replaced between the two database hooks.
class TUpdateRun : public QObject {
    Q_OBJECT
  public:
    // installFolder: where the files go; the program folder (update.sh, the
    // trusted key) is ProgramFolder() unless setProgramFolder says otherwise.
    TUpdateRun(QString installFolder, TUrlInfo url, QObject* parent = nullptr);
    ~TUpdateRun() override;

    void setProgramFolder(const QString& folder) { m_programFolder = folder; }
    // Run synchronously on this object's thread right before and right after
    // data/KRVData.db is replaced: before must close every connection to the
    // file, after may open it again (it runs also when the replace failed).
    void setDatabaseHooks(std::function<void()> beforeReplace, std::function<void()> afterReplace);
    // The installed database version; by default read from the install folder's
    // data/KRVData.db with a connection of its own (ReadInstalledDatabaseVersion).
    void setDatabaseVersionReader(std::function<QString()> reader) { m_dbVersionReader = std::move(reader); }
    // Whether the checked version file is kept as TmpVersion.ini in the install
    // folder (default true; a check that must write nothing turns it off).
    void setKeepVersionFile(bool keep) { m_keepVersionFile = keep; }
    // How many pieces of a file may be asked for before the first of them has
    // arrived (default 8; 1 asks for each piece only after the last one came).
    // The requests are the same either way; more in flight hides the loopback's
    // and the server's latency.
    void setPiecesInFlight(int pieces) { m_window = std::max(1, pieces); }

    void fetchVersion();
    void retry(const TUrlInfo& url);
    void download(bool everything = false);
    // Aborts what runs; fetchVersion then ends in versionFailed(Cancelled),
    // download in finished(false). Signals may arrive before cancel() returns.
    void cancel();

    bool isBusy() const { return m_phase != Phase::Idle; }
    const TUrlInfo& urlInfo() const { return m_url; }
    QString installFolder() const { return m_installFolder; }
    const TVersionFile& versionFile() const { return m_version; }
    // The compared list (entry 0 database, 1 System.ini, then the listed files).
    const QList<TFileInfo>& files() const { return m_version.Files; }
    TInstalledVersions installedVersions() const { return m_installed; }
    bool anythingNewer() const { return AnythingNewer(m_version.Files); }

    // The program file arrived as VOXA.bak and update.sh waits for the restart.
    bool ProgramUpdated() const { return m_programUpdated; }
    UpdateFailure failure() const { return m_failure; }
    QString errorText() const { return m_error; }

    struct Refusal {
        int entry;
        QString reason;
    };
    // Entries of files() installed by download(), and those refused with the reason.
    QList<int> installedEntries() const { return m_installedEntries; }
    QList<Refusal> refusedEntries() const { return m_refused; }
    int filesToDownload() const { return m_total; }
    int filesDone() const { return m_done; }
    // Address of an entry on the server.
    QString fileAddress(const TFileInfo& entry) const;

  Q_SIGNALS:
    // Language keys of the wizard's status line: "UpdateDrtv02" (fetching the
    // version file), "UpdateDrtv03" (comparing), "UpdateDrtv04" + fileName.
    void statusChanged(const QString& statusKey, const QString& fileName);
    void versionReady(bool anythingNewer);
    void versionFailed(sizing::UpdateFailure failure, const QString& text);
    void filesProgress(int done, int total);
    void bytesProgress(qint64 received, qint64 total);
    void fileInstalled(int entry);
    void fileRefused(int entry, const QString& reason);
    void finished(bool success);

  private:
    enum class Phase { Idle, Version, Signature, Head, Piece };

    bool configure();
    QNetworkRequest request(const QString& address) const;
    void send(Phase phase, QNetworkReply* reply);
    void onReplyFinished(QNetworkReply* reply);
    void onVersion(QNetworkReply* reply);
    void onSignature(QNetworkReply* reply);
    void onHead(QNetworkReply* reply);
    void onPiece(QNetworkReply* reply);
    void failVersion(UpdateFailure failure, const QString& text);
    void nextFile();
    void requestPieces();
    void dropPieces();
    void refuse(const QString& reason);
    bool install(const TFileInfo& entry, QByteArray data, QString& reason);
    void endDownload(UpdateFailure failure, const QString& text);

    QString m_installFolder;
    QString m_programFolder;
    TUrlInfo m_url;
    std::function<void()> m_beforeDb, m_afterDb;
    std::function<QString()> m_dbVersionReader;
    bool m_keepVersionFile = true;

    QNetworkAccessManager* m_nam = nullptr;
    QPointer<QNetworkReply> m_reply;
    Phase m_phase = Phase::Idle;
    bool m_cancel = false;

    QByteArray m_versionBytes;
    bool m_verified = false; // m_versionBytes carry a valid signature
    TVersionFile m_version;
    TInstalledVersions m_installed;
    bool m_programUpdated = false;
    UpdateFailure m_failure = UpdateFailure::None;
    QString m_error;

    int m_entry = -1;
    qint64 m_length = 0;
    qint64 m_next = 0;                   // offset of the next piece to ask for
    QByteArray m_data;                   // the file's bytes in order, so far
    QMap<qint64, QByteArray> m_received; // pieces that arrived ahead of their turn
    QList<QNetworkReply*> m_pieces;      // in flight
    int m_window = 8;
    int m_total = 0;
    int m_done = 0;
    QList<int> m_installedEntries;
    QList<Refusal> m_refused;
};

} // namespace sizing
