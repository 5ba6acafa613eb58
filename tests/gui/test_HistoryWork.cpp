// History files through the main window: saved from the real result pages,
// opened again by the History command, and refused whole when they are bad.
#include "gui/actuator/FrmActuatorSelection.h"
#include "gui/actuator/FrmSelectionActuator.h"
#include "gui/core/AppServices.h"
#include "gui/core/Application.h"
#include "gui/core/FrmMainShell.h"
#include "gui/core/SkinButton.h"
#include "gui/gripper/FrmGurippaSelect.h"
#include "gui/gripper/GripperResultPage.h"
#include "gui/history/FormStateFile.h"
#include "gui/history/HistoryWork.h"
#include "gui/locale/SpeedButtonEx.h"
#include "gui/result/FrmResult.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/DM.h"
#include "sizing/core/DataTable.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/history/HistoryScrambler.h"
#include "sizing/history/HistoryText.h"
#include "support/QtEnvironment.h"
#include "support/TestSupport.h"
#include "support/WorkShell.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace gui;

namespace {

// Registers the shared Qt environment with GoogleTest before any test runs.
const auto* const env = ::testing::AddGlobalTestEnvironment(new testsupport::QtEnvironment());

using TSnapshot = std::map<QString, QString>;

// The casts are tried in order, and a widget of any other kind gives an empty string, so it still
// enters a snapshot but compares as blank.
QString shownText(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return t->toPlainText();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    return {};
}

// What a result shows: every named value field and unit of the page.
TSnapshot snapshot(const QWidget* page)
{
    // Keyed by object name, so the order findChildren returns does not matter; if two widgets
    // share a name, the later one overwrites the earlier.
    TSnapshot s;
    for (const QWidget* w : page->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        // isVisibleTo judges visibility relative to the page, so fields hidden on the page are
        // left out even when the page itself is not on screen.
        if (!w->isVisibleTo(page)) continue;
        if (name.startsWith("Ret") || name.startsWith("SB") || name.startsWith("CB")) s[name] = shownText(w);
    }
    return s;
}

// Answers the next file dialog with a path (or cancels it with an empty one).
void answerFileDialog(const QString& path)
{
    // The zero-delay timer fires only once the event loop runs, which happens inside the modal
    // dialog the following click opens. If no modal dialog is up by then, nothing is answered.
    QTimer::singleShot(0, [path] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        if (path.isEmpty()) {
            d->reject();
            return;
        }
        d->selectFile(path);
        // Accept is reached through the meta-object, so the dialog's own accept handling runs with
        // the selected file.
        QMetaObject::invokeMethod(d, "accept");
    });
}

