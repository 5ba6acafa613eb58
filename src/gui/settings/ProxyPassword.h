#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace gui {

// Where a secret is really kept. The program's own backend is the system's
// credential store; tests put one of their own in its place.
class TSecretBackend {
  public:
    enum class TResult { Done, NotFound, NoStore };
    virtual ~TSecretBackend() = default;
    // Each calls done exactly once, later or at once.
    virtual void Read(const QString& key, std::function<void(TResult, QString)> done) = 0;
    virtual void Write(const QString& key, const QString& secret, std::function<void(TResult)> done) = 0;
    virtual void Remove(const QString& key, std::function<void(TResult)> done) = 0;
};

// The system's credential store through QtKeychain, under the service "VOXA".
// Never falls back to a plain file.
std::unique_ptr<TSecretBackend> SystemCredentialStore();

// The proxy password. It goes to the credential store; where no store answers
// it is kept in memory until the program ends (and the caller says so). It is
// never written to a file, a log or a message.
class TProxyPasswordStore : public QObject {
    Q_OBJECT
  public:
    enum class TKept { Stored, ThisRunOnly };

    explicit TProxyPasswordStore(std::unique_ptr<TSecretBackend> backend, QObject* parent = nullptr);
    ~TProxyPasswordStore() override;

    // One entry per proxy and user.
    static QString Account(const QString& host, const QString& port, const QString& user);

    // The password of the account ("" when there is none).
    void Read(const QString& account, std::function<void(QString)> done);
    // An empty password removes the entry.
    void Write(const QString& account, const QString& password, std::function<void(TKept)> done);

    // False once a store failed to answer in this run.
    bool StoreAnswers() const { return m_storeAnswers; }

  private:
    std::unique_ptr<TSecretBackend> m_backend;
    QHash<QString, QString> m_thisRun;
    bool m_storeAnswers = true;
};

// An older settings file keeps the proxy password in plain text under
// [HTTPURL] UserPassword: it moves to the store and leaves the file, which
// keeps its time stamps. done tells whether a password was moved and how it is
// kept (at once when there was none).
void MoveFilePasswordToStore(const QString& iniPath, TProxyPasswordStore& store,
                             std::function<void(bool moved, TProxyPasswordStore::TKept)> done = {});

} // namespace gui
