// The online update end to end: a real nginx on the loopback serves a signed
// version file and the files; some cases go through a real tinyproxy with basic
// authentication. Both servers run with configurations of their own in a
// temporary folder, on free ports, and are stopped by their process.
#include "support/CliRun.h"
#include "support/TestSupport.h"
#include "support/UpdateServers.h"

#include "sizing/core/IniFile.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/core/SystemSettings.h"
#include "sizing/update/UpdateRun.h"
#include "sizing/update/UpdateScript.h"
#include "sizing/update/UpdateSignature.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>
#include <sodium.h>

using namespace sizing;
using namespace testsupport;

namespace {

// Holds one QCoreApplication for the whole test program, made before the first test and destroyed
// after the last. The network code and the event loops the tests run need it. argc and argv are
// static because QCoreApplication keeps referring to them for its whole life.
class CoreApp : public ::testing::Environment {
  public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "test_UpdateRun";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

  private:
    std::unique_ptr<QCoreApplication> m_app;
};
// Registering at static initialisation makes it run before any test; gtest owns the environment
// from then on.
const auto* const env = ::testing::AddGlobalTestEnvironment(new CoreApp);

// Milliseconds allowed for each step before a wait gives up.
constexpr int Timeout = 60000;

// How publish signs the version file. Good signs the exact text. Missing leaves no signature file.
// OtherBytes signs the text plus an extra line, so the signature no longer matches. Garbage writes
// text that is not base64.
enum class Signing { Good, Missing, OtherBytes, Garbage };

// Each test gets a fresh temporary folder with an install under "prog", its own nginx, and a new
// key pair. The public half is installed as the trusted key. The install starts at database and
// settings version 1.0, and its settings point at the server with the file path "srv".
class UpdateRunTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Without nginx there is no server, so the test is skipped instead of failing.
        if (binary("nginx").isEmpty()) GTEST_SKIP() << "nginx is not installed";
        ASSERT_GE(sodium_init(), 0);
        crypto_sign_keypair(m_pk, m_sk);
        ASSERT_TRUE(m_tmp.isValid());
        m_install = m_tmp.filePath("prog");
        m_nginx = std::make_unique<Nginx>(m_tmp.filePath("nginx"));
        ASSERT_TRUE(m_nginx->start()) << "nginx did not start";

