// The update wizard's steps, buttons and messages over a stand-in session; the
// protocol itself is tested against real servers elsewhere.
#include "gui/core/AppServices.h"
#include "gui/core/Application.h"
#include "gui/settings/FrmSetProxy.h"
#include "gui/settings/FrmUpdate.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/locale/XMLLan.h"
#include "support/FakeSecrets.h"
#include "support/QtEnvironment.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

using namespace gui;

namespace {

// Registered during static initialisation, so the Qt environment exists before any test here runs.
const auto* const env = ::testing::AddGlobalTestEnvironment(new testsupport::QtEnvironment());

// Answers at once from what the test set; a slow download sends one piece per
// event-loop turn so that Cancel can come in between.
class FakeSession : public TUpdateSession {
  public:
    // What Entries returns. Each entry's Current flag decides whether step skips it and whether
    // AnythingNewer counts it.
    QList<TUpdateEntry> entries;
    // Each failing Start lowers this and emits fetchFailed(true) with a proxy-authentication text,
    // so 1 fails the first Start and lets the second through.
    int fetchFailures = 0; // the first starts fail this often
    // Consulted only once fetchFailures is zero. It sets the Signature failure kind and emits
    // failed instead of compared.
    bool signatureBad = false;
    // Spaces the files 20 ms apart on a single-shot timer, so the event loop, and a Cancel click,
    // can run between two files.
    bool slow = false;
    bool programFile = false;
    // Every TUrlInfo passed to Start, so tests can count retries and read the address, proxy
    // fields and password the wizard sent.
    QList<sizing::TUrlInfo> starts;
    // Set by Cancel and read by step before each next file, never in the middle of one.
    bool cancelled = false;
    bool markedAll = false;

    // The order is fixed: pending fetch failures first, then the signature flag, and only then the
    // comparison result.
    void Start(const sizing::TUrlInfo& info) override
    {
        starts << info;
        if (fetchFailures > 0) {
            --fetchFailures;
            m_error = "The version file could not be fetched: proxy authentication required.";
            Q_EMIT fetchFailed(true);
            return;
        }
        if (signatureBad) {
            m_error = "The version file's signature does not match: nothing was installed.";
            m_failure = sizing::UpdateFailure::Signature;
            Q_EMIT failed();
            return;
        }
        Q_EMIT compared();
    }
    QList<TUpdateEntry> Entries() const override { return entries; }
    // With the fixture's entries, two of them are not Current, so this is true unless a test marks
    // them all current.
    bool AnythingNewer() const override
    {
        for (const TUpdateEntry& e : entries)
            if (!e.Current) return true;
        return false;
    }
    // Clearing every Current flag makes the next Download go over all the entries; the test where
    // every file is current relies on this.
    void MarkAllForDownload() override
    {
        markedAll = true;
        for (TUpdateEntry& e : entries)
            e.Current = false;
    }
    // Without slow, the whole run recurses synchronously, so finished is emitted before Download
    // returns.
    void Download() override { step(0); }
    void Cancel() override { cancelled = true; }
    QString ErrorText() const override { return m_error; }
    sizing::UpdateFailure Failure() const override { return m_failure; }
    bool ProgramUpdated() const override { return programFile; }

