/*
 * Runs an online update as a chain of asynchronous network replies, each routed by m_phase.
 * fetchVersion checks the folders, builds a network manager with the proxy settings, then fetches
 * the version file and its signature. onSignature verifies them with the trusted key, compares the
 * listed files with the installed ones and emits versionReady. download needs a verified version
 * file first: for each file that is not current it learns the size with a HEAD request and fetches
 * the file in ranged pieces, up to m_window at a time, reassembling them in order. install checks
 * the SHA-256 before replacing a file. Every reply passes through onReplyFinished, which drops
 * stale replies, handles cancellation and calls the phase's handler; failVersion and endDownload
 * end the two stages.
 */
#include "sizing/update/UpdateRun.h"

#include "sizing/core/IniFile.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/core/SystemSettings.h"
#include "sizing/update/UpdateScript.h"
#include "sizing/update/UpdateSignature.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QUrl>

namespace sizing {

namespace {

// The length of one ranged request; requestPieces and onPiece both work out a piece's extent from
// it.
constexpr qint64 PieceSize = 2048;
// A listed file is held in memory until it is verified.
constexpr qint64 MaxFileSize = qint64(1) << 30;
// The upper bound for the version file; onVersion reads one byte more to notice anything larger.
constexpr qint64 MaxVersionFileSize = qint64(16) << 20;

QString folderWriteError(const QString& folder, const QString& what)
{
    // A missing folder is reported before any write is tried.
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("The %1 %2 does not exist.").arg(what, QDir::toNativeSeparators(folder));
    // Writability is tested by really creating a temporary file, which QTemporaryFile removes when
    // the probe goes out of scope.
    QTemporaryFile probe(QDir(folder).filePath(".update-XXXXXX"));
    if (!probe.open())
        return QStringLiteral("The %1 %2 cannot be written.").arg(what, QDir::toNativeSeparators(folder));
    return QString();
}

bool isProxyError(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError: return true;
    default: return false;
    }
}

QString replyError(QNetworkReply* reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    QString text = reply->errorString();
    // The HTTP status is appended only when the error text does not already contain it, so a 404
    // is not shown twice.
    if (status.isValid() && !text.contains(status.toString()))
        text += QStringLiteral(" (HTTP %1)").arg(status.toInt());
    return text;
}

bool saveWhole(const QString& path, const QByteArray& data, QString& reason)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file in place.
    QSaveFile f(path);
    // A short write counts as a failure just like a failed open.
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size()) {
        reason = QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(path), f.errorString());
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        reason = QStringLiteral("cannot replace %1: %2").arg(QDir::toNativeSeparators(path), f.errorString());
        return false;
    }
    // Replaced read-only files become writable, as any other installed file.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    return true;
}

} // namespace

bool CanRetryWithProxy(UpdateFailure failure)
{
    // The failures that retry with other connection settings may cure: a bad or refusing proxy, or
    // a version file that could not be fetched.
    return failure == UpdateFailure::BadProxy || failure == UpdateFailure::Proxy ||
           failure == UpdateFailure::VersionFetch;
}

TUpdateRun::TUpdateRun(QString installFolder, TUrlInfo url, QObject* parent)
    : QObject(parent), m_installFolder(std::move(installFolder)), m_programFolder(ProgramFolder()),
      m_url(std::move(url))
{
    // Trailing slashes and backslashes are dropped, but a one-character path such as "/" is kept.
    while (m_installFolder.size() > 1 && (m_installFolder.endsWith('/') || m_installFolder.endsWith('\\')))
        m_installFolder.chop(1);
}

TUpdateRun::~TUpdateRun()
{
    // The reply is disconnected before the abort, so its finished signal cannot call back into an
    // object being destroyed.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    // Piece replies are aborted the same way, and buffered pieces are dropped.
    dropPieces();
}

void TUpdateRun::setDatabaseHooks(std::function<void()> beforeReplace, std::function<void()> afterReplace)
{
    m_beforeDb = std::move(beforeReplace);
    m_afterDb = std::move(afterReplace);
}

