// The online update's download of one 5 MB file from nginx on the loopback, in
// the update's ranged pieces of 2048 bytes (HEAD, then one GET per piece, the
// hash check and the install), against one plain GET of the same file with the
// same network stack: the floor. The goal is to stay within 5 times the floor.
//
//   build/bench/bench_update
#include "sizing/update/UpdateRun.h"
#include "sizing/update/UpdateSignature.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <memory>
#include <sodium.h>

using namespace sizing;

namespace {

// Size in bytes of the served file. Both benchmarks report iterations times this as bytes
// processed, and the plain GET treats any other body size as a failure. It must stay a multiple of
// 4, because the file is filled as FileSize / 4 words of 32 bits.
constexpr qint64 FileSize = 5 * 1024 * 1024;

// Makes the parent folders first, so a path like www/srv/big.bin can be written into a fresh
// temporary folder. A file that cannot be opened is left unwritten, without any error.
void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(data);
}

// nginx serving a signed version file that lists one 5 MB file, and an install folder.
class Setup {
  public:
    bool start()
    {
        // Without nginx, a usable temporary folder or a working libsodium, start fails. setup()
        // then yields null and each benchmark skips with an error.
        const QString nginx = QStandardPaths::findExecutable("nginx", {"/usr/sbin", "/usr/bin"});
        if (nginx.isEmpty() || !m_dir.isValid() || sodium_init() < 0) return false;
        {
            // Listening on port 0 lets the system pick a free loopback port. The server closes
            // when the block ends, so nginx can listen on that port.
            QTcpServer s;
            s.listen(QHostAddress::LocalHost, 0);
            m_port = s.serverPort();
        }
        const QString d = m_dir.path();
        QDir().mkpath(d + "/tmp");
        // nginx runs as one foreground process (daemon and master off), so QProcess owns it and
        // kill ends it. Pid, log and every temp path stay inside the temporary folder. The high
        // keepalive_requests lets one connection carry all the ranged requests of a download. Root
        // is d/www, so the URL srv/big.bin maps to www/srv/big.bin.
        writeFile(d + "/nginx.conf",
                  QStringLiteral("daemon off;\nmaster_process off;\nworker_processes 1;\npid %1/nginx.pid;\n"
                                 "error_log %1/error.log;\nevents { worker_connections 256; }\n"
                                 "http {\n  access_log off;\n  client_body_temp_path %1/tmp;\n"
                                 "  proxy_temp_path %1/tmp;\n  fastcgi_temp_path %1/tmp;\n"
                                 "  uwsgi_temp_path %1/tmp;\n  scgi_temp_path %1/tmp;\n"
                                 "  keepalive_requests 100000;\n"
                                 "  server { listen 127.0.0.1:%2; root %1/www; }\n}\n")
                      .arg(d)
                      .arg(m_port)
                      .toUtf8());
        QByteArray data(FileSize, Qt::Uninitialized);
        // The fixed seed 7 gives the same file content on every run, and FileSize / 4 words fill
        // every byte.
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(data.data()), FileSize / 4);
        writeFile(d + "/www/srv/big.bin", data);
        // The signature covers exactly these bytes, so the text must not change after signing. It
        // lists the single file with its Sha256Hex digest.
        const QByteArray text =
            "[FileInfo]\r\nFileCount=1\r\nFileName[1]=big.bin;;5 MB;" + Sha256Hex(data).toLatin1() + "\r\n";
        writeFile(d + "/www/srv/KRV_VERSION.ini", text);
        // A new key pair is made on each start. The public key goes base64 into the install folder
        // under TrustedKeyName, and the detached signature goes base64 beside the version file, so
        // the pair always matches.
        unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
        crypto_sign_keypair(pk, sk);
        unsigned char sig[crypto_sign_BYTES];
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(text.constData()),
                             quint64(text.size()), sk);
        writeFile(d + "/www/srv/KRV_VERSION.ini.sig",
                  QByteArray(reinterpret_cast<const char*>(sig), crypto_sign_BYTES).toBase64());
        writeFile(d + "/prog/" + TrustedKeyName,
                  QByteArray(reinterpret_cast<const char*>(pk), crypto_sign_PUBLICKEYBYTES).toBase64());

        // -p sets the prefix to the temporary folder, so nginx resolves its paths there.
        m_nginx.start(nginx, {"-c", d + "/nginx.conf", "-p", d});
        if (!m_nginx.waitForStarted(10000)) return false;
        // Polls up to 100 times, each a connect of at most 200 ms and a 50 ms pause, until nginx
        // accepts a connection. It stops early if the process is no longer running.
        for (int i = 0; i < 100 && m_nginx.state() == QProcess::Running; ++i) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, m_port);
            if (s.waitForConnected(200)) return true;
            QThread::msleep(50);
        }
        return false;
    }
    ~Setup()
    {
        // Runs before the members are destroyed, so nginx is stopped before QTemporaryDir removes
        // the folder it serves from.
        m_nginx.kill();
        m_nginx.waitForFinished(10000);
    }
    QString install() const { return m_dir.path() + "/prog"; }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_port); }

  private:
    QTemporaryDir m_dir;
    quint16 m_port = 0;
    QProcess m_nginx;
};