        makeDatabase(m_install + "/data/KRVData.db", "1.0");
        writeFile(m_install, "System.ini",
                  "[System]\r\nDefaultLanguage=German\r\nIniFileVersion=1.0\r\n[HTTPURL]\r\nUrl=" +
                      m_nginx->url().toUtf8() + "\r\nFilePath=srv\r\n");
        // Stored as base64 text, the form ReadTrustedKey reads.
        writeFile(m_install, TrustedKeyName,
                  QByteArray(reinterpret_cast<const char*>(m_pk), crypto_sign_PUBLICKEYBYTES).toBase64());
    }

    // The folder under the server root that matches FilePath=srv in the installed settings.
    QString serverDir() const { return m_nginx->root() + "/srv"; }

    // Writes the version text and every offered file, turning backslashes into slashes. Paths
    // containing ".." are not written, so nothing lands outside the server root. Any old signature
    // is removed first, so Missing really leaves none.
    void publish(const Publication& p, Signing signing = Signing::Good)
    {
        const QByteArray text = p.versionText();
        writeFile(serverDir(), VersionFileName, text);
        for (const Offer& o : p.files)
            if (!o.path.contains("..")) writeFile(serverDir(), QString(o.path).replace('\\', '/'), o.data);
        if (!p.db.isEmpty()) writeFile(serverDir(), "data/KRVData.db", p.db);
        if (!p.ini.isEmpty()) writeFile(serverDir(), "System.ini", p.ini);
        QFile::remove(serverDir() + "/" + VersionSignatureName);
        if (signing == Signing::Missing) return;
        // Signing text other than what is served makes the signature fail against the served
        // bytes.
        QByteArray signed_ = signing == Signing::OtherBytes ? text + "FileCount=9\r\n" : text;
        unsigned char sig[crypto_sign_BYTES];
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(signed_.constData()),
                             quint64(signed_.size()), m_sk);
        QByteArray sigText = QByteArray(reinterpret_cast<const char*>(sig), crypto_sign_BYTES).toBase64();
        if (signing == Signing::Garbage) sigText = "not a signature";
        writeFile(serverDir(), VersionSignatureName, sigText + "\n");
    }

    // Re-read each time, so it reflects anything a test wrote into the installed settings.
    TUrlInfo url() const { return ReadUrlInfo(m_install + "/System.ini"); }

    // Here the install and program folders are the same, so program-file handling happens inside
    // the install.
    std::unique_ptr<TUpdateRun> makeRun(const TUrlInfo& info)
    {
        auto run = std::make_unique<TUpdateRun>(m_install, info);
        run->setProgramFolder(m_install);
        return run;
    }

    // Runs the loop until the run reports the end of the step it is in.
    static bool waitFor(TUpdateRun& run, bool fetch)
    {
        QEventLoop loop;
        bool done = false;
        auto quit = [&] {
            done = true;
            loop.quit();
        };
        if (fetch) {
            QObject::connect(&run, &TUpdateRun::versionReady, &loop, quit);
            QObject::connect(&run, &TUpdateRun::versionFailed, &loop, quit);
            run.fetchVersion();
        }
        else {
            QObject::connect(&run, &TUpdateRun::finished, &loop, quit);
            run.download();
        }
        if (!done) {
            QTimer::singleShot(Timeout, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return done;
    }
    static bool fetch(TUpdateRun& run) { return waitFor(run, true); }
    static bool download(TUpdateRun& run) { return waitFor(run, false); }

    // Maps the indices of installed entries to their relative paths, in install order.
    QStringList installedPaths(const TUpdateRun& run) const
    {
        QStringList out;
        for (int i : run.installedEntries())
            out << run.files()[i].relativePath();
        return out;
    }

    // The key pair of this test: the public half is installed, the secret half signs what publish
    // serves.
    unsigned char m_pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char m_sk[crypto_sign_SECRETKEYBYTES];
    QTemporaryDir m_tmp;
    QString m_install;
    std::unique_ptr<Nginx> m_nginx;
};

// Database 2.0, settings file 2.0 and three listed files make five entries to install, all newer
// than the 1.0 install. The hooks must see the old database before it is replaced and the new one
// after. Kept settings keep their installed values; everything else comes from the server.
TEST_F(UpdateRunTest, FullUpdateInstallsEveryNewerFileAndThenAllIsCurrent)
{
    const QString serverDb = m_tmp.filePath("server.db");
    makeDatabase(serverDb, "2.0");
    Publication p;
    p.dbVersion = "2.0";
    p.db = readAll(serverDb);
    p.iniVersion = "2.0";
    p.ini = "[System]\r\nDefaultLanguage=English\r\nIniFileVersion=2.0\r\nNewKey=1\r\n";
    p.keep = {"System;DefaultLanguage", "HTTPURL;Url", "HTTPURL;FilePath"};
    p.files = {{"Language\\English.xml", randomBytes(3000), {}},
               {"img\\new\\deeper\\pic.bmp", randomBytes(100), {}},
               {ProgramFileName, randomBytes(7000), {}}};
    publish(p);
    writeFile(m_install, "Language/English.xml", "old");
    // An older stamp on the installed settings, to check after the update that it survived.
    ASSERT_TRUE(RestoreSettingsFileTime(m_install + "/System.ini", "2021-03-04 05:06"));

    auto run = makeRun(url());
    QStringList hooks;
    const QString db = m_install + "/data/KRVData.db";
    run->setDatabaseHooks([&] { hooks << (readAll(db) == p.db ? "before:new" : "before:old"); },
                          [&] { hooks << (readAll(db) == p.db ? "after:new" : "after:old"); });
    ASSERT_TRUE(fetch(*run));
    ASSERT_EQ(run->failure(), UpdateFailure::None) << run->errorText().toStdString();
    EXPECT_TRUE(run->anythingNewer());
    ASSERT_EQ(run->files().size(), 5);
    EXPECT_EQ(run->installedVersions().Database, "1.0");
    EXPECT_EQ(run->installedVersions().IniFile, "1.0");
    // The fetched version file is already stored locally before any download.
    EXPECT_TRUE(QFile::exists(m_install + "/" + LocalVersionFileName));

    int lastDone = -1, total = -1;
    QObject::connect(run.get(), &TUpdateRun::filesProgress, [&](int d, int t) {
        lastDone = d;
        total = t;
    });
    ASSERT_TRUE(download(*run));
    ASSERT_EQ(run->failure(), UpdateFailure::None) << run->errorText().toStdString();
    // Progress ends at five of five entries.
    EXPECT_EQ(lastDone, 5);
    EXPECT_EQ(total, 5);
    EXPECT_EQ(installedPaths(*run), (QStringList{"data/KRVData.db", "System.ini", "Language/English.xml",
                                                 "img/new/deeper/pic.bmp", "VOXA"}));
    // The before hook saw the old database and the after hook the new one.
    EXPECT_EQ(hooks, (QStringList{"before:old", "after:new"}));
    EXPECT_EQ(readAll(m_install + "/data/KRVData.db"), p.db);
    EXPECT_EQ(readAll(m_install + "/Language/English.xml"), p.files[0].data);
    EXPECT_EQ(readAll(m_install + "/img/new/deeper/pic.bmp"), p.files[1].data);
    // FileDate is the date the publication lists, and it is applied to the installed file.
    EXPECT_EQ(LocalFileDate(m_install + "/Language/English.xml"), FileDate);

    // The program file waits beside the running one, with the script that swaps them.
    EXPECT_FALSE(QFile::exists(m_install + "/VOXA"));
    EXPECT_EQ(readAll(m_install + "/" + ProgramBackupName), p.files[2].data);
    EXPECT_TRUE(run->ProgramUpdated());
    EXPECT_TRUE(QFileInfo(m_install + "/" + UpdateScriptName).isExecutable());

    // The new settings file, with the installed values of the kept settings.
    const IniFile ini(m_install + "/System.ini", QLocale::c());
    // DefaultLanguage is on the keep list, so the installed German wins over the server's English;
    // NewKey is not kept and arrives from the server.
    EXPECT_EQ(ini.ReadString("System", "DefaultLanguage", ""), "German");
    EXPECT_EQ(ini.ReadString("System", "NewKey", ""), "1");
    EXPECT_EQ(ini.ReadString("System", "IniFileVersion", ""), "2.0");
    EXPECT_EQ(ini.ReadString("HTTPURL", "Url", ""), m_nginx->url());
    EXPECT_EQ(ini.ReadString("HTTPURL", "FilePath", ""), "srv");
    // Listed without a date, it keeps the time stamps the installed file had.
    EXPECT_EQ(LocalFileDate(m_install + "/System.ini"), "2021-03-04 05:06");

    // Run again: everything is current (the program file only after the script ran).
    QFile::rename(m_install + "/" + ProgramBackupName, m_install + "/VOXA");
    RestoreSettingsFileTime(m_install + "/VOXA", FileDate);
    auto again = makeRun(url());
    ASSERT_TRUE(fetch(*again));
    ASSERT_EQ(again->failure(), UpdateFailure::None) << again->errorText().toStdString();
    EXPECT_FALSE(again->anythingNewer());
    ASSERT_TRUE(download(*again));
    EXPECT_EQ(again->failure(), UpdateFailure::None);
    EXPECT_TRUE(again->installedEntries().isEmpty());
    EXPECT_EQ(again->filesToDownload(), 0);
}

// Each file gets a HEAD, then GETs of 2048-byte pieces whose logged range ends at start+2048 or at
// the file length. For 5000 bytes that is 0-2048, 2048-4096 and 4096-5000. For 40000 bytes it is
// 20 pieces, the last 38912-40000, plus the HEAD.
TEST_F(UpdateRunTest, PiecesAre2048BytesAndTheLastIsCutAtTheLength)
{
    // One piece in flight asks in the order of the file; more ask for the same pieces.
    for (const int inFlight : {1, 8}) {
        Publication p;
        const QString n = QString::number(inFlight);
        p.files = {{"a2048-" + n, randomBytes(2048), {}},
                   {"b5000-" + n, randomBytes(5000), {}},
                   {"c10-" + n, randomBytes(10), {}},
                   {"d40000-" + n, randomBytes(40000), {}}};
        publish(p);
        auto run = makeRun(url());
        run->setPiecesInFlight(inFlight);
        ASSERT_TRUE(fetch(*run));
        ASSERT_TRUE(download(*run));
        EXPECT_EQ(run->failure(), UpdateFailure::None) << run->errorText().toStdString();
        EXPECT_EQ(run->installedEntries().size(), 4);

        // With several pieces in flight the log order varies, so the GETs after the HEAD are
        // sorted by the range start taken from the quoted field.
        auto requests = [&](const QString& name) {
            QStringList r = m_nginx->requests("/" + name + "-" + n);
            if (inFlight > 1)
                std::sort(r.begin() + 1, r.end(), [](const QString& a, const QString& b) {
                    return a.section('"', 1, 1).section('=', 1).section('-', 0, 0).toInt() <
                           b.section('"', 1, 1).section('=', 1).section('-', 0, 0).toInt();
                });
            return r;
        };
        const QString srv = "/srv/";
        EXPECT_EQ(requests("a2048"), (QStringList{"HEAD " + srv + "a2048-" + n + " \"-\" 200",
                                                  "GET " + srv + "a2048-" + n + " \"bytes=0-2048\" 206"}));
        EXPECT_EQ(requests("b5000"), (QStringList{"HEAD " + srv + "b5000-" + n + " \"-\" 200",
                                                  "GET " + srv + "b5000-" + n + " \"bytes=0-2048\" 206",
                                                  "GET " + srv + "b5000-" + n + " \"bytes=2048-4096\" 206",
                                                  "GET " + srv + "b5000-" + n + " \"bytes=4096-5000\" 206"}));
        EXPECT_EQ(requests("c10").value(1), "GET " + srv + "c10-" + n + " \"bytes=0-10\" 206");
        const QStringList d = requests("d40000");
        // One HEAD plus the 20 pieces of 40000 bytes.
        ASSERT_EQ(d.size(), 1 + 20);
        EXPECT_EQ(d.last(), "GET " + srv + "d40000-" + n + " \"bytes=38912-40000\" 206");
        for (int i = 0; i < p.files.size(); ++i)
            EXPECT_EQ(readAll(m_install + "/" + p.files[i].path), p.files[i].data)
                << p.files[i].path.toStdString();
    }
}

// Refused entries are skipped and the rest still install. Paths that leave the folder, or that
// lack a usable hash, are refused without any request. A file whose served bytes fail its hash is
// refused after download, and its installed copy stays. The size check happens at the HEAD, which
// is the only request for sized.bin.
TEST_F(UpdateRunTest, RefusedFilesAreNotInstalledAndTheOthersAre)
{
    Publication p;
    p.files = {{"tampered.bin", randomBytes(3000), {}},
               {"..\\outside.bin", "evil", {}},
               {"sub\\..\\..\\outside2.bin", "evil", {}},
               {"good.bin", randomBytes(100), {}},
               {"nohash.bin", "x", "none"},
               {"nolen\\sized.bin", "abc", {}}};
    publish(p);
    writeFile(m_install, "nolen/sized.bin", "installed");
    // The server's copy differs from what the list promises.
    writeFile(serverDir(), "tampered.bin", randomBytes(3000));
    writeFile(m_install, "tampered.bin", "installed");
    auto run = makeRun(url());
    ASSERT_TRUE(fetch(*run));
    ASSERT_TRUE(download(*run));
    // The run reports a download failure even though good.bin was installed.
    EXPECT_EQ(run->failure(), UpdateFailure::Download);
    EXPECT_EQ(installedPaths(*run), QStringList{"good.bin"});
    QHash<QString, QString> reasons;
    for (const auto& r : run->refusedEntries())
        reasons[run->files()[r.entry].relativePath()] = r.reason;
    EXPECT_TRUE(reasons.value("tampered.bin").contains("SHA-256"))
        << reasons.value("tampered.bin").toStdString();
    EXPECT_TRUE(reasons.value("..\\outside.bin").contains("leaves the install folder"));
    EXPECT_TRUE(reasons.value("sub\\..\\..\\outside2.bin").contains("leaves the install folder"));
    EXPECT_TRUE(reasons.value("nohash.bin").contains("SHA-256"));
    EXPECT_TRUE(reasons.value("nolen/sized.bin").contains("Content-Length"));
    EXPECT_EQ(readAll(m_install + "/nolen/sized.bin"), "installed");
    EXPECT_EQ(m_nginx->requests("sized.bin"), QStringList{"HEAD /srv/nolen/sized.bin \"-\" 200"});
    EXPECT_EQ(readAll(m_install + "/tampered.bin"), "installed");
    EXPECT_FALSE(QFile::exists(m_tmp.filePath("outside.bin")));
    EXPECT_FALSE(QFile::exists(m_tmp.filePath("outside2.bin")));
    // No request was made for a refused path.
    EXPECT_TRUE(m_nginx->requests("outside.bin").isEmpty());
    EXPECT_TRUE(m_nginx->requests("nohash.bin").isEmpty());
    // Nothing but installed files is left in the install folder (no temporary file).
    EXPECT_EQ(QDir(m_install).entryList({"*.bin*"}, QDir::Files | QDir::Hidden),
              (QStringList{"good.bin", "tampered.bin"}));
}

// One parameter row: the test name, how the file is signed, whether the trusted key is removed,
// and text the error must contain.
struct SignatureCase {
    const char* name;
    Signing signing;
    bool removeKey;
    const char* reason;
};

class UpdateSignatureTest : public UpdateRunTest, public ::testing::WithParamInterface<SignatureCase> {};

// Any signature problem stops the run after the version fetch. versionFailed is emitted, the
// failure is Signature, a proxy retry is not offered and no entries are listed. A later download
// requests nothing and leaves the database and folder as they were.
TEST_P(UpdateSignatureTest, NothingIsInstalledWithoutAValidSignature)
{
    Publication p;
    p.dbVersion = "9.9";
    p.db = "server db";
    p.files = {{"file.bin", randomBytes(100), {}}};
    publish(p, GetParam().signing);
    if (GetParam().removeKey) QFile::remove(m_install + "/" + TrustedKeyName);
    const QByteArray db = readAll(m_install + "/data/KRVData.db");

    auto run = makeRun(url());
    bool failed = false;
    QObject::connect(run.get(), &TUpdateRun::versionFailed, [&] { failed = true; });
    ASSERT_TRUE(fetch(*run));
    EXPECT_TRUE(failed);
    EXPECT_EQ(run->failure(), UpdateFailure::Signature);
    EXPECT_FALSE(CanRetryWithProxy(run->failure()));
    EXPECT_TRUE(run->errorText().contains(GetParam().reason)) << run->errorText().toStdString();
    EXPECT_TRUE(run->files().isEmpty());
    // download() without a checked version file installs nothing either.
    ASSERT_TRUE(download(*run));
    EXPECT_NE(run->failure(), UpdateFailure::None);
    EXPECT_FALSE(QFile::exists(m_install + "/file.bin"));
    EXPECT_FALSE(QFile::exists(m_install + "/" + LocalVersionFileName));
    EXPECT_EQ(readAll(m_install + "/data/KRVData.db"), db);
    EXPECT_TRUE(m_nginx->requests("file.bin").isEmpty());
}

// The names come from each row's name field, so every case shows under its own name.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateSignatureTest,
    ::testing::Values(SignatureCase{"missing", Signing::Missing, false, "could not be fetched"},
                      SignatureCase{"otherBytes", Signing::OtherBytes, false, "does not match"},
                      SignatureCase{"garbage", Signing::Garbage, false, "not base64"},
                      SignatureCase{"noTrustedKey", Signing::Good, true, "missing"}),
    [](const auto& info) { return std::string(info.param.name); });