QString TUpdateRun::fileAddress(const TFileInfo& entry) const
{
    QString path = m_url.FilePath.trimmed();
    path.replace('\\', '/');
    while (path.startsWith('/'))
        path.remove(0, 1);
    while (path.endsWith('/'))
        path.chop(1);
    // The folder part sits between the base address and the entry's relative path.
    return m_url.baseAddress() + (path.isEmpty() ? QString() : path + '/') + entry.relativePath();
}

bool TUpdateRun::configure()
{
    const auto proxy = MakeProxy(m_url);
    if (!proxy) {
        // A proxy setting that cannot be used fails the version stage with BadProxy before the old
        // manager is replaced.
        failVersion(UpdateFailure::BadProxy, proxy.error());
        return false;
    }
    // A new manager per configuration: no connection or credential of the last
    // settings is reused.
    delete m_nam;
    m_nam = new QNetworkAccessManager(this);
    m_nam->setProxy(*proxy);
    // Redirects are followed only when they do not lower security, so a redirect from HTTPS to
    // HTTP is refused.
    m_nam->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    return true;
}

QNetworkRequest TUpdateRun::request(const QString& address) const
{
    QNetworkRequest r{QUrl(address, QUrl::TolerantMode)};
    r.setRawHeader("Accept", "text/html, */*");
    r.setHeader(QNetworkRequest::UserAgentHeader, "Mozilla/3.0 (compatible; Indy Library)");
    // Pieces are counted in bytes of the file itself.
    r.setRawHeader("Accept-Encoding", "identity");
    // The cache is bypassed, so the version file and every piece come from the server.
    r.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    r.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    return r;
}

void TUpdateRun::send(Phase phase, QNetworkReply* reply)
{
    // Only one non-piece reply is tracked at a time; m_phase tells onReplyFinished which handler
    // gets it.
    m_phase = phase;
    m_reply = reply;
    // The reply is captured, so a late finish can be matched against m_reply and ignored when
    // stale.
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onReplyFinished(reply); });
}

void TUpdateRun::fetchVersion()
{
    // A fetch or download already running is left alone.
    if (isBusy()) return;
    m_cancel = false;
    m_failure = UpdateFailure::None;
    m_error.clear();
    m_versionBytes.clear();
    m_verified = false;
    // The results of an earlier run are cleared first, so download cannot use an earlier verified
    // version file after a failed fetch.
    m_version = TVersionFile();
    // The package manager owns every file of a package installation; replacing
    // them here would leave the installed package and its files out of step.
    if (QFileInfo(QDir(m_programFolder).filePath(QLatin1String(PackageMarkerName))).isFile())
        return failVersion(UpdateFailure::Package,
                           "This VOXA was installed by the system's package manager and is updated by it "
                           "(for example apt update, then apt upgrade); nothing is changed.");
    // The install folder must accept a new file, and so must the program folder when it is a
    // different one, before anything is fetched.
    if (QString e = folderWriteError(m_installFolder, "install folder"); !e.isEmpty())
        return failVersion(UpdateFailure::NotWritable, e);
    if (QFileInfo(m_programFolder) != QFileInfo(m_installFolder))
        if (QString e = folderWriteError(m_programFolder, "program folder"); !e.isEmpty())
            return failVersion(UpdateFailure::NotWritable, e);
    if (m_url.Url.trimmed().isEmpty())
        return failVersion(UpdateFailure::VersionFetch, "No update server address is set.");
    // configure reports its own failure through failVersion.
    if (!configure()) return;
    Q_EMIT statusChanged("UpdateDrtv02", QString());
    TFileInfo file;
    file.FileName = VersionFileName;
    // The version file's address is built like any listed file's, from a TFileInfo with only its
    // name set.
    send(Phase::Version, m_nam->get(request(fileAddress(file))));
}

void TUpdateRun::retry(const TUrlInfo& url)
{
    if (isBusy()) return;
    // The new connection settings replace the old ones, and the whole fetch starts over.
    m_url = url;
    fetchVersion();
}