  private:
    // With the fixture's entries, step(0) sends entry 0, step(1) skips the current entry 1 and
    // sends entry 2, and step(3) emits finished(true), so two files are fetched.
    void step(int index)
    {
        while (index < entries.size() && entries[index].Current)
            ++index;
        // Tested after the skip and before the next file, so a file already sent stays sent and
        // the run then ends with finished(false).
        if (cancelled) {
            m_error = "Cancelled.";
            Q_EMIT finished(false);
            return;
        }
        if (index >= entries.size()) {
            Q_EMIT finished(true);
            return;
        }
        // Each file reports 5000 bytes in total, and the last progress equals the total, so the
        // secondary bar ends full at 5000.
        Q_EMIT fileStarted(index, entries[index].FileName, 5000);
        Q_EMIT bytesReceived(2048, 5000);
        Q_EMIT bytesReceived(5000, 5000);
        Q_EMIT fileFinished(index);
        if (slow)
            QTimer::singleShot(20, this, [this, index] { step(index + 1); });
        else
            step(index + 1);
    }
    QString m_error;
    sizing::UpdateFailure m_failure = sizing::UpdateFailure::None;
};

class FrmUpdateTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Non-interactive mode is set first and the log emptied, so any message the wizard shows
        // is recorded for this test alone.
        SetNonInteractive(true);
        TakeNonInteractiveLog();
        // Saved so TearDown can put the process-wide folder back for later tests.
        oldFolder = sizing::ProgramFolder();
        sizing::SetProgramFolder(dir.path());
        session = new FakeSession;
        // Each entry gives a file name, size text, time text and Current flag. Only the middle
        // entry is current, so a normal run fetches the first and the third.
        session->entries = {{"KRVData.db", "1.2 MB", "2026-12-01 10:00", false},
                            {"System.ini", "2 KB", "2026-12-01 10:00", true},
                            {"VOXA", "9 MB", "2026-12-01 10:00", false}};
    }
    void TearDown() override
    {
        SetNonInteractive(false);
        sizing::SetProgramFolder(oldFolder);
        // Deleting null does nothing once the wizard has taken the session.
        delete session; // when no wizard took it
    }

    // Builds the wizard with a factory that hands the prepared session over on request and records
    // the folder it was asked for. madeFor stays empty when the wizard never asks.
    std::unique_ptr<TFrmUpdate> wizard(sizing::TUrlInfo info = url())
    {
        auto w = std::make_unique<TFrmUpdate>(
            [this](const QString& folder) {
                madeFor = folder;
                // Wrapping session moves ownership to the wizard. Nulling the member keeps
                // TearDown from deleting it a second time.
                std::unique_ptr<TUpdateSession> s(session);
                session = nullptr;
                // The raw pointer stays usable for checks while the wizard owns the object; every
                // session this fixture hands out is a FakeSession.
                live = static_cast<FakeSession*>(s.get());
                return s;
            },
            passwords, info, dir.filePath("System.ini"), QString());
        // Shown, so visibility checks after the wizard closes have meaning.
        w->show();
        return w;
    }
    static sizing::TUrlInfo url()
    {
        sizing::TUrlInfo i;
        // No trailing slash here; the run test checks that the session receives the address with
        // one added.
        i.Url = "http://127.0.0.1:1/updates";
        return i;
    }
    // Welcome -> folder -> before the download -> download.
    static void runToDownload(TFrmUpdate& w)
    {
        // The ASSERTs below only leave this helper, so callers go on to settled, which then fails
        // on its own.
        w.btnNextClick();
        w.btnNextClick();
        ASSERT_EQ(w.Step(), TFrmUpdate::StepBeforeCopy);
        w.btnNextClick();
        ASSERT_EQ(w.Step(), TFrmUpdate::StepCopy);
    }
    static bool settled(TFrmUpdate& w)
    {
        // Polls up to 5 seconds for the step to leave StepCopy and returns false on timeout, which
        // every caller asserts.
        return QTest::qWaitFor([&] { return w.Step() != TFrmUpdate::StepCopy; }, 5000);
    }
    template <class T> static T* child(QWidget* w, const char* name)
    {
        T* c = w->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    QTemporaryDir dir;
    QString oldFolder;
    std::map<QString, QString> secrets;
    // Members are built in declaration order, so secrets exists before the store that is given a
    // reference to it. Tests put passwords into secrets to place them in the store.
    TProxyPasswordStore passwords{std::make_unique<testsupport::FakeSecrets>(secrets)};
    FakeSession* session = nullptr; // until the wizard takes it
    FakeSession* live = nullptr;    // after
    // The folder the factory was called with; empty means no session was ever created.
    QString madeFor;
};