// The server stops once three pieces of the 400000-byte file have arrived. The run then fails,
// names the file, keeps the installed copy with its old stamp, never reaches after.bin and leaves
// no partial file.
TEST_F(UpdateRunTest, ServerStoppedMidFileLeavesTheInstalledFileAsItWas)
{
    Publication p;
    p.files = {{"big.bin", randomBytes(400000), {}}, {"after.bin", randomBytes(10), {}}};
    publish(p);
    writeFile(m_install, "big.bin", "the installed copy");
    RestoreSettingsFileTime(m_install + "/big.bin", "2020-05-06 07:08");
    auto run = makeRun(url());
    ASSERT_TRUE(fetch(*run));
    QObject::connect(run.get(), &TUpdateRun::bytesProgress, [&](qint64 received, qint64) {
        if (received >= 3 * 2048) m_nginx->stop();
    });
    ASSERT_TRUE(download(*run));
    EXPECT_EQ(run->failure(), UpdateFailure::Download);
    EXPECT_TRUE(run->errorText().contains("big.bin")) << run->errorText().toStdString();
    EXPECT_EQ(readAll(m_install + "/big.bin"), "the installed copy");
    EXPECT_EQ(LocalFileDate(m_install + "/big.bin"), "2020-05-06 07:08");
    EXPECT_FALSE(QFile::exists(m_install + "/after.bin"));
    EXPECT_EQ(QDir(m_install).entryList({"big.bin*"}, QDir::Files | QDir::Hidden), QStringList{"big.bin"});
}