void TUpdateRun::cancel()
{
    // The flag is read by onReplyFinished, nextFile and requestPieces.
    m_cancel = true;
    // With nothing in flight the run is inside one of its own signals and sees
    // the flag before it asks for anything more.
    if (m_reply)
        m_reply->abort();
    else if (m_phase == Phase::Piece && !m_pieces.isEmpty())
        endDownload(UpdateFailure::Cancelled, "The update was cancelled.");
}

void TUpdateRun::onReplyFinished(QNetworkReply* reply)
{
    // deleteLater keeps the reply alive until control returns to the event loop, so the handlers
    // below can still read it.
    reply->deleteLater();
    const Phase phase = m_phase;
    if (phase == Phase::Piece) {
        // A piece reply no longer in m_pieces was dropped earlier and is ignored.
        if (!m_pieces.removeOne(reply)) return;
    }
    else {
        // A reply other than the current one is stale and is ignored.
        if (reply != m_reply) return;
        m_reply = nullptr;
    }
    // Cancellation ends the stage the reply belongs to: the version stage through failVersion, the
    // download through endDownload.
    if (m_cancel) {
        if (phase == Phase::Version || phase == Phase::Signature)
            failVersion(UpdateFailure::Cancelled, "The update was cancelled.");
        else
            endDownload(UpdateFailure::Cancelled, "The update was cancelled.");
        return;
    }
    switch (phase) {
    case Phase::Version: onVersion(reply); break;
    case Phase::Signature: onSignature(reply); break;
    case Phase::Head: onHead(reply); break;
    case Phase::Piece: onPiece(reply); break;
    case Phase::Idle: break;
    }
}

void TUpdateRun::failVersion(UpdateFailure failure, const QString& text)
{
    // The failure and its text are stored before the signal is emitted.
    m_phase = Phase::Idle;
    m_failure = failure;
    m_error = text;
    Q_EMIT versionFailed(failure, text);
}

void TUpdateRun::onVersion(QNetworkReply* reply)
{
    if (reply->error() != QNetworkReply::NoError) {
        // Some proxies answer wrong credentials with 401 instead of 407.
        if (isProxyError(reply->error()) ||
            (m_url.UseProxy && reply->error() == QNetworkReply::AuthenticationRequiredError))
            return failVersion(UpdateFailure::Proxy,
                               "The proxy refused the connection: " + replyError(reply));
        // Any other network or HTTP error is a plain fetch failure, which CanRetryWithProxy still
        // lets the caller retry.
        return failVersion(UpdateFailure::VersionFetch,
                           "The version file could not be fetched: " + replyError(reply));
    }
    // Reading one byte past the limit tells a file of exactly MaxVersionFileSize apart from a
    // larger one.
    m_versionBytes = reply->read(MaxVersionFileSize + 1);
    if (m_versionBytes.size() > MaxVersionFileSize)
        return failVersion(UpdateFailure::VersionFetch, "The version file is too large.");
    TFileInfo sig;
    sig.FileName = VersionSignatureName;
    // The signature is fetched only once the version file has arrived; both are needed before the
    // version file is used.
    send(Phase::Signature, m_nam->get(request(fileAddress(sig))));
}

void TUpdateRun::onSignature(QNetworkReply* reply)
{
    if (reply->error() != QNetworkReply::NoError)
        return failVersion(UpdateFailure::Signature, "The version file's signature could not be fetched (" +
                                                         replyError(reply) + "); nothing is installed.");
    // Only the first 4096 bytes of the signature are read; VerifyVersionSignature decides whether
    // they match m_versionBytes under the key.
    const QByteArray signature = reply->read(4096);
    const auto key = ReadTrustedKey(QDir(m_programFolder).filePath(TrustedKeyName));
    if (!key) return failVersion(UpdateFailure::Signature, key.error() + " Nothing is installed.");
    if (auto ok = VerifyVersionSignature(m_versionBytes, signature, *key); !ok)
        return failVersion(UpdateFailure::Signature, ok.error() + " Nothing is installed.");
    // From here on download accepts the version file; while m_verified is false it fails at once.
    m_verified = true;

    // The verified bytes are saved as the local version file only when asked; a failed save fails
    // the whole fetch.
    if (m_keepVersionFile) {
        QString reason;
        if (!saveWhole(QDir(m_installFolder).filePath(LocalVersionFileName), m_versionBytes, reason))
            return failVersion(UpdateFailure::NotWritable, reason);
    }
    // The file is parsed only after the signature check has succeeded.
    m_version = ReadVersionFile(m_versionBytes);
    Q_EMIT statusChanged("UpdateDrtv03", QString());
    const QDir dir(m_installFolder);
    m_installed.IniFile = ReadInstalledIniVersion(dir.filePath(SettingsFileName));
    // A database version reader set by the caller takes precedence over reading the database file.
    m_installed.Database = m_dbVersionReader ? m_dbVersionReader()
                                             : ReadInstalledDatabaseVersion(dir.filePath(
                                                   QString(DatabaseFolderName) + '/' + DatabaseFileName));
    // CompareInstalled receives the listed files, the install folder and the installed versions;
    // download then skips the entries left with Current set.
    CompareInstalled(m_version.Files, m_installFolder, m_installed);
    m_phase = Phase::Idle;
    Q_EMIT versionReady(anythingNewer());
}

