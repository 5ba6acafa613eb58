/*
 * Keeps proxy passwords in the system credential store through QtKeychain, with an in-memory map
 * that covers the current run. TKeychainBackend starts one self-deleting job per call and turns
 * the job's error into Done, NotFound or NoStore. TProxyPasswordStore::Read answers from the run's
 * map first and asks the backend only when the account is not there. Write fills that map before
 * the backend is called, so a later Read in the same run sees the new password even when the store
 * fails. MoveFilePasswordToStore takes a plain-text password out of the settings file and hands it
 * to Write.
 */
#include "gui/settings/ProxyPassword.h"

#include "sizing/core/IniFile.h"
#include "sizing/core/SystemSettings.h"

#include <QPointer>
#include <qt6keychain/keychain.h>

namespace gui {

namespace {

// Every job is created under this service name; entries under it are told apart by key, which is
// the account string.
constexpr char Service[] = "VOXA";
// Settings file section that holds the proxy address, port and user name, and in older files the
// plain-text password.
constexpr char Section[] = "HTTPURL";

// Only NoError and EntryNotFound count as an answer from the store; any other error becomes
// NoStore, which the password store treats as the store not answering.
TSecretBackend::TResult resultOf(const QKeychain::Job* job)
{
    switch (job->error()) {
    case QKeychain::NoError: return TSecretBackend::TResult::Done;
    case QKeychain::EntryNotFound: return TSecretBackend::TResult::NotFound;
    default: return TSecretBackend::TResult::NoStore;
    }
}

class TKeychainBackend : public TSecretBackend {
  public:
    void Read(const QString& key, std::function<void(TResult, QString)> done) override
    {
        auto* job = new QKeychain::ReadPasswordJob(QString::fromLatin1(Service));
        job->setAutoDelete(true);
        job->setInsecureFallback(false);
        job->setKey(key);
        // The job is the connection's context and deletes itself after finished, so the lambda
        // runs at most once. textData is read only on Done, so a failed read hands on an empty
        // string.
        QObject::connect(job, &QKeychain::Job::finished, job, [job, done = std::move(done)] {
            const TResult r = resultOf(job);
            done(r, r == TResult::Done ? job->textData() : QString());
        });
        job->start();
    }
    void Write(const QString& key, const QString& secret, std::function<void(TResult)> done) override
    {
        auto* job = new QKeychain::WritePasswordJob(QString::fromLatin1(Service));
        job->setAutoDelete(true);
        job->setInsecureFallback(false);
        job->setKey(key);
        // The secret reaches the job only as its text data.
        job->setTextData(secret);
        QObject::connect(job, &QKeychain::Job::finished, job,
                         [job, done = std::move(done)] { done(resultOf(job)); });
        job->start();
    }
    // A NotFound answer is handed on unchanged; Write's finish counts it as kept.
    void Remove(const QString& key, std::function<void(TResult)> done) override
    {
        auto* job = new QKeychain::DeletePasswordJob(QString::fromLatin1(Service));
        job->setAutoDelete(true);
        job->setInsecureFallback(false);
        job->setKey(key);
        QObject::connect(job, &QKeychain::Job::finished, job,
                         [job, done = std::move(done)] { done(resultOf(job)); });
        job->start();
    }
};

} // namespace

// Each call returns a new backend.
std::unique_ptr<TSecretBackend> SystemCredentialStore()
{
    return std::make_unique<TKeychainBackend>();
}

TProxyPasswordStore::TProxyPasswordStore(std::unique_ptr<TSecretBackend> backend, QObject* parent)
    : QObject(parent), m_backend(std::move(backend))
{
}

TProxyPasswordStore::~TProxyPasswordStore() = default;

QString TProxyPasswordStore::Account(const QString& host, const QString& port, const QString& user)
{
    return QStringLiteral("proxy:%1@%2:%3").arg(user.trimmed(), host.trimmed(), port.trimmed());
}

void TProxyPasswordStore::Read(const QString& account, std::function<void(QString)> done)
{
    // What this run was told last counts, whether or not a store keeps it.
    if (const auto it = m_thisRun.constFind(account); it != m_thisRun.constEnd()) {
        done(*it);
        return;
    }
    // The backend may answer after the store is gone. The QPointer skips only the flag update
    // then; done is still called.
    QPointer<TProxyPasswordStore> self(this);
    m_backend->Read(account, [self, done = std::move(done)](TSecretBackend::TResult r, QString secret) {
        // NotFound leaves the flag as it is; only NoStore marks the store as not answering.
        if (self && r == TSecretBackend::TResult::NoStore) self->m_storeAnswers = false;
        done(r == TSecretBackend::TResult::Done ? secret : QString());
    });
}

void TProxyPasswordStore::Write(const QString& account, const QString& password,
                                std::function<void(TKept)> done)
{
    // Even an empty password goes into the map, so Read returns "" for this account for the rest
    // of the run.
    m_thisRun.insert(account, password);
    QPointer<TProxyPasswordStore> self(this);
    auto finish = [self, done = std::move(done)](TSecretBackend::TResult r) {
        // Removing what was never stored is no failure.
        const bool kept = r != TSecretBackend::TResult::NoStore;
        if (self && !kept) self->m_storeAnswers = false;
        // done may be empty. NotFound also reports Stored.
        if (done) done(kept ? TKept::Stored : TKept::ThisRunOnly);
    };
    if (password.isEmpty())
        m_backend->Remove(account, std::move(finish));
    else
        m_backend->Write(account, password, std::move(finish));
}

void MoveFilePasswordToStore(const QString& iniPath, TProxyPasswordStore& store,
                             std::function<void(bool, TProxyPasswordStore::TKept)> done)
{
    sizing::IniFile ini(iniPath);
    if (!ini.ValueExists(Section, "UserPassword")) {
        if (done) done(false, TProxyPasswordStore::TKept::Stored);
        return;
    }
    // Password and account are read before the key is deleted.
    const QString password = ini.ReadString(Section, "UserPassword", QString());
    const QString account = TProxyPasswordStore::Account(ini.ReadString(Section, "ProxyAddress", QString()),
                                                         ini.ReadString(Section, "ProxyPort", QString()),
                                                         ini.ReadString(Section, "UserName", QString()));
    // The file is rid of it at once; the store (or this run) holds it from now on.
    const QString time = sizing::RecordSettingsFileTime(iniPath);
    // The time is restored only when DeleteKey reports success and a time was recorded.
    if (ini.DeleteKey(Section, "UserPassword") && !time.isEmpty())
        sizing::RestoreSettingsFileTime(iniPath, time);
    // An empty value is still deleted from the file but is reported as not moved; it is not passed
    // to Write, which would remove the store's entry.
    if (password.isEmpty()) {
        if (done) done(false, TProxyPasswordStore::TKept::Stored);
        return;
    }
    // With an asynchronous backend, done comes later, with moved set to true and the store's
    // TKept.
    store.Write(account, password, [done = std::move(done)](TProxyPasswordStore::TKept kept) {
        if (done) done(true, kept);
    });
}

} // namespace gui