// The cancel comes from inside a progress callback after two pieces. No progress may follow it,
// the run is idle at once, and the installed copy stays.
TEST_F(UpdateRunTest, CancelMidFileStopsAtOnceAndLeavesTheInstalledFile)
{
    Publication p;
    p.files = {{"big.bin", randomBytes(400000), {}}, {"after.bin", randomBytes(10), {}}};
    publish(p);
    writeFile(m_install, "big.bin", "the installed copy");
    auto run = makeRun(url());
    ASSERT_TRUE(fetch(*run));
    int progressAfterCancel = 0;
    bool cancelled = false;
    QObject::connect(run.get(), &TUpdateRun::bytesProgress, [&](qint64 received, qint64) {
        if (cancelled) ++progressAfterCancel;
        if (received >= 2 * 2048 && !cancelled) {
            cancelled = true;
            run->cancel();
        }
    });
    ASSERT_TRUE(download(*run));
    EXPECT_EQ(run->failure(), UpdateFailure::Cancelled);
    EXPECT_EQ(progressAfterCancel, 0);
    EXPECT_FALSE(run->isBusy());
    EXPECT_EQ(readAll(m_install + "/big.bin"), "the installed copy");
    EXPECT_FALSE(QFile::exists(m_install + "/after.bin"));
    // No piece was asked for after the cancel: at most those in flight with the
    // two that had arrived (of 196).
    EXPECT_LE(m_nginx->requests("big.bin").size(), 1 + 2 + 8);
}