void TUpdateRun::download(bool everything)
{
    if (isBusy()) return;
    m_cancel = false;
    m_failure = UpdateFailure::None;
    m_error.clear();
    m_installedEntries.clear();
    m_refused.clear();
    m_done = 0;
    m_total = 0;
    // Without a verified version file and a manager, download ends at once with finished(false)
    // and touches no file.
    if (!m_verified || !m_nam) {
        m_failure = UpdateFailure::VersionFetch;
        m_error = "No checked version file: fetchVersion() must succeed first.";
        Q_EMIT finished(false);
        return;
    }
    for (TFileInfo& e : m_version.Files) {
        // everything makes every entry be fetched again by clearing Current.
        if (everything) e.Current = false;
        // m_total counts every file to fetch, refused ones included, so progress can reach
        // m_total.
        if (!e.Current) ++m_total;
    }
    // nextFile increments first, so -1 starts the loop at entry 0.
    m_entry = -1;
    m_phase = Phase::Head; // busy from here on
    Q_EMIT filesProgress(0, m_total);
    nextFile();
}

void TUpdateRun::nextFile()
{
    // The loop resumes after the current entry and checks for cancellation before each one.
    for (++m_entry; m_entry < m_version.Files.size(); ++m_entry) {
        if (m_cancel) return endDownload(UpdateFailure::Cancelled, "The update was cancelled.");
        const TFileInfo& e = m_version.Files[m_entry];
        if (e.Current) continue;
        // An entry that already carries a refusal reason is counted as refused without any
        // request.
        if (!e.Refused.isEmpty()) {
            refuse(e.Refused);
            continue;
        }
        Q_EMIT statusChanged("UpdateDrtv04", e.FileName);
        m_data.clear();
        m_length = 0;
        // A HEAD request learns the size before any piece is asked for; m_data and m_length were
        // reset for the new file just above.
        send(Phase::Head, m_nam->head(request(fileAddress(e))));
        return;
    }
    // Reached after the last entry; the run succeeds only when no file was refused, and otherwise
    // reports how many were.
    endDownload(m_refused.isEmpty() ? UpdateFailure::None : UpdateFailure::Download,
                m_refused.isEmpty() ? QString()
                                    : QStringLiteral("%1 file(s) were refused.").arg(m_refused.size()));
}

void TUpdateRun::refuse(const QString& reason)
{
    m_refused << Refusal{m_entry, reason};
    // A refused file still counts as done, so filesProgress reaches m_total.
    ++m_done;
    Q_EMIT fileRefused(m_entry, reason);
    Q_EMIT filesProgress(m_done, m_total);
}