TEST_F(FrmUpdateTest, StepsSetThePageAndTheButtons)
{
    auto w = wizard();
    auto* pages = child<QStackedWidget>(w.get(), "nbMain");
    auto* back = child<QPushButton>(w.get(), "btnBack");
    auto* next = child<QPushButton>(w.get(), "btnNext");
    auto* cancel = child<QPushButton>(w.get(), "btnCancel");
    // Checks the current page's object name, the three buttons' enabled states and the caption of
    // Next in one call.
    const auto expect = [&](const char* page, bool b, bool n, bool c, const char* caption) {
        SCOPED_TRACE(page);
        EXPECT_EQ(pages->currentWidget()->objectName(), page);
        EXPECT_EQ(back->isEnabled(), b);
        EXPECT_EQ(next->isEnabled(), n);
        EXPECT_EQ(cancel->isEnabled(), c);
        EXPECT_EQ(next->text(), caption);
    };
    expect("Welcome", false, true, true, "Next >");
    w->btnBackClick(); // nothing before the first step
    expect("Welcome", false, true, true, "Next >");
    w->btnNextClick();
    expect("SelectPath", true, true, true, "Next >");
    // The folder page starts at the program folder, shown with native separators.
    EXPECT_EQ(child<QLabel>(w.get(), "lbl4InstallFolder")->text(), QDir::toNativeSeparators(dir.path()));

    // A folder chosen, then back and on again: the program's folder is back.
    QTemporaryDir other;
    w->ChooseInstallFolder(other.path());
    w->btnNextClick();
    expect("BeforeCopyFile", true, true, true, "Start");
    // Compared through cleanPath, so separators and trailing parts written differently do not
    // break the match.
    EXPECT_EQ(w->InstallFolder(), QDir::cleanPath(other.path()));
    w->btnBackClick();
    expect("SelectPath", true, true, true, "Next >");
    EXPECT_EQ(w->InstallFolder(), QDir::cleanPath(dir.path()));
    w->btnBackClick();
    expect("Welcome", false, true, true, "Next >");
    EXPECT_TRUE(TakeNonInteractiveLog().isEmpty());
}

TEST_F(FrmUpdateTest, TheFolderPageRefusesWhatCannotBeUpdated)
{
    const struct {
        const char* name;
        QString url;
        bool writableFolder;
        const char* message;
    } cases[] = {
        {"no server", "   ", true, "MSG0063"},
        {"a folder that cannot be written", "http://127.0.0.1:1/", false, "MSGUPDNOWRITE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sizing::TUrlInfo info = url();
        info.Url = c.url;
        auto w = wizard(info);
        w->btnNextClick();
        if (!c.writableFolder) w->ChooseInstallFolder(dir.filePath("not-there"));
        w->btnNextClick();
        // Both refusals keep the wizard on the folder page with exactly one message and never call
        // the factory.
        EXPECT_EQ(w->Step(), TFrmUpdate::StepSelectPath);
        const QStringList log = TakeNonInteractiveLog();
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log.first().contains(c.message)) << log.first().toStdString();
        EXPECT_TRUE(madeFor.isEmpty()) << "no download starts";
    }
}

TEST_F(FrmUpdateTest, APackageInstallationIsLeftToThePackageManager)
{
    // An empty marker file in the program folder is enough; only its presence is checked.
    QFile marker(dir.filePath(sizing::PackageMarkerName));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    auto w = wizard();
    // The first Next reports the package installation and closes the wizard as rejected, before
    // any session is made.
    w->btnNextClick();
    const QStringList log = TakeNonInteractiveLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.first().contains("MSGUPDPACKAGE")) << log.first().toStdString();
    EXPECT_FALSE(w->isVisible()) << "the wizard closes after saying so";
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_TRUE(madeFor.isEmpty()) << "nothing is fetched";
    EXPECT_FALSE(w->ProgramUpdated());
}

TEST_F(FrmUpdateTest, ARunDownloadsWhatIsNotCurrentAndListsIt)
{
    session->programFile = true;
    auto w = wizard();
    runToDownload(*w);
    ASSERT_TRUE(settled(*w));
    EXPECT_EQ(w->Step(), TFrmUpdate::StepFinish);
    EXPECT_EQ(madeFor, QDir::cleanPath(dir.path()));
    ASSERT_EQ(live->starts.size(), 1);
    // The wizard adds the slash to the configured address.
    EXPECT_EQ(live->starts.first().Url, "http://127.0.0.1:1/updates/") << "the base address ends in a slash";
    auto* log = child<QTableWidget>(w.get(), "sgLog");
    // Only the two entries that were not current appear; the current System.ini is left out.
    ASSERT_EQ(log->rowCount(), 2);
    EXPECT_EQ(log->item(0, 1)->text(), "KRVData.db");
    EXPECT_EQ(log->item(1, 1)->text(), "VOXA");
    EXPECT_EQ(log->item(1, 2)->text(), "9 MB");
    EXPECT_EQ(log->item(1, 4)->text(), "2026-12-01 10:00");
    EXPECT_TRUE(log->item(1, 0)->text().isEmpty());
    EXPECT_EQ(child<QLabel>(w.get(), "lblLog")->text(), "MSG0072    2");
    // The main bar counts files (2), and the secondary bar holds the bytes of the last file.
    EXPECT_EQ(child<QProgressBar>(w.get(), "pbarMain")->value(), 2);
    EXPECT_EQ(child<QProgressBar>(w.get(), "pbarSecondary")->value(), 5000);
    EXPECT_EQ(child<QTableWidget>(w.get(), "sgCopyLog")->rowCount(), 2);
    EXPECT_TRUE(w->ProgramUpdated());
    // Cancel is disabled on the finish page, and the next Next closes the wizard.
    EXPECT_FALSE(child<QPushButton>(w.get(), "btnCancel")->isEnabled());
    EXPECT_TRUE(TakeNonInteractiveLog().isEmpty());
    w->btnNextClick();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(FrmUpdateTest, EveryFileCurrentAsksBeforeDownloadingAgain)
{
    // With nothing newer, the wizard asks before fetching again. The non-interactive answer lets
    // it go on, so MarkAllForDownload runs and all three entries are fetched.
    for (TUpdateEntry& e : session->entries)
        e.Current = true;
    auto w = wizard();
    runToDownload(*w);
    ASSERT_TRUE(settled(*w));
    const QStringList log = TakeNonInteractiveLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.first().contains("MSG0066"));
    // The stand-in answer is Yes: everything comes again.
    EXPECT_TRUE(live->markedAll);
    EXPECT_EQ(w->Step(), TFrmUpdate::StepFinish);
    EXPECT_EQ(child<QTableWidget>(w.get(), "sgLog")->rowCount(), 3);
}