// Cancelling from the fileInstalled signal must end the run exactly once, keep the first file and
// never request the second.
TEST_F(UpdateRunTest, CancelBetweenFilesEndsTheRunOnce)
{
    Publication p;
    p.files = {{"first.bin", randomBytes(3000), {}}, {"second.bin", randomBytes(10), {}}};
    publish(p);
    auto run = makeRun(url());
    ASSERT_TRUE(fetch(*run));
    int ends = 0;
    QObject::connect(run.get(), &TUpdateRun::finished, [&] { ++ends; });
    QObject::connect(run.get(), &TUpdateRun::fileInstalled, [&] { run->cancel(); });
    ASSERT_TRUE(download(*run));
    // Lets any queued second end signal arrive before counting.
    QCoreApplication::processEvents();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(run->failure(), UpdateFailure::Cancelled);
    EXPECT_EQ(readAll(m_install + "/first.bin"), p.files[0].data);
    EXPECT_FALSE(QFile::exists(m_install + "/second.bin"));
    EXPECT_TRUE(m_nginx->requests("second.bin").isEmpty());
}

// The missing folder is caught before the version file is requested, so the server log stays
// empty.
TEST_F(UpdateRunTest, AnInstallFolderThatCannotBeWrittenFailsBeforeAnyRequest)
{
    publish(Publication());
    TUpdateRun run(m_tmp.filePath("no-such-folder"), url());
    run.setProgramFolder(m_install);
    ASSERT_TRUE(fetch(run));
    EXPECT_EQ(run.failure(), UpdateFailure::NotWritable);
    EXPECT_TRUE(m_nginx->requests(VersionFileName).isEmpty());
}