Setup* setup()
{
    // Static, so nginx starts once for every benchmark and argument. tried ensures a failed start
    // is not retried; later calls keep returning null.
    static std::unique_ptr<Setup> s;
    static bool tried = false;
    if (!tried) {
        tried = true;
        s = std::make_unique<Setup>();
        if (!s->start()) s.reset();
    }
    return s.get();
}

// Returns on finished or after 120 s, whichever comes first. After a timeout the reply may still
// be unfinished, and the caller's size check catches that.
void wait(QNetworkReply* sender)
{
    QEventLoop loop;
    QObject::connect(sender, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
}

// The version file is fetched once, before timing starts. Only the downloads are timed, and
// state.range(0) sets the pieces in flight (1, 2 or 8).
void BM_UpdatePieces2048(benchmark::State& state)
{
    Setup* s = setup();
    if (!s) return state.SkipWithError("nginx could not be started");
    TUrlInfo url;
    url.Url = s->base();
    url.FilePath = "srv";
    TUpdateRun run(s->install(), url);
    run.setProgramFolder(s->install());
    run.setKeepVersionFile(false);
    run.setPiecesInFlight(int(state.range(0)));
    QEventLoop loop;
    QObject::connect(&run, &TUpdateRun::versionReady, &loop, &QEventLoop::quit);
    QObject::connect(&run, &TUpdateRun::versionFailed, &loop, &QEventLoop::quit);
    // Queued with a zero delay, so fetchVersion runs only once loop.exec is running. A signal
    // emitted at once then still ends the loop instead of being lost.
    QTimer::singleShot(0, &run, [&] { run.fetchVersion(); });
    loop.exec();
    if (run.failure() != UpdateFailure::None) return state.SkipWithError(qPrintable(run.errorText()));
    for (auto _ : state) {
        // Each timed iteration starts with the file absent from the install folder.
        QFile::remove(s->install() + "/big.bin");
        QEventLoop done;
        // The connection belongs to this iteration's loop and goes away when done is destroyed, so
        // loops from earlier iterations receive no quit.
        QObject::connect(&run, &TUpdateRun::finished, &done, &QEventLoop::quit);
        QTimer::singleShot(0, &run, [&] { run.download(); });
        done.exec();
        // The version file lists exactly one file, so anything other than one installed entry
        // means the download failed.
        if (run.installedEntries().size() != 1) return state.SkipWithError(qPrintable(run.errorText()));
    }
    state.SetBytesProcessed(state.iterations() * FileSize);
}

void BM_PlainGetFloor(benchmark::State& state)
{
    Setup* s = setup();
    if (!s) return state.SkipWithError("nginx could not be started");
    QNetworkAccessManager nam;
    // Requests go straight to the loopback, with no system proxy in between.
    nam.setProxy(QNetworkProxy::NoProxy);
    for (auto _ : state) {
        QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(s->base() + "srv/big.bin")));
        // Waits only if the reply has not already finished, so a finished signal that came early
        // cannot block the loop.
        if (!reply->isFinished()) wait(reply);
        const QByteArray body = reply->readAll();
        // The reply is freed the next time an event loop runs, at the latest in the next
        // iteration's wait.
        reply->deleteLater();
        if (body.size() != FileSize) return state.SkipWithError("short plain GET");
        benchmark::DoNotOptimize(body.constData());
    }
    state.SetBytesProcessed(state.iterations() * FileSize);
}

// The floor is registered first. The update runs exactly 3 iterations for each pieces-in-flight
// argument.
BENCHMARK(BM_PlainGetFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UpdatePieces2048)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->Arg(1)
    ->Arg(2)
    ->Arg(8);

} // namespace

int main(int argc, char** argv)
{
    // Created before any benchmark runs, because the event loops, QProcess and network classes
    // need a core application.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
