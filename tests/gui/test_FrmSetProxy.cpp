// The proxy dialog and where the proxy password is kept: the credential store
// (a stand-in here, and once the system's own), never the settings file.
#include "gui/core/AppServices.h"
#include "gui/settings/FrmSetProxy.h"
#include "gui/settings/ProxyPassword.h"
#include "sizing/core/IniFile.h"
#include "sizing/core/SystemSettings.h"
#include "support/FakeSecrets.h"
#include "support/QtEnvironment.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

using namespace gui;

namespace {

const auto* const env = ::testing::AddGlobalTestEnvironment(new testsupport::QtEnvironment());

using FakeStore = testsupport::FakeSecrets;

// Reads a whole file as raw bytes so tests can compare it byte for byte, CRLF line ends included.
// A file that cannot be opened reads as an empty array instead of failing here.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets a fresh temporary folder holding a System.ini whose [HTTPURL] section still
// carries a plain UserPassword. Non-interactive mode is on, so messages go to a log the tests can
// take instead of appearing as boxes.
class FrmSetProxyTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Non-interactive mode is switched on before the log is drained, so no message left over
        // from an earlier test is counted by this one.
        SetNonInteractive(true);
        TakeNonInteractiveLog();
        ini = dir.filePath("System.ini");
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file keeps the old form, with a plain UserPassword, that the tests expect the dialog
        // and the migration to remove.
        f.write("[System]\r\nDefaultLanguage=English\r\n\r\n[HTTPURL]\r\nUrl=http://updates.example/\r\n"
                "UseProxy=0\r\nUserPassword=plain-old\r\n");
        f.close();
        // The time the program found the file with at start-up.
        keptTime = "2024-05-06 07:08";
        // Giving the file keptTime as its recorded time lets later checks compare
        // RecordSettingsFileTime against it, to see whether writing put the same time back.
        ASSERT_TRUE(sizing::RestoreSettingsFileTime(ini, keptTime));
    }
    // Switches non-interactive mode off again, so later tests in the binary start from the normal
    // state.
    void TearDown() override { SetNonInteractive(false); }

    // Proxy and login are both on and no password is set, so any password the dialog shows must
    // come from its edit field or from the store.
    static sizing::TUrlInfo info()
    {
        sizing::TUrlInfo i;
        i.Url = "http://updates.example/";
        i.UseProxy = true;
        i.ProxyAddress = "proxy.example";
        i.ProxyPort = "3128";
        i.UserLogin = true;
        i.UserName = "engineer";
        return i;
    }
    // Records a failure naming the missing widget. Callers still dereference the result, so a
    // missing widget ends the test after that failure has been reported.
    template <class T> static T* child(QWidget* w, const char* name)
    {
        T* c = w->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    QTemporaryDir dir;
    QString ini;
    QString keptTime;
    // The map the FakeStore is built over. Tests read it directly to see what reached the store,
    // keyed by TProxyPasswordStore::Account strings.
    std::map<QString, QString> entries;
};