// A package marker in the install folder refuses the update before any request. No proxy retry is
// offered and nothing is written. The command line refuses check and apply the same way.
TEST_F(UpdateRunTest, APackageInstallationIsRefusedBeforeAnyRequest)
{
    publish(Publication());
    const QByteArray marker = "voxa\n";
    QFile f(QDir(m_install).filePath(PackageMarkerName));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(marker) == marker.size());
    f.close();
    TUpdateRun run(m_install, url());
    run.setProgramFolder(m_install);
    ASSERT_TRUE(fetch(run));
    EXPECT_EQ(run.failure(), UpdateFailure::Package);
    EXPECT_TRUE(run.errorText().contains("package manager")) << run.errorText().toStdString();
    EXPECT_FALSE(CanRetryWithProxy(run.failure()));
    EXPECT_TRUE(m_nginx->requests(VersionFileName).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QDir(m_install).filePath(LocalVersionFileName)));

    // The command line says the same, for check and apply.
    ASSERT_TRUE(QFileInfo(testsupport::programDir() + "/korimo-size").isExecutable())
        << "korimo-size is not built";
    for (const char* mode : {"check", "apply"}) {
        SCOPED_TRACE(mode);
        auto cli = testsupport::runCli({"--home", m_install, "update", mode});
        EXPECT_NE(cli.exitCode, 0) << cli.out.toStdString();
        EXPECT_EQ(cli.json["failure"].toString(), "package") << cli.out.toStdString();
    }
    EXPECT_TRUE(m_nginx->requests(VersionFileName).isEmpty());
}

// An empty, non-numeric or too large port is refused as BadProxy before any request, with a
// message about the port. The retry with the proxy switched off then succeeds.
TEST_F(UpdateRunTest, UnusableProxySettingsAreRefusedAndCanBeRetried)
{
    publish(Publication());
    for (const QString& port : {QString(), QStringLiteral("abc"), QStringLiteral("70000")}) {
        TUrlInfo info = url();
        info.UseProxy = true;
        info.ProxyAddress = "127.0.0.1";
        info.ProxyPort = port;
        auto run = makeRun(info);
        ASSERT_TRUE(fetch(*run));
        EXPECT_EQ(run->failure(), UpdateFailure::BadProxy) << port.toStdString();
        EXPECT_TRUE(CanRetryWithProxy(run->failure()));
        EXPECT_TRUE(run->errorText().contains("port")) << run->errorText().toStdString();
        // The wizard's retry with settings that work.
        info.UseProxy = false;
        run->retry(info);
        QEventLoop loop;
        QObject::connect(run.get(), &TUpdateRun::versionReady, &loop, &QEventLoop::quit);
        QObject::connect(run.get(), &TUpdateRun::versionFailed, &loop, &QEventLoop::quit);
        QTimer::singleShot(Timeout, &loop, &QEventLoop::quit);
        // Only waits if the retry is still running; one that already ended would leave the loop
        // waiting until the timeout.
        if (run->isBusy()) loop.exec();
        EXPECT_EQ(run->failure(), UpdateFailure::None) << run->errorText().toStdString();
    }
}

// Nothing was published, so the version file is absent. This counts as a fetch failure that may be
// retried through a proxy.
TEST_F(UpdateRunTest, VersionFileMissingOnTheServerIsAFetchFailureToRetry)
{
    auto run = makeRun(url());
    ASSERT_TRUE(fetch(*run));
    EXPECT_EQ(run->failure(), UpdateFailure::VersionFetch);
    EXPECT_TRUE(CanRetryWithProxy(run->failure()));
}