void TUpdateRun::onHead(QNetworkReply* reply)
{
    const TFileInfo& e = m_version.Files[m_entry];
    // A transport or HTTP error ends the whole download, whereas an unusable size only refuses
    // this one file.
    if (reply->error() != QNetworkReply::NoError)
        return endDownload(
            UpdateFailure::Download,
            QStringLiteral("%1 could not be fetched: %2").arg(e.relativePath(), replyError(reply)));
    bool ok = false;
    const qint64 length = reply->rawHeader("Content-Length").trimmed().toLongLong(&ok);
    // The header must be present and a non-negative whole number: "12345" gives 12345, while "abc"
    // or "-1" refuse the file.
    if (!reply->hasRawHeader("Content-Length") || !ok || length < 0) {
        refuse("the server gave no usable size (Content-Length) for the file");
        return nextFile();
    }
    // A file above 1 GiB is refused instead of being fetched.
    if (length > MaxFileSize) {
        refuse(QStringLiteral("the file is larger than %1 bytes").arg(MaxFileSize));
        return nextFile();
    }
    m_length = length;
    m_next = 0;
    // Reserving the whole length up front avoids repeated growth as pieces are appended.
    m_data.reserve(length);
    Q_EMIT bytesProgress(0, m_length);
    if (m_phase != Phase::Head) return; // cancelled or ended from the signal
    requestPieces();
}

void TUpdateRun::requestPieces()
{
    if (m_cancel) return endDownload(UpdateFailure::Cancelled, "The update was cancelled.");
    // A zero-length file arrives here already complete and goes straight to install, without any
    // piece request.
    if (m_data.size() >= m_length) {
        QString reason;
        // install takes the data by value; m_data is cleared afterwards, so the next file starts
        // empty.
        if (install(m_version.Files[m_entry], std::move(m_data), reason)) {
            m_installedEntries << m_entry;
            ++m_done;
            Q_EMIT fileInstalled(m_entry);
            Q_EMIT filesProgress(m_done, m_total);
        }
        else {
            refuse(reason);
        }
        m_data.clear();
        return nextFile();
    }
    // Switching to Piece makes onReplyFinished route the coming replies to onPiece.
    m_phase = Phase::Piece;
    // Keeps up to m_window pieces in flight; m_next is the first byte not yet requested.
    while (m_pieces.size() < m_window && m_next < m_length) {
        // "bytes=p-(p+2048)" asks for one byte more than is taken; the last
        // piece asks up to L, which the server cuts to the file's end.
        const qint64 p = m_next;
        // For a 5000-byte file, pieces start at 0 and 2048 with ends 2048 and 4096; the last one
        // starts at 4096, takes 904 bytes and ends at 5000.
        const qint64 end = m_length - p < PieceSize ? m_length : p + PieceSize;
        m_next += std::min(PieceSize, m_length - p);
        QNetworkRequest r = request(fileAddress(m_version.Files[m_entry]));
        r.setRawHeader("Range", QStringLiteral("bytes=%1-%2").arg(p).arg(end).toLatin1());
        QNetworkReply* reply = m_nam->get(r);
        // The piece's start is stored on the reply, so onPiece can place it whatever order the
        // replies finish in.
        reply->setProperty("piece", p);
        m_pieces << reply;
        connect(reply, &QNetworkReply::finished, this, [this, reply] { onReplyFinished(reply); });
    }
}

void TUpdateRun::dropPieces()
{
    // The list is emptied before the aborts, so a late reply cannot be found in m_pieces again.
    const QList<QNetworkReply*> pieces = std::exchange(m_pieces, {});
    for (QNetworkReply* reply : pieces) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    // Pieces received out of order are discarded along with the requests.
    m_received.clear();
}

void TUpdateRun::onPiece(QNetworkReply* reply)
{
    const TFileInfo& e = m_version.Files[m_entry];
    if (reply->error() != QNetworkReply::NoError)
        return endDownload(
            UpdateFailure::Download,
            QStringLiteral("%1 could not be fetched: %2").arg(e.relativePath(), replyError(reply)));
    const qint64 p = reply->property("piece").toLongLong();
    // The bytes this piece must provide: 2048, or fewer for the last piece.
    const qint64 take = std::min(PieceSize, m_length - p);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    QByteArray piece;
    // A 206 answer holds the range starting at p, and only take bytes of it are kept.
    if (status == 206)
        piece = body.left(take);
    else if (status == 200 && body.size() == m_length)
        piece = body.mid(p, take); // a server that ignores ranges sends the whole file
    // Any other status, or a body too short, ends the whole download.
    if (piece.size() != take)
        return endDownload(UpdateFailure::Download,
                           QStringLiteral("%1: the server sent %2 bytes where %3 were expected at byte %4.")
                               .arg(e.relativePath())
                               .arg(body.size())
                               .arg(take)
                               .arg(p));
    // Pieces may finish out of order; the data grows only by the next one in line.
    m_received.insert(p, piece);
    // Appends every buffered piece that starts exactly at the end of m_data: if the piece at 2048
    // arrives before the one at 0, it waits, and the piece at 0 then pulls both in.
    for (auto next = m_received.find(m_data.size()); next != m_received.end();
         next = m_received.find(m_data.size())) {
        m_data.append(next.value());
        m_received.erase(next);
    }
    Q_EMIT bytesProgress(m_data.size(), m_length);
    if (m_phase != Phase::Piece) return; // cancelled or ended from the signal
    requestPieces();
}