// The address and port follow the proxy box, the login box is enabled only with the proxy, and the
// user name and password need both boxes checked.
TEST_F(FrmSetProxyTest, TheCheckBoxesEnableTheirFields)
{
    TProxyPasswordStore store(std::make_unique<FakeStore>(entries));
    TFrmSetProxy dialog(store);
    const struct {
        bool proxy, login;
        bool address, loginBox, user;
    } cases[] = {
        {false, false, false, false, false},
        {false, true, false, false, false}, // login stays checked, but greyed with the rest
        {true, false, true, true, false},
        {true, true, true, true, true},
    };
    // One dialog is reused for every row, so SetUrlInfo must refresh the enabled states on each
    // call, not only at construction.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "proxy " << c.proxy << " login " << c.login);
        sizing::TUrlInfo i = info();
        i.UseProxy = c.proxy;
        i.UserLogin = c.login;
        dialog.SetUrlInfo(i);
        dialog.show();
        EXPECT_EQ(child<QLineEdit>(&dialog, "edtProxyAddress")->isEnabled(), c.address);
        EXPECT_EQ(child<QLineEdit>(&dialog, "edtProxyPort")->isEnabled(), c.address);
        EXPECT_EQ(child<QCheckBox>(&dialog, "cboxProxyLogin")->isEnabled(), c.loginBox);
        EXPECT_EQ(child<QLineEdit>(&dialog, "edtUseName")->isEnabled(), c.user);
        EXPECT_EQ(child<QLineEdit>(&dialog, "edtUsePassword")->isEnabled(), c.user);
        dialog.hide();
    }
    // Unchecking the proxy greys the login fields; checking it again brings them back
    // only as far as the login box says.
    dialog.SetUrlInfo(info());
    dialog.show();
    auto* useProxy = child<QCheckBox>(&dialog, "cboxUseProxy");
    // The click lands 6 pixels from the left at mid-height, where the check box's indicator sits,
    // so it toggles the box. The first click unchecks the proxy and the second checks it again.
    QTest::mouseClick(useProxy, Qt::LeftButton, {}, QPoint(6, useProxy->height() / 2));
    EXPECT_FALSE(child<QLineEdit>(&dialog, "edtUsePassword")->isEnabled());
    // Unchecking the proxy leaves the login box checked, only greyed, which is why checking the
    // proxy again re-enables the password.
    EXPECT_TRUE(child<QCheckBox>(&dialog, "cboxProxyLogin")->isChecked());
    QTest::mouseClick(useProxy, Qt::LeftButton, {}, QPoint(6, useProxy->height() / 2));
    EXPECT_TRUE(child<QLineEdit>(&dialog, "edtUsePassword")->isEnabled());
    EXPECT_EQ(child<QLineEdit>(&dialog, "edtUsePassword")->echoMode(), QLineEdit::Password);
}

TEST_F(FrmSetProxyTest, OkWritesTheProxyToTheFileAndThePasswordToTheStoreOnly)
{
    TProxyPasswordStore store(std::make_unique<FakeStore>(entries));
    TFrmSetProxy dialog(store);
    dialog.SetUrlInfo(info());
    // Gives the dialog the settings file and the time that file must show again after it is
    // written.
    dialog.SetSettingsFile(ini, keptTime);
    dialog.show();
    child<QLineEdit>(&dialog, "edtProxyPort")->setText("8080");
    // The password holds a semicolon and quotes, characters with meaning in an ini line, so the
    // store must keep it exactly and the file must not contain it.
    child<QLineEdit>(&dialog, "edtUsePassword")->setText("s3cret;\"quoted\"");
    dialog.btnOkClick();

    EXPECT_TRUE(dialog.Accepted());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.UrlInfo().ProxyPort, "8080");
    EXPECT_EQ(dialog.UrlInfo().UserPassword, "s3cret;\"quoted\"");
    const QByteArray file = bytesOf(ini);
    // The exact bytes check the key order, the 1 for each checked box and the CRLF ends of the
    // rewritten [HTTPURL] section.
    EXPECT_TRUE(file.contains(
        "[HTTPURL]\r\nUrl=http://updates.example/\r\nUseProxy=1\r\nProxyAddress=proxy.example\r\n"
        "ProxyPort=8080\r\nUserLogin=1\r\nUserName=engineer\r\n"))
        << file.toStdString();
    EXPECT_FALSE(file.contains("s3cret"));
    EXPECT_FALSE(file.contains("UserPassword")) << "the old plain password is gone";
    // The store key joins address, port and user name, so after the port edit the entry sits under
    // 8080, not the 3128 given by info().
    EXPECT_EQ(entries[TProxyPasswordStore::Account("proxy.example", "8080", "engineer")],
              "s3cret;\"quoted\"");
    EXPECT_EQ(sizing::RecordSettingsFileTime(ini), keptTime);
    // An empty log means a successful OK shows no message.
    EXPECT_TRUE(TakeNonInteractiveLog().isEmpty());

    // Shown again, the dialog finds the password in the store.
    sizing::TUrlInfo again = dialog.UrlInfo();
    // With the password cleared, the text in the field can only come from the store's read when
    // the dialog is shown.
    again.UserPassword.clear();
    dialog.SetUrlInfo(again);
    dialog.show();
    EXPECT_EQ(child<QLineEdit>(&dialog, "edtUsePassword")->text(), "s3cret;\"quoted\"");
    EXPECT_FALSE(child<QLabel>(&dialog, "lblStoreNote")->isVisible());
}