// Adds a tinyproxy that requires alice with password s3cret.
class UpdateProxyTest : public UpdateRunTest {
  protected:
    void SetUp() override
    {
        UpdateRunTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from it, so this has to stop here
        // too.
        if (IsSkipped() || HasFatalFailure()) return;
        if (binary("tinyproxy").isEmpty()) GTEST_SKIP() << "tinyproxy is not installed";
        m_proxy = std::make_unique<Tinyproxy>(m_tmp.filePath("proxy"), "alice", "s3cret");
        ASSERT_TRUE(m_proxy->start()) << "tinyproxy did not start";
    }
    // Settings that send the run through the test proxy with the given login choice and
    // credentials.
    TUrlInfo viaProxy(bool login, const QString& user, const QString& password) const
    {
        TUrlInfo info = url();
        info.UseProxy = true;
        info.ProxyAddress = "127.0.0.1";
        info.ProxyPort = QString::number(m_proxy->port());
        info.UserLogin = login;
        info.UserName = user;
        info.setPassword(password);
        return info;
    }
    std::unique_ptr<Tinyproxy> m_proxy;
};

// A wrong password, or no login at all, fails as Proxy before nginx sees the version request. A
// retry with good credentials then fetches and downloads through the proxy.
TEST_F(UpdateProxyTest, WrongOrMissingCredentialsAreAProxyFailureAndRetryWithGoodOnesWorks)
{
    Publication p;
    p.files = {{"through.bin", randomBytes(5000), {}}};
    publish(p);
    for (const auto& [login, password] :
         {std::pair{true, QStringLiteral("wrong")}, std::pair{false, QString()}}) {
        // The server's request count before the run, to prove the refused attempt never reached
        // it.
        const qsizetype served = m_nginx->requests(VersionFileName).size();
        auto run = makeRun(viaProxy(login, "alice", password));
        ASSERT_TRUE(fetch(*run));
        EXPECT_EQ(run->failure(), UpdateFailure::Proxy) << run->errorText().toStdString();
        EXPECT_TRUE(CanRetryWithProxy(run->failure()));
        EXPECT_EQ(m_nginx->requests(VersionFileName).size(), served);

        run->retry(viaProxy(true, "alice", "s3cret"));
        QEventLoop loop;
        QObject::connect(run.get(), &TUpdateRun::versionReady, &loop, &QEventLoop::quit);
        QObject::connect(run.get(), &TUpdateRun::versionFailed, &loop, &QEventLoop::quit);
        QTimer::singleShot(Timeout, &loop, &QEventLoop::quit);
        if (run->isBusy()) loop.exec();
        ASSERT_EQ(run->failure(), UpdateFailure::None) << run->errorText().toStdString();
        ASSERT_TRUE(download(*run));
        EXPECT_EQ(installedPaths(*run), QStringList{"through.bin"});
        EXPECT_EQ(readAll(m_install + "/through.bin"), p.files[0].data);
        // Removed, so the second pass has the file to download again.
        QFile::remove(m_install + "/through.bin");
    }
    EXPECT_TRUE(m_proxy->log().contains("through.bin"));
}

