// The update wizard over the real protocol: a signed update served by a real
// nginx, reached through a real tinyproxy that wants a login.
#include "gui/core/AppServices.h"
#include "gui/settings/FrmSetProxy.h"
#include "gui/settings/FrmUpdate.h"
#include "gui/settings/UpdateWork.h"
#include "sizing/core/IniFile.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/update/UpdateRun.h"
#include "support/FakeSecrets.h"
#include "support/QtEnvironment.h"
#include "support/UpdateServers.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>
#include <sodium.h>

using namespace gui;
using namespace testsupport;

namespace {

// Registers the Qt environment with gtest for the whole binary, as in the other GUI tests.
const auto* const env = ::testing::AddGlobalTestEnvironment(new testsupport::QtEnvironment());

class UpdateWizardServersTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Skipped rather than failed when either server is absent, since the test starts both as
        // real processes.
        if (binary("nginx").isEmpty() || binary("tinyproxy").isEmpty())
            GTEST_SKIP() << "nginx or tinyproxy is not installed";
        ASSERT_TRUE(tmp.isValid());
        // sodium_init returns a negative value only on failure. A fresh key pair signs the version
        // file, and only the public half is installed.
        ASSERT_GE(sodium_init(), 0);
        unsigned char pk[crypto_sign_PUBLICKEYBYTES];
        crypto_sign_keypair(pk, sk);
        install = tmp.filePath("prog");
        nginx = std::make_unique<Nginx>(tmp.filePath("nginx"));
        ASSERT_TRUE(nginx->start()) << "nginx did not start";
        // The proxy requires a login, so the store's wrong password is rejected and the dialog
        // must supply the right one.
        proxy = std::make_unique<Tinyproxy>(tmp.filePath("proxy"), "alice", "s3cret");
        ASSERT_TRUE(proxy->start()) << "tinyproxy did not start";

        makeDatabase(install + "/data/KRVData.db", "1.0");
        // Points updates at nginx through the proxy, with login on and a user name but no
        // password; the password comes from the store.
        writeFile(install, "System.ini",
                  "[System]\r\nIniFileVersion=1.0\r\n[HTTPURL]\r\nUrl=" + nginx->url().toUtf8() +
                      "\r\nFilePath=srv\r\nUseProxy=1\r\nProxyAddress=127.0.0.1\r\nProxyPort=" +
                      QByteArray::number(proxy->port()) + "\r\nUserLogin=1\r\nUserName=alice\r\n");
        writeFile(install, sizing::TrustedKeyName,
                  QByteArray(reinterpret_cast<const char*>(pk), crypto_sign_PUBLICKEYBYTES).toBase64());
        // The old language file that the update must replace.
        writeFile(install, "Language/English.xml", "<old/>");
        // Kept so TearDown can restore the program folder for later tests.
        oldFolder = sizing::ProgramFolder();
        sizing::SetProgramFolder(install);
        SetNonInteractive(true);
        TakeNonInteractiveLog();

        Publication p;
        // The version text lists both files with backslash paths, while the copies under srv use
        // slashes.
        p.files = {{"Language\\English.xml", "<new/>", {}}, {"HELP\\English\\new.htm", "<p>new</p>", {}}};
        const QByteArray text = p.versionText();
        const QString srv = nginx->root() + "/srv";
        writeFile(srv, sizing::VersionFileName, text);
        writeFile(srv, "Language/English.xml", "<new/>");
        writeFile(srv, "HELP/English/new.htm", "<p>new</p>");
        unsigned char sig[crypto_sign_BYTES];
        // A detached signature over the exact bytes of the version text, stored base64 with a
        // newline beside the version file.
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(text.constData()),
                             quint64(text.size()), sk);
        writeFile(srv, sizing::VersionSignatureName,
                  QByteArray(reinterpret_cast<const char*>(sig), crypto_sign_BYTES).toBase64() + "\n");
    }
    void TearDown() override
    {
        SetNonInteractive(false);
        if (!oldFolder.isEmpty()) sizing::SetProgramFolder(oldFolder);
    }

    QTemporaryDir tmp;
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    QString install;
    QString oldFolder;
    std::unique_ptr<Nginx> nginx;
    std::unique_ptr<Tinyproxy> proxy;
    // Backing map for FakeSecrets, which the test reads afterwards to see what the store kept.
    std::map<QString, QString> secrets;
};

TEST_F(UpdateWizardServersTest, AWrongProxyPasswordBringsTheProxyDialogBackAndTheRightOneUpdates)
{
    const QString account =
        TProxyPasswordStore::Account("127.0.0.1", QString::number(proxy->port()), "alice");
    // The stored password is wrong, so the first attempt through the proxy fails and the proxy
    // dialog opens with it filled in.
    secrets[account] = "wrong";
    TProxyPasswordStore passwords(std::make_unique<FakeSecrets>(secrets));
    const QString ini = install + "/System.ini";
    TFrmUpdate wizard(
        [](const QString& folder) -> std::unique_ptr<TUpdateSession> {
            return std::make_unique<TUpdateRunSession>(folder, nullptr);
        },
        passwords, sizing::ReadUrlInfo(ini), ini, QString());
    wizard.show();

    int dialogs = 0;
    QString reason;
    // Polls every 20 ms for the visible proxy dialog, then types the right password and confirms
    // it.
    QTimer watcher;
    watcher.setInterval(20);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* dialog = wizard.findChild<TFrmSetProxy*>();
        if (!dialog || !dialog->isVisible()) return;
        ++dialogs;
        reason = dialog->findChild<QLabel*>("lblStoreNote")->text();
        EXPECT_EQ(dialog->findChild<QLineEdit*>("edtUsePassword")->text(), "wrong") << "from the store";
        dialog->findChild<QLineEdit*>("edtUsePassword")->setText("s3cret");
        dialog->btnOkClick();
    });
    watcher.start();

    // Two Next clicks reach StepBeforeCopy; the third starts the copy, and the test waits up to 60
    // seconds for the step to change.
    wizard.btnNextClick();
    wizard.btnNextClick();
    ASSERT_EQ(wizard.Step(), TFrmUpdate::StepBeforeCopy) << TakeNonInteractiveLog().join('\n').toStdString();
    wizard.btnNextClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.Step() != TFrmUpdate::StepCopy; }, 60000));
    watcher.stop();

    EXPECT_EQ(wizard.Step(), TFrmUpdate::StepFinish)
        << wizard.findChild<QLabel*>("lbl7Reason")->text().toStdString();
    // Exactly one dialog: the wrong password failed once, then the right one was used.
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(readAll(install + "/Language/English.xml"), "<new/>");
    EXPECT_EQ(readAll(install + "/HELP/English/new.htm"), "<p>new</p>") << "a folder that was not there";
    // One log row for each of the two files.
    EXPECT_EQ(wizard.findChild<QTableWidget*>("sgLog")->rowCount(), 2);
    EXPECT_EQ(secrets[account], "s3cret") << "the right password is kept";
    // The password must be kept in the store, not written into System.ini.
    EXPECT_FALSE(readAll(ini).contains("s3cret"));
}

} // namespace