TEST_F(FrmSetProxyTest, CancelChangesNeitherTheFileNorTheRecord)
{
    TProxyPasswordStore store(std::make_unique<FakeStore>(entries));
    TFrmSetProxy dialog(store);
    dialog.SetUrlInfo(info());
    dialog.SetSettingsFile(ini, keptTime);
    const QByteArray before = bytesOf(ini);
    dialog.show();
    child<QLineEdit>(&dialog, "edtProxyAddress")->setText("elsewhere");
    dialog.btnCancelClick();
    EXPECT_FALSE(dialog.Accepted());
    EXPECT_EQ(dialog.UrlInfo().ProxyAddress, "proxy.example");
    EXPECT_EQ(bytesOf(ini), before);
    EXPECT_TRUE(entries.empty());
}

// The FakeStore built with false does not answer, so the dialog must fall back to keeping the
// password for this run.
TEST_F(FrmSetProxyTest, WithoutAStoreThePasswordLastsThisRunAndTheDialogSaysSo)
{
    TProxyPasswordStore store(std::make_unique<FakeStore>(entries, false));
    TFrmSetProxy dialog(store);
    dialog.SetUrlInfo(info());
    dialog.SetSettingsFile(ini, keptTime);
    dialog.show();
    // The note is already visible right after show, because the read made while showing got no
    // answer.
    EXPECT_TRUE(child<QLabel>(&dialog, "lblStoreNote")->isVisible()) << "the store did not answer the read";
    child<QLineEdit>(&dialog, "edtUsePassword")->setText("for-now");
    dialog.btnOkClick();
    EXPECT_TRUE(dialog.Accepted());
    const QStringList log = TakeNonInteractiveLog();
    ASSERT_EQ(log.size(), 1);
    // Exactly one message, identified by its key, reports that the password lasts only this run,
    // and its text must not echo the password.
    EXPECT_TRUE(log.first().contains("MSGPROXYSESSION"));
    EXPECT_FALSE(log.first().contains("for-now")) << "a message never shows the password";
    EXPECT_FALSE(bytesOf(ini).contains("for-now"));

    // The "unset" start value shows whether the callback ran. The account uses port 3128 because
    // this test never changes the port.
    QString read = "unset";
    store.Read(TProxyPasswordStore::Account("proxy.example", "3128", "engineer"),
               [&](const QString& p) { read = p; });
    EXPECT_EQ(read, "for-now");
}

TEST_F(FrmSetProxyTest, AFileThatCannotBeWrittenKeepsTheDialogOpenAndItsTime)
{
    TProxyPasswordStore store(std::make_unique<FakeStore>(entries));
    TFrmSetProxy dialog(store);
    dialog.SetUrlInfo(info());
    dialog.SetSettingsFile(ini, keptTime);
    // A read-only file makes the write fail. Write permission is given back right after the click,
    // so the later reads and the folder's removal still work.
    ASSERT_TRUE(QFile::setPermissions(ini, QFileDevice::ReadOwner));
    const QByteArray before = bytesOf(ini);
    dialog.show();
    dialog.btnOkClick();
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_FALSE(dialog.Accepted());
    // A failed write keeps the dialog open and not accepted, leaves the file's bytes as they were
    // and restores its recorded time.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(bytesOf(ini), before);
    EXPECT_EQ(sizing::RecordSettingsFileTime(ini), keptTime);
    const QStringList log = TakeNonInteractiveLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.first().contains("MSGPROXYWRITE"));
    // The store is written only after the settings file, so a failed file write leaves the map
    // empty.
    EXPECT_TRUE(entries.empty()) << "nothing is stored when the settings are not";
}