// korimo-size update check|apply on the same server.
TEST_F(UpdateProxyTest, CommandLineChecksAndAppliesWithThePasswordFromTheEnvironment)
{
    const QString cli = testsupport::programDir() + "/korimo-size";
    ASSERT_TRUE(QFileInfo(cli).isExecutable()) << "korimo-size is not built";
    Publication p;
    p.files = {{"cli\\one.bin", randomBytes(3000), {}}, {"two.bin", randomBytes(10), {}}};
    publish(p);
    // The served two.bin no longer matches its listed hash, so apply must refuse it.
    writeFile(serverDir(), "two.bin", "tampered");
    ASSERT_TRUE(WriteUrlInfo(m_install + "/System.ini", viaProxy(true, "alice", "")));

    // check: the list, nothing written.
    qputenv("KORIMO_PROXY_PASSWORD", "s3cret");
    auto check = testsupport::runCli({"--home", m_install, "update", "check"});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    const QJsonArray files = check.json["files"].toArray();
    // Two fixed entries plus the two listed files; index 2 is the first listed, cli/one.bin.
    ASSERT_EQ(files.size(), 4);
    EXPECT_EQ(files[2].toObject()["folder"].toString(), "cli");
    EXPECT_EQ(files[2].toObject()["name"].toString(), "one.bin");
    EXPECT_EQ(files[2].toObject()["date"].toString(), FileDate);
    EXPECT_FALSE(files[2].toObject()["current"].toBool());
    EXPECT_FALSE(check.json["current"].toBool());
    // check reports but writes nothing: no local version file and no new folder.
    EXPECT_FALSE(QFile::exists(m_install + "/" + LocalVersionFileName));
    EXPECT_FALSE(QFile::exists(m_install + "/cli"));

    // apply: one installed, the tampered one refused, exit non-zero.
    auto apply = testsupport::runCli({"--home", m_install, "update", "apply"});
    EXPECT_NE(apply.exitCode, 0) << apply.out.toStdString();
    const QJsonArray installed = apply.json["installed"].toArray();
    EXPECT_TRUE(installed.contains(QJsonValue("cli/one.bin"))) << apply.out.toStdString();
    bool twoRefused = false;
    for (const QJsonValue& r : apply.json["refused"].toArray())
        twoRefused = twoRefused || (r.toObject()["file"].toString() == "two.bin" &&
                                    r.toObject()["reason"].toString().contains("SHA-256"));
    EXPECT_TRUE(twoRefused) << apply.out.toStdString();
    EXPECT_EQ(readAll(m_install + "/cli/one.bin"), p.files[0].data);

    // Without the password the proxy refuses: an error the caller can retry.
    qunsetenv("KORIMO_PROXY_PASSWORD");
    auto refused = testsupport::runCli({"--home", m_install, "update", "check"});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_EQ(refused.json["failure"].toString(), "proxy") << refused.out.toStdString();
    EXPECT_TRUE(refused.json["retryWithProxy"].toBool());

    // A bad signature: an error and nothing installed.
    qputenv("KORIMO_PROXY_PASSWORD", "s3cret");
    QFile::remove(m_install + "/cli/one.bin");
    // The version file is now signed over other bytes, so apply must stop before installing
    // anything.
    publish(p, Signing::OtherBytes);
    auto bad = testsupport::runCli({"--home", m_install, "update", "apply"});
    qunsetenv("KORIMO_PROXY_PASSWORD");
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_TRUE(bad.json["error"].toString().contains("signature")) << bad.out.toStdString();
    EXPECT_FALSE(bad.json.contains("installed"));
    EXPECT_FALSE(QFile::exists(m_install + "/cli/one.bin"));
}

// The publishing tool's output is what the program accepts.
TEST_F(UpdateRunTest, PublishedFolderUpdatesAnotherInstallToTheSameFiles)
{
    const QString tool = testsupport::sourceDir() + "/tools/update/korimo_update.py";
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty()) GTEST_SKIP() << "python3 is not installed";
    const QString keyDir = m_tmp.filePath("keys");
    QDir().mkpath(keyDir);
    ASSERT_EQ(QProcess::execute(python, {tool, "keygen", "--private", keyDir + "/k.key", "--public",
                                         m_install + "/" + TrustedKeyName}),
              0);
    EXPECT_EQ(QFileInfo(keyDir + "/k.key").permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);

    // The release: a program folder of its own.
    const QString release = m_tmp.filePath("release");
    makeDatabase(release + "/data/KRVData.db", "3.0");
    writeFile(release, "System.ini", "[System]\r\nIniFileVersion=3.0\r\nDefaultLanguage=English\r\n");
    writeFile(release, "Language/English.xml", randomBytes(4100));
    writeFile(release, "VOXA", randomBytes(9000));
    writeFile(release, "TmpVersion.ini", "left over");
    ASSERT_EQ(QProcess::execute(python,
                                {tool, "publish", "--program", release, "--key", keyDir + "/k.key", "--out",
                                 m_nginx->root(), "--file-path", "srv", "--keep", "System;DefaultLanguage"}),
              0);
    EXPECT_FALSE(QFile::exists(serverDir() + "/TmpVersion.ini"));

    auto run = makeRun(url());
    ASSERT_TRUE(fetch(*run));
    ASSERT_EQ(run->failure(), UpdateFailure::None) << run->errorText().toStdString();
    EXPECT_EQ(run->versionFile().DataBaseVersion, "3.0");
    ASSERT_TRUE(download(*run));
    EXPECT_EQ(run->failure(), UpdateFailure::None) << run->errorText().toStdString();
    EXPECT_EQ(readAll(m_install + "/data/KRVData.db"), readAll(release + "/data/KRVData.db"));
    EXPECT_EQ(readAll(m_install + "/Language/English.xml"), readAll(release + "/Language/English.xml"));
    EXPECT_EQ(readAll(m_install + "/VOXA.bak"), readAll(release + "/VOXA"));
    EXPECT_EQ(IniFile(m_install + "/System.ini").ReadString("System", "DefaultLanguage", ""), "German");
    EXPECT_EQ(LocalFileDate(m_install + "/Language/English.xml"),
              LocalFileDate(release + "/Language/English.xml"));
}

} // namespace