TEST_F(FrmUpdateTest, TheProxyPasswordComesFromTheStore)
{
    // The store's key is built from the proxy address, port and user name, so the entry must match
    // the TUrlInfo below field for field.
    secrets[TProxyPasswordStore::Account("127.0.0.1", "3128", "engineer")] = "from-the-store";
    sizing::TUrlInfo info = url();
    info.UseProxy = true;
    info.ProxyAddress = "127.0.0.1";
    info.ProxyPort = "3128";
    info.UserLogin = true;
    info.UserName = "engineer";
    auto w = wizard(info);
    runToDownload(*w);
    ASSERT_TRUE(settled(*w));
    ASSERT_EQ(live->starts.size(), 1);
    // The password comes from the store, since the TUrlInfo given to the wizard carries none.
    EXPECT_EQ(live->starts.first().UserPassword, "from-the-store");
    EXPECT_EQ(w->Step(), TFrmUpdate::StepFinish);
}

TEST_F(FrmUpdateTest, AFailedFetchAsksForTheProxyAndTriesAgainWithIt)
{
    // One failure: the first Start fails, the wizard opens the proxy dialog modally, and a second
    // Start follows with what the dialog returned.
    session->fetchFailures = 1;
    auto w = wizard();
    // The proxy dialog comes up modal: fill it and confirm.
    QTimer::singleShot(50, w.get(), [&] {
        auto* proxy = w->findChild<TFrmSetProxy*>();
        ASSERT_NE(proxy, nullptr);
        ASSERT_TRUE(proxy->isVisible());
        // It says why it came up.
        EXPECT_TRUE(
            proxy->findChild<QLabel*>("lblStoreNote")->text().contains("proxy authentication required"));
        proxy->findChild<QLineEdit*>("edtProxyAddress")->setText("127.0.0.1");
        proxy->findChild<QLineEdit*>("edtProxyPort")->setText("3128");
        proxy->btnOkClick();
    });
    runToDownload(*w);
    ASSERT_TRUE(settled(*w));
    ASSERT_EQ(live->starts.size(), 2);
    EXPECT_EQ(live->starts[1].ProxyAddress, "127.0.0.1");
    EXPECT_EQ(live->starts[1].ProxyPort, "3128");
    EXPECT_EQ(live->starts[1].Url, "http://127.0.0.1:1/updates/");
    EXPECT_EQ(w->Step(), TFrmUpdate::StepFinish);
}

