#pragma once

#include "sizing/update/UpdateRun.h"
#include "sizing/update/UrlInfo.h"

#include <QList>
#include <QObject>
#include <QString>

namespace gui {

// One file of the update's list as the wizard shows it.
struct TUpdateEntry {
    QString FileName;
    QString FileSize;
    QString FileDate;
    bool Current = false;
};

// What the update wizard drives: one run of the update protocol for one
// install folder. Everything is asynchronous; the run reports through the
// signals and never blocks the screen.
class TUpdateSession : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    ~TUpdateSession() override = default;

    // Fetches the version file (and its signature) and compares it with the
    // installed files: then compared(), or fetchFailed() / failed().
    virtual void Start(const sizing::TUrlInfo& info) = 0;
    // The list of the last comparison.
    virtual QList<TUpdateEntry> Entries() const = 0;
    virtual bool AnythingNewer() const = 0;
    virtual void MarkAllForDownload() = 0;
    // Downloads and installs every entry that is not current: then finished().
    virtual void Download() = 0;
    // Takes effect before the next piece; the installed files stay as they were.
    virtual void Cancel() = 0;
    // Why the run failed, in words for the engineer ("" while it has not).
    virtual QString ErrorText() const = 0;
    // What kind of failure it was (None while the run has not failed, or where
    // the session cannot tell).
    virtual sizing::UpdateFailure Failure() const { return sizing::UpdateFailure::None; }
    // The program file itself was replaced and waits for a restart.
    virtual bool ProgramUpdated() const = 0;

  Q_SIGNALS:
    void compared();
    // The version file could not be fetched; proxyProblem when the proxy refused
    // or could not be reached, so that other proxy settings may help.
    void fetchFailed(bool proxyProblem);
    void failed();
    void fileStarted(int entry, const QString& name, qint64 size);
    void bytesReceived(qint64 done, qint64 total);
    void fileFinished(int entry);
    void finished(bool ok);
};

} // namespace gui