// One work shell (temporary folder, application, history and main window) serves the whole suite.
// Each test starts with no work screen and scheme 0, and must leave things the same way.
class HistoryWorkTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        QString failure;
        // MakeWorkShell hands over ownership; release keeps it as a raw pointer that
        // TearDownTestSuite deletes. The other statics only borrow parts of it, so they are
        // cleared after the delete.
        s_work = testsupport::MakeWorkShell(&failure).release();
        ASSERT_NE(s_work, nullptr) << failure.toStdString();
        s_dir = s_work->dir.get();
        s_app = s_work->app.get();
        s_history = s_work->history.get();
        s_shell = s_work->shell.get();
    }
    static void TearDownTestSuite()
    {
        delete s_work;
        s_work = nullptr;
        s_shell = nullptr;
        s_history = nullptr;
        s_app = nullptr;
        s_dir = nullptr;
    }
    void SetUp() override
    {
        ASSERT_NE(s_shell, nullptr);
        // Drops messages left by an earlier test, so that each test reads only its own log.
        TakeNonInteractiveLog();
        base().DefaultSchemeID = 0;
    }
    void TearDown() override
    {
        // Freed screens go away through deferred deletion, so without settle the next test could
        // still find them with findChild.
        s_shell->FreeWorkScreens();
        settle();
        base().DefaultSchemeID = 0;
    }
    static void settle()
    {
        // Runs several passes, so that deletions posted while earlier ones run are flushed too.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    static sizing::TBaseClass& base() { return s_app->Base(); }
    static QString path(const QString& name) { return QDir(s_dir->path()).filePath(name); }
    // The working copy that an open writes while it runs; tests check that it is gone afterwards.
    static QString iniPath() { return HistoryIniPath(); }

    // Runs a work of the mode from New to its result; the result page.
    QWidget* work(int mode, const QString& model = QString())
    {
        // Each step that fails to reach the expected screen returns nullptr, and the tests assert
        // on that.
        s_shell->SelectMode(mode);
        s_shell->New();
        if (mode == wmGurippaSelect || mode == wmGurippaCalculat) {
            auto* g = qobject_cast<TFrmGurippaSelect*>(s_shell->CurrentWorkScreen());
            if (!g) return nullptr;
            if (mode == wmGurippaCalculat && !model.isEmpty())
                g->findChild<QComboBox*>("CBModel")->setCurrentText(model);
            g->SkbNextClick();
            // After Next, the gripper screen lands either on the extended conditions page, which
            // needs a second Next, or directly on the result.
            if (g->PageIndex() == TFrmGurippaSelect::PgExtCondition) g->SkbNext2Click();
            return g->PageIndex() == TFrmGurippaSelect::PgSelecteResult ? g->ResultPage() : nullptr;
        }
        auto* c = qobject_cast<TFrmSelectionActuator*>(s_shell->CurrentWorkScreen());
        if (!c) return nullptr;
        // In the check mode, an empty model leaves the field empty.
        if (mode == wmActuatorCalculat) c->findChild<QLineEdit*>("REModel_No")->setText(model);
        c->SkbNextClick();
        if (mode == wmActuatorSelect) {
            auto* s = qobject_cast<TFrmActuatorSelection*>(s_shell->CurrentWorkScreen());
            if (!s) return nullptr;
            // Not the first row, so that the reopened file must find it.
            auto* grid = s->findChild<QTableWidget*>("SGSeries");
            // Row 0 is the header, as gridLook assumes, so the last row is chosen only when the
            // list has more than one series.
            if (grid->rowCount() > 2) grid->setCurrentCell(grid->rowCount() - 1, 0);
            s->SkbNextClick();
        }
        return qobject_cast<TFrmResult*>(s_shell->CurrentWorkScreen());
    }

    // Saves through the page's Save button and its dialog.
    static void save(QWidget* page, const QString& file)
    {
        // An ASSERT here returns only from save, not from the test, so the caller goes on and
        // fails at its own later checks.
        auto* button = page->findChild<TSkinButton*>("SkbSave");
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        // Scheduled before the click because mouseClick does not return until the dialog is
        // closed.
        answerFileDialog(file);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Finds the result page without running anything, for use after Open has rebuilt the screens.
    static QWidget* resultOf(int mode)
    {
        if (mode == wmGurippaSelect || mode == wmGurippaCalculat) {
            auto* g = qobject_cast<TFrmGurippaSelect*>(s_shell->CurrentWorkScreen());
            return g && g->PageIndex() == TFrmGurippaSelect::PgSelecteResult ? g->ResultPage() : nullptr;
        }
        return qobject_cast<TFrmResult*>(s_shell->CurrentWorkScreen());
    }

    static QByteArray bytesOf(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeBytes(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Takes its argument by value and scrambles that copy in place.
    static QByteArray scrambled(QByteArray plain)
    {
        sizing::ScrambleHistoryBytes(plain);
        return plain;
    }

    static inline testsupport::WorkShell* s_work = nullptr;
    static inline QTemporaryDir* s_dir = nullptr;
    static inline TApplication* s_app = nullptr;
    static inline THistoryWork* s_history = nullptr;
    static inline TFrmMainShell* s_shell = nullptr;
};

TEST_F(HistoryWorkTest, EachKindSavedFromItsResultReopensTheSameScreensAndResult)
{
    // A model the selection finds, for the check modes.
    QWidget* first = work(wmActuatorSelect);
    ASSERT_NE(first, nullptr);
    const QString actuatorModel = qobject_cast<TFrmResult*>(first)->ModelNo();
    QWidget* grip = work(wmGurippaSelect);
    ASSERT_NE(grip, nullptr);
    const QString gripperModel = shownText(grip->findChild<QWidget*>("RetModel_No"));
    ASSERT_FALSE(gripperModel.isEmpty());

    const struct {
        int mode;
        const char* ext;
        QString model;
        int savedScheme;
        QStringList sections;
    } cases[] = {
        {wmActuatorSelect, "SEA", {}, 0, {"FrmSelectionActuator", "FrmActuatorSelection", "FrmResult"}},
        {wmActuatorCalculat, "CEA", actuatorModel, 0, {"FrmSelectionActuator", "FrmResult"}},
        {wmGurippaSelect, "SEG", {}, 0, {"FrmGurippaSelect"}},
        {wmGurippaCalculat, "CEG", gripperModel, 0, {"FrmGurippaSelect"}},
        // Saved in the inch-pound scheme, opened in the standard one: the file's units come back.
        {wmActuatorSelect, "SEA", {}, 1, {"FrmSelectionActuator", "FrmActuatorSelection", "FrmResult"}},
        {wmGurippaSelect, "SEG", {}, 1, {"FrmGurippaSelect"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ext) + " scheme " + std::to_string(c.savedScheme));
        // The scheme in force at save time; the reopen below always happens under scheme 0.
        base().DefaultSchemeID = c.savedScheme;
        QWidget* page = work(c.mode, c.model);
        ASSERT_NE(page, nullptr);
        const TSnapshot shown = snapshot(page);
        const QString file = path(QStringLiteral("work%1.%2").arg(c.savedScheme).arg(c.ext));
        // Removed first, so the bytes read below can only come from this save.
        QFile::remove(file);
        save(page, file);
        EXPECT_TRUE(TakeNonInteractiveLog().join('\n').contains("saved")) << "the success message";
        const QByteArray onDisk = bytesOf(file);
        ASSERT_FALSE(onDisk.isEmpty());
        // A plain history text starts with a section header in brackets, so a scrambled file must
        // not.
        EXPECT_FALSE(onDisk.startsWith("[")) << "the file on disk is scrambled";
        const auto text = sizing::ReadScrambledHistory(onDisk, *sizing::HistoryKindOfExtension(c.ext));
        ASSERT_TRUE(text.has_value()) << text.error().toStdString();
        // The sections name the screens stored, in the order listed for each case.
        EXPECT_EQ(text->Sections(), c.sections);
        // No temporary or plain copy is left beside it.
        for (const QString& name : QDir(s_dir->path()).entryList({"work*"}, QDir::Files | QDir::Hidden))
            EXPECT_TRUE(QRegularExpression("^work[01]\\.(SEA|CEA|SEG|CEG)$").match(name).hasMatch())
                << name.toStdString();

        base().DefaultSchemeID = 0;
        s_shell->FreeWorkScreens();
        // Switching to a different mode first means that the WorkMode check below proves Open took
        // the mode from the file.
        s_shell->SelectMode(c.mode == wmActuatorSelect ? wmGurippaCalculat : wmActuatorSelect);
        settle();
        ASSERT_TRUE(s_history->Open(*s_shell, file));
        EXPECT_EQ(s_app->WorkMode(), c.mode);
        QWidget* reopened = resultOf(c.mode);
        ASSERT_NE(reopened, nullptr)
            << TakeNonInteractiveLog().join("\n").toStdString() << " current: "
            << (qobject_cast<TFrmResult*>(s_shell->CurrentWorkScreen())
                    ? qobject_cast<TFrmResult*>(s_shell->CurrentWorkScreen())->ModelNo().toStdString()
                    : "none");
        // Comparing against the snapshot taken before saving covers both values and units,
        // including the scheme-1 cases.
        EXPECT_EQ(snapshot(reopened), shown);
        EXPECT_FALSE(QFile::exists(iniPath()));
        // Open reads the file but must not write it back.
        EXPECT_EQ(bytesOf(file), onDisk) << "opening changes no file";
        EXPECT_TRUE(TakeNonInteractiveLog().isEmpty());
    }
}

TEST_F(HistoryWorkTest, ABadFileIsRefusedWithItsNameAndOpensNothing)
{
    QWidget* page = work(wmGurippaSelect);
    ASSERT_NE(page, nullptr);
    const QString good = path("good.SEG");
    save(page, good);
    const QByteArray goodBytes = bytesOf(good);
    QByteArray plain = goodBytes;
    // A valid history text left unscrambled, which must still be refused as having no history
    // text.
    sizing::UnscrambleHistoryBytes(plain);
    // A fixed byte pattern, so the garbage case is the same on every run.
    QByteArray garbage(4096, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919 + 13) % 251);

    const struct {
        const char* file;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"truncated.SEG", goodBytes.left(goodBytes.size() / 2), "incomplete"},
        {"garbage.SEG", garbage, "no history text"},
        {"empty.SEG", QByteArray(), "empty"},
        {"huge.SEG", QByteArray(10 * 1024 * 1024, 'x'), "larger"},
        {"plain.SEG", plain, "no history text"},
        {"other.SEA", goodBytes, "not a SEA"},
        {"notes.txt", goodBytes, "ends in"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        s_shell->FreeWorkScreens();
        // A known mode with no screen open, so that a refusal can be seen to change neither.
        s_shell->SelectMode(wmActuatorCalculat);
        settle();
        writeBytes(path(c.file), c.bytes);
        // A stale working copy, which a refused open must still remove.
        writeBytes(iniPath(),
                   "[FrmGurippaSelect]\r\nDecimalSeparator=.\r\n"); // left by an open that never ended
        TakeNonInteractiveLog();
        EXPECT_FALSE(s_history->Open(*s_shell, path(c.file)));
        const QString log = TakeNonInteractiveLog().join('\n');
        EXPECT_TRUE(log.contains(c.file)) << log.toStdString();
        EXPECT_TRUE(log.contains(QLatin1String(c.says))) << log.toStdString();
        EXPECT_EQ(s_shell->CurrentWorkScreen(), nullptr);
        EXPECT_EQ(s_app->WorkMode(), wmActuatorCalculat);
        EXPECT_FALSE(QFile::exists(iniPath()));
        // A refused file is left byte for byte as it was.
        EXPECT_EQ(bytesOf(path(c.file)), c.bytes);
    }
    // No name and a missing file have messages of their own.
    const struct {
        QString file;
        const char* says;
    } missing[] = {{"  ", "choose"}, {path("nowhere.SEG"), "does not exist"}};
    for (const auto& c : missing) {
        EXPECT_FALSE(s_history->Open(*s_shell, c.file));
        EXPECT_TRUE(TakeNonInteractiveLog().join('\n').contains(QLatin1String(c.says)));
    }
    // The screens still work afterwards.
    EXPECT_NE(work(wmGurippaSelect), nullptr);
}

// Each cell of the series list as it looks: text, alignment and what it lets one do.
std::string gridLook(const QTableWidget* grid)
{
    QStringList look;
    for (int r = 1; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            if (const QTableWidgetItem* item = grid->item(r, c))
                look << QStringLiteral("%1,%2 %3 align %4 flags %5")
                            .arg(r)
                            .arg(c)
                            .arg(item->text())
                            .arg(int(item->textAlignment()))
                            .arg(int(item->flags()));
    return look.join('\n').toStdString();
}

TEST_F(HistoryWorkTest, TheReopenedSeriesListLooksAsTheOneItWasSavedFrom)
{
    QWidget* page = work(wmActuatorSelect);
    ASSERT_NE(page, nullptr);
    // Searched from the shell because the result is the current screen, while the series screen
    // still exists as a child of the shell.
    auto* series = s_shell->findChild<TFrmActuatorSelection*>();
    ASSERT_NE(series, nullptr);
    const std::string shown = gridLook(series->findChild<QTableWidget*>("SGSeries"));
    ASSERT_FALSE(shown.empty());
    const QString file = path("look.SEA");
    QFile::remove(file);
    save(page, file);
    TakeNonInteractiveLog();

    s_shell->FreeWorkScreens();
    settle();
    ASSERT_TRUE(s_history->Open(*s_shell, file));
    ASSERT_NE(resultOf(wmActuatorSelect), nullptr);
    series = s_shell->findChild<TFrmActuatorSelection*>();
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(gridLook(series->findChild<QTableWidget*>("SGSeries")), shown);
    EXPECT_TRUE(TakeNonInteractiveLog().isEmpty());
}

TEST_F(HistoryWorkTest, NewRestoresNothingEvenWithAWorkingCopyLeftBehind)
{
    // A working copy such as an interrupted open leaves behind, holding a series index that New
    // must ignore.
    writeBytes(iniPath(), "[FrmGurippaSelect]\r\nCBSeries.ItemIndex=2\r\nDecimalSeparator=.\r\n");
    s_shell->SelectMode(wmGurippaSelect);
    s_shell->New();
    auto* g = qobject_cast<TFrmGurippaSelect*>(s_shell->CurrentWorkScreen());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->SeriesIndex(), 0);
    EXPECT_EQ(g->PageIndex(), TFrmGurippaSelect::PgCondition);
    // Removed so that later tests do not meet this working copy.
    QFile::remove(iniPath());
}

TEST_F(HistoryWorkTest, ABadValueStopsTheRestoreOfItsScreenWhichStaysUsable)
{
    QWidget* result = work(wmActuatorSelect);
    ASSERT_NE(result, nullptr);
    const QString good = path("values.SEA");
    save(result, good);
    QByteArray plain = bytesOf(good);
    sizing::UnscrambleHistoryBytes(plain);
    // The separator that history files use; the first case writes the other one, so its value
    // cannot be read.
    const QChar sep = HistoryDecimalSeparator();
    const QByteArray other = sep == '.' ? "," : ".";
    const struct {
        const char* what;
        QByteArray from, to;
    } cases[] = {
        {"the other decimal separator", "SBStroke.CurNum=", "SBStroke.CurNum=1" + other + "5\r\nX="},
        {"two billion grid rows", "SGSeries.RowCount=", "SGSeries.RowCount=2000000000\r\nX="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bad = plain;
        ASSERT_TRUE(bad.contains(c.from));
        bad.replace(c.from, c.to);
        const QString file = path(QStringLiteral("bad.SEA"));
        writeBytes(file, scrambled(bad));
        s_shell->FreeWorkScreens();
        settle();
        TakeNonInteractiveLog();
        // The file as a whole opens; the bad value is reported with the file's name instead.
        EXPECT_TRUE(s_history->Open(*s_shell, file));
        const QString log = TakeNonInteractiveLog().join('\n');
        EXPECT_TRUE(log.contains("bad.SEA")) << log.toStdString();
        // The screen that met the value stays, and nothing after it was opened.
        QWidget* current = s_shell->CurrentWorkScreen();
        ASSERT_NE(current, nullptr);
        // The restore stops at the screen holding the bad value, so the result is never reached.
        EXPECT_EQ(qobject_cast<TFrmResult*>(current), nullptr);
        EXPECT_FALSE(QFile::exists(iniPath()));
        if (auto* series = qobject_cast<TFrmActuatorSelection*>(current)) {
            // The two-billion row count is not applied as written.
            EXPECT_LT(series->findChild<QTableWidget*>("SGSeries")->rowCount(), 10000);
        }
    }
}

TEST_F(HistoryWorkTest, AModelNumberWithQuotesAndSqlReachesTheScreensAsTextOnly)
{
    QWidget* result = work(wmActuatorSelect);
    ASSERT_NE(result, nullptr);
    const QString model = qobject_cast<TFrmResult*>(result)->ModelNo();
    ASSERT_NE(work(wmActuatorCalculat, model), nullptr);
    const QString file = path("quoted.CEA");
    save(qobject_cast<TFrmResult*>(s_shell->CurrentWorkScreen()), file);
    QByteArray plain = bytesOf(file);
    sizing::UnscrambleHistoryBytes(plain);
    const QByteArray hostile = "X' OR '1'='1'; DROP TABLE Actuator; --";
    // The exact line must exist with CRLF endings, otherwise the replace below would do nothing.
    const QByteArray line = "REModel_No.Text=" + model.toUtf8() + "\r\n";
    ASSERT_TRUE(plain.contains(line)) << plain.left(2000).toStdString();
    plain.replace(line, "REModel_No.Text=" + hostile + "\r\n");
    writeBytes(file, scrambled(plain));
    s_shell->FreeWorkScreens();
    settle();
    EXPECT_TRUE(s_history->Open(*s_shell, file));
    // The check finds no row for it and the page says the model is missing;
    // the text went everywhere as it was typed.
    auto* conditions = s_shell->findChild<TFrmSelectionActuator*>();
    ASSERT_NE(conditions, nullptr);
    EXPECT_EQ(conditions->findChild<QLineEdit*>("REModel_No")->text(), QString::fromUtf8(hostile));
    auto* page = qobject_cast<TFrmResult*>(s_shell->CurrentWorkScreen());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ModelNo(), QString::fromUtf8(hostile));
    // The model text is searched for as a plain value, so no row matches it.
    EXPECT_FALSE(page->HasModel());
    TakeNonInteractiveLog();
    // The table is still there and whole.
    sizing::TEngineContext ctx = base().Engine();
    EXPECT_TRUE(ctx.ExecuteQuery("Select Count(*) As N From Actuator"));
    EXPECT_GT(base().QueryResult.rowCount(), 0);
}

TEST_F(HistoryWorkTest, TheCommandOffersTheFourKindsAndACancelOpensNothing)
{
    // The filter starts with the kind of the given mode, and the other three kinds follow.
    const QString filter = THistoryWork::OpenFilter(wmGurippaSelect);
    EXPECT_TRUE(filter.startsWith("SEG(*.SEG)"));
    for (const char* kind : {"SEA(*.SEA)", "CEA(*.CEA)", "CEG(*.CEG)"})
        EXPECT_TRUE(filter.contains(kind)) << kind;
    // The main window's History button runs the command.
    auto* button = s_shell->findChild<TSkinButton*>("skbHistory");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    // An empty path makes the dialog helper cancel, and the cancel must open nothing and say
    // nothing.
    answerFileDialog(QString());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(s_shell->CurrentWorkScreen(), nullptr);
    EXPECT_TRUE(TakeNonInteractiveLog().isEmpty());
    // And with a file chosen in its dialog, the work opens.
    QWidget* result = work(wmGurippaSelect);
    ASSERT_NE(result, nullptr);
    const QString file = path("fromdialog.SEG");
    save(result, file);
    s_shell->FreeWorkScreens();
    settle();
    // The same button, with this file chosen in its dialog, must reopen the saved work up to its
    // result.
    answerFileDialog(file);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_NE(resultOf(wmGurippaSelect), nullptr);
}

} // namespace