TEST_F(FrmSetProxyTest, AnOldFilesPlainPasswordMovesToTheStore)
{
    // Address and user name are added so an account key can be built. There is no ProxyPort, so
    // the key below uses an empty port.
    sizing::IniFile(ini).WriteString("HTTPURL", "ProxyAddress", "proxy.example");
    sizing::IniFile(ini).WriteString("HTTPURL", "UserName", "engineer");
    // The two writes above changed the file's time, so it is reset to keptTime before the
    // migration runs.
    ASSERT_TRUE(sizing::RestoreSettingsFileTime(ini, keptTime));
    // One pass runs with a store that answers and one with a store that does not. Each pass
    // rewrites the plain password because the previous pass removed it.
    for (const bool present : {true, false}) {
        SCOPED_TRACE(present ? "store" : "no store");
        sizing::IniFile(ini).WriteString("HTTPURL", "UserPassword", "plain-old");
        TProxyPasswordStore store(std::make_unique<FakeStore>(entries, present));
        bool moved = false;
        auto kept = TProxyPasswordStore::TKept::Stored;
        // The callback reports whether a password was moved and where it ended up: in the store,
        // or held for this run only.
        MoveFilePasswordToStore(ini, store, [&](bool m, TProxyPasswordStore::TKept k) {
            moved = m;
            kept = k;
        });
        EXPECT_TRUE(moved);
        EXPECT_EQ(kept,
                  present ? TProxyPasswordStore::TKept::Stored : TProxyPasswordStore::TKept::ThisRunOnly);
        EXPECT_FALSE(bytesOf(ini).contains("plain-old"));
        EXPECT_FALSE(sizing::IniFile(ini).ValueExists("HTTPURL", "UserPassword"));
        QString read;
        store.Read(TProxyPasswordStore::Account("proxy.example", "", "engineer"),
                   [&](const QString& p) { read = p; });
        EXPECT_EQ(read, "plain-old");
    }
    // A file without one is left alone.
    const QByteArray before = bytesOf(ini);
    TProxyPasswordStore store(std::make_unique<FakeStore>(entries));
    // moved starts true, so the check after the call passes only if the callback actually runs and
    // reports false when there is nothing to move.
    bool moved = true;
    MoveFilePasswordToStore(ini, store, [&](bool m, TProxyPasswordStore::TKept) { moved = m; });
    EXPECT_FALSE(moved);
    EXPECT_EQ(bytesOf(ini), before);
}

// The system's store answers, or says it is not there, within a bounded time:
// the dialog never waits for ever.
TEST_F(FrmSetProxyTest, TheSystemStoreAnswersOneWayOrTheOther)
{
    // SystemCredentialStore is the platform's own store. The test accepts either outcome and only
    // requires an answer within 20 seconds that agrees with StoreAnswers.
    TProxyPasswordStore store(SystemCredentialStore());
    const QString account = TProxyPasswordStore::Account("proxy.test", "1", "voxa-test");
    bool written = false;
    auto kept = TProxyPasswordStore::TKept::Stored;
    store.Write(account, "x", [&](TProxyPasswordStore::TKept k) {
        written = true;
        kept = k;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return written; }, 20000));
    EXPECT_EQ(store.StoreAnswers(), kept == TProxyPasswordStore::TKept::Stored);
    bool removed = false;
    // Writing an empty password to the same account is how the test clears its entry afterwards;
    // it only waits for that callback.
    store.Write(account, QString(), [&](TProxyPasswordStore::TKept) { removed = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return removed; }, 20000));
}

} // namespace