bool TUpdateRun::install(const TFileInfo& entry, QByteArray data, QString& reason)
{
    // The hash of the whole data is checked before any folder or file is touched.
    if (Sha256Hex(data) != entry.Sha256) {
        reason = "the downloaded file's SHA-256 differs from the listed one";
        return false;
    }
    const QDir dir(m_installFolder);
    const EntryKind kind = KindOf(entry);
    QString target = dir.filePath(entry.relativePath());
    // A program entry is written to ProgramBackupName in the install folder instead of to its
    // listed path.
    if (kind == EntryKind::Program) target = dir.filePath(ProgramBackupName);
    // Missing parent folders are created, so a file in a new subfolder can be installed.
    if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
        reason = "cannot make the folder " + QDir::toNativeSeparators(QFileInfo(target).absolutePath());
        return false;
    }
    // A folder standing at the target path is never replaced.
    if (QFileInfo(target).isDir()) {
        reason = QDir::toNativeSeparators(target) + " is a folder";
        return false;
    }

    QString oldTime;
    if (kind == EntryKind::Settings) {
        // The kept settings take their installed values; the merge happens in
        // memory so that the file is replaced once, whole.
        oldTime = RecordSettingsFileTime(target);
        const IniFile installed(target, QLocale::c());
        IniFile merged = IniFile::fromBytes(data, QLocale::c());
        // Each keep entry with a non-blank section and key takes the installed value, which is
        // stored back into m_version.Keep and into the merged file.
        for (TVersionInfo& keep : m_version.Keep) {
            if (keep.Section.trimmed().isEmpty() || keep.Key.trimmed().isEmpty()) continue;
            keep.Value = installed.ReadString(keep.Section, keep.Key, QString());
            merged.WriteString(keep.Section, keep.Key, keep.Value);
        }
        data = merged.toBytes();
    }

    // The database hooks bracket only the replacement, and afterReplace runs even when saving
    // failed.
    if (kind == EntryKind::Database && m_beforeDb) m_beforeDb();
    const bool saved = saveWhole(target, data, reason);
    if (kind == EntryKind::Database && m_afterDb) m_afterDb();
    if (!saved) return false;

    // A listed file date wins; otherwise a settings file gets its previous time back, and other
    // files keep the time they were written.
    if (!entry.FileDate.isEmpty())
        RestoreSettingsFileTime(target, entry.FileDate);
    else if (kind == EntryKind::Settings && !oldTime.isEmpty())
        RestoreSettingsFileTime(target, oldTime);

    if (kind == EntryKind::Program) {
        // When the script cannot be written, the program backup is removed again and the file is
        // refused.
        if (!WriteUpdateScript(m_programFolder)) {
            reason = "cannot write " + QString(UpdateScriptName) + " in the program folder";
            QFile::remove(target);
            return false;
        }
        // Set only after both the backup and the script were written.
        m_programUpdated = true;
    }
    return true;
}

void TUpdateRun::endDownload(UpdateFailure failure, const QString& text)
{
    // Outstanding pieces are aborted before the run goes Idle and finished is emitted.
    dropPieces();
    m_phase = Phase::Idle;
    m_data.clear();
    m_failure = failure;
    m_error = text;
    Q_EMIT finished(failure == UpdateFailure::None);
}

} // namespace sizing