TEST_F(FrmUpdateTest, CancelledProxyDialogOrBadSignatureEndOnTheCancelPageWithTheReason)
{
    {
        SCOPED_TRACE("proxy dialog cancelled");
        // More failures than the run could use. Cancelling the dialog must stop after the first
        // Start, without retrying.
        session->fetchFailures = 5;
        auto w = wizard();
        QTimer::singleShot(50, w.get(), [&] {
            auto* proxy = w->findChild<TFrmSetProxy*>();
            ASSERT_NE(proxy, nullptr);
            proxy->btnCancelClick();
        });
        runToDownload(*w);
        ASSERT_TRUE(settled(*w));
        EXPECT_EQ(w->Step(), TFrmUpdate::StepCancel);
        // One Start only: a cancelled proxy dialog ends the run instead of trying again.
        EXPECT_EQ(live->starts.size(), 1);
        EXPECT_TRUE(child<QLabel>(w.get(), "lbl7Reason")->text().contains("proxy"));
    }
    {
        SCOPED_TRACE("bad signature");
        // The first block's wizard took the previous session and destroyed it along with itself,
        // so the factory needs a fresh one.
        session = new FakeSession;
        session->signatureBad = true;
        auto w = wizard();
        runToDownload(*w);
        ASSERT_TRUE(settled(*w));
        EXPECT_EQ(w->Step(), TFrmUpdate::StepCancel);
        EXPECT_TRUE(child<QLabel>(w.get(), "lbl7Reason")->text().contains("signature"));
        EXPECT_FALSE(w->ProgramUpdated());
    }
}

TEST_F(FrmUpdateTest, CancelDuringTheDownloadAsksThenStopsTheRun)
{
    session->slow = true;
    auto w = wizard();
    runToDownload(*w);
    // live is tested first because it stays null until the factory runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return live && !live->starts.isEmpty(); }, 2000));
    EXPECT_TRUE(child<QPushButton>(w.get(), "btnCancel")->isEnabled());
    // During the download only Cancel is offered.
    EXPECT_FALSE(child<QPushButton>(w.get(), "btnNext")->isEnabled());
    w->btnCancelClick();
    // Cancel first asks for confirmation, and the logged answer lets it reach the session's
    // Cancel.
    EXPECT_TRUE(TakeNonInteractiveLog().join('\n').contains("MSG0061"));
    EXPECT_TRUE(live->cancelled);
    ASSERT_TRUE(settled(*w));
    EXPECT_EQ(w->Step(), TFrmUpdate::StepCancel);
    // With a 20 ms gap between the two files, the cancel lands before the second one, so the main
    // bar never reaches 2.
    EXPECT_LT(child<QProgressBar>(w.get(), "pbarMain")->value(), 2);
}

TEST_F(FrmUpdateTest, TheCopyLogShowsAndHidesWithItsTwoButtons)
{
    auto w = wizard();
    auto* grid = child<QTableWidget>(w.get(), "sgCopyLog");
    auto* more = child<QPushButton>(w.get(), "btnDetailed1");
    auto* less = child<QPushButton>(w.get(), "btnDetailed2");
    // The copy log starts hidden, and each toggle swaps the grid together with which of the two
    // buttons is visible.
    EXPECT_TRUE(grid->isHidden());
    w->ToggleCopyLog();
    EXPECT_FALSE(grid->isHidden());
    EXPECT_TRUE(more->isHidden());
    EXPECT_FALSE(less->isHidden());
    w->ToggleCopyLog();
    EXPECT_TRUE(grid->isHidden());
    EXPECT_FALSE(more->isHidden());
}

} // namespace

TEST_F(FrmUpdateTest, TheReasonIsSaidInTheEngineersLanguageWithTheRunsOwnWordsBehindIt)
{
    QTemporaryDir program;
    ASSERT_TRUE(testsupport::CopyProgramFolder(program.path()));
    // This test uses a full copy of the program folder instead of the empty temporary one, so the
    // application can open and load a language file.
    sizing::SetProgramFolder(program.path());
    TApplication app;
    ASSERT_TRUE(app.Open().has_value());
    // The language is replaced after opening, so the wizard's reason text is looked up in this
    // file.
    app.Base().Lan() = sizing::TXMLLan(sizing::ProgramFile("Language/German.xml"));
    ASSERT_TRUE(app.Base().Lan().isLoaded());

    session->signatureBad = true;
    auto w = wizard();
    runToDownload(*w);
    ASSERT_TRUE(settled(*w));
    const QString reason = child<QLabel>(w.get(), "lbl7Reason")->text();
    // The reason starts with the loaded language's message for the failure kind and ends with the
    // session's own error text in parentheses.
    EXPECT_TRUE(reason.startsWith(app.Base().Lan().MessageText("MSGUPDSIGNATURE"))) << reason.toStdString();
    EXPECT_TRUE(reason.startsWith("Die Dateiliste")) << reason.toStdString();
    EXPECT_TRUE(reason.endsWith("(The version file's signature does not match: nothing was installed.)"))
        << reason.toStdString();
}
