// The series screen of selection mode on the shipped catalogue: opened from the
// final filter of real selections, narrowed by motor type, and on to the result.
#include "gui/actuator/ActuatorFlow.h"
#include "gui/actuator/FrmActuatorSelection.h"
#include "gui/core/AppServices.h"
#include "gui/core/Application.h"
#include "gui/core/Panel.h"
#include "gui/core/SkinButton.h"
#include "gui/history/FormStateFile.h"
#include "gui/result/FrmResult.h"
#include "sizing/actuator/ActuatorConditionStr.h"
#include "sizing/actuator/SelectionEngine.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/DataTable.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/history/HistoryText.h"
#include "sizing/locale/XMLLan.h"
#include "support/ChooseInList.h"
#include "support/QtEnvironment.h"
#include "support/TestSupport.h"
#include "support/WorkScreens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSet>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace gui;

namespace {

// Registered with gtest during static initialisation, so the Qt environment is in place before any
// test runs; the pointer is kept only so that the call is made.
const auto* const env = ::testing::AddGlobalTestEnvironment(new testsupport::QtEnvironment());

// Elements put first into the copy's English file, so that they win over any of
// the same name: the screen's texts with short MoSpec lists, and the
// condition screen's repeatability names.
const char* const ScreenElements = R"xml(<FrmActuatorSelection>
      <Item ItemName="SGSeries.Cells[0,0]" value="Size"/>
      <Item ItemName="SGSeries.Cells[1,0]" value="Lead"/>
      <Item ItemName="SGSeries.Cells[2,0]" value="Repeatability"/>
      <Item ItemName="SGSeries.Cells[3,0]" value="Motor"/>
      <Item ItemName="SGSeries.Hint" value="Choose a model"/>
      <Item ItemName="LblRecommend.Caption" value="Pick %1 (%2)"/>
      <Item ItemName="SkbNext.Caption" value="Next"/>
      <MoSpecQDR><Line>QDR rod</Line><Line>Strokes 50 to 400 mm</Line></MoSpecQDR>
      <MoSpecQDS><Line>QDS slider</Line><Line>Belt or ball screw</Line><Line>Linear guide</Line></MoSpecQDS>
      <MoSpecQDT><Line>QDT slide table</Line></MoSpecQDT>
    </FrmActuatorSelection>
    )xml";
// Gives the condition screen three repeatability names. The first has spaces around it while
// RepeatabilityNames holds it trimmed, so the grid test expects the screen to trim each name
// before showing it.
const char* const RepeatabilityElement = R"xml(<FrmSelectionActuator>
      <Item ItemName="CBRepeatability.Items.Count" value="3"/>
      <Item ItemName="CBRepeatability.Items.Strings[0]" value=" ±0.02 (screw) "/>
      <Item ItemName="CBRepeatability.Items.Strings[1]" value="±0.05 (table)"/>
      <Item ItemName="CBRepeatability.Items.Strings[2]" value="±0.08 (belt)"/>
    </FrmSelectionActuator>
    )xml";
// Has no CBRepeatability items at all, so the grid has no names to map RepeatabilityID to and
// falls back to the stored Repeatability text (see
// WithoutTheRepeatabilityNamesTheStoredTextShows).
const char* const NoRepeatabilityElement = R"xml(<FrmSelectionActuator>
      <Item ItemName="CmbMs.Items.Count" value="0"/>
    </FrmSelectionActuator>
    )xml";
// Indexed by the RepeatabilityID of a row; QStringList::value returns an empty string for any id
// outside 0 to 2.
const QStringList RepeatabilityNames{"±0.02 (screw)", "±0.05 (table)", "±0.08 (belt)"};

// Conditions shared by every series: 25 degrees, the given type and series, a stroke copied into
// StrokeStd as well, and a1 and a2 of 1000. The three callers below add the mass, speed and
// offsets.
sizing::TConditionJudge Base(const char* series, qint32 type, double stroke)
{
    sizing::TConditionJudge c;
    c.Temperature = 25;
    c.TypeID = type;
    c.Series = series;
    c.Stroke = c.StrokeStd = stroke;
    c.a1 = c.a2 = 1000;
    return c;
}

sizing::TConditionJudge Rod()
{
    // Rod conditions on series QDR, type 1, a 100 mm stroke and a 3 kg load; the first test
    // requires at least two suitable rows for each of these three condition sets.
    sizing::TConditionJudge c = Base("QDR", 1, 100);
    c.m = 3;
    c.V = 200;
    return c;
}

sizing::TConditionJudge Slider()
{
    // Slider conditions on QDS, type 2, with Drive 1 and all three offsets at 50.
    sizing::TConditionJudge c = Base("QDS", 2, 300);
    c.Drive = 1;
    c.m = 5;
    c.V = 500;
    c.Lx = c.Ly = c.Lz = 50;
    return c;
}

sizing::TConditionJudge Table()
{
    // Slide-table conditions on QDT, type 3, with the shortest stroke and the lightest load of the
    // three.
    sizing::TConditionJudge c = Base("QDT", 3, 50);
    c.m = 1;
    c.V = 100;
    c.Lx = c.Ly = c.Lz = 20;
    return c;
}

// One suitable row as the engine's QueryResult holds it. motor is Motor_type_ID, used as an index
// into MotorTypeNames; repeatabilityId indexes RepeatabilityNames.
struct Row {
    QString model;
    int size = 0;
    QString lead;
    int repeatabilityId = 0;
    QString repeatability;
    int motor = 0;
};

// Every test runs on its own temporary copy of the program folder, with the screen texts written
// into the copy before the session opens.
class ActuatorSelectionTest : public ::testing::Test {
  protected:
    // Starts with the repeatability names; a test that needs the other condition element calls
    // start again, and start closes this session first.
    void SetUp() override { start(RepeatabilityElement); }
    void TearDown() override
    {
        // The session is closed while non-interactive mode is still on, so nothing shut down
        // during Close can open a box.
        reset();
        SetNonInteractive(false);
    }
    void reset() { session.Close(); }

    void start(const char* conditionElement)
    {
        // Closing comes before dir is replaced, because replacing it deletes the previous
        // temporary folder that the open session was using.
        reset();
        dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(dir->isValid());
        ASSERT_TRUE(testsupport::CopyProgramFolder(dir->path()));
        ASSERT_TRUE(
            testsupport::PutScreenElements(dir->path(), QByteArray(ScreenElements) + conditionElement));

        // The program folder must point at the copy before Open, so the session loads the copied
        // catalogue and language files.
        sizing::SetProgramFolder(dir->path());
        SetNonInteractive(true);
        TakeNonInteractiveLog();
        // Open returns an error text, which is empty on success.
        const QString failed = session.Open();
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    }

    QString pageName() const { return session.PageName(); }
    sizing::TBaseClass* base() const { return sizing::BaseClass(); }

    // What a successful selection leaves: the filter and, read from the
    // engine's result, the suitable rows in their order.
    QString select(const sizing::TConditionJudge& c, std::vector<Row>& rows)
    {
        // SelectByConditions returns 0 on success and fills filter. ConditionJudge is also stored
        // on the base, so the screen and result page work from these same conditions.
        sizing::TEngineContext ctx = base()->Engine();
        QString filter;
        EXPECT_EQ(sizing::SelectByConditions(ctx, c, filter), 0) << c.Series.toStdString();
        base()->ConditionJudge = c;
        const sizing::DataTable& t = base()->QueryResult;
        rows.clear();
        for (int r = 0; r < t.rowCount(); ++r)
            rows.push_back(Row{t.value(r, "Model_No").toString(), t.value(r, "Size_DB").toInt(),
                               QString::number(t.value(r, "Feed_screw_lead").toDouble()),
                               t.value(r, "RepeatabilityID").toInt(), t.value(r, "Repeatability").toString(),
                               t.value(r, "Motor_type_ID").toInt()});
        return filter;
    }

    static QPixmap mountingPicture()
    {
        // A solid darkCyan picture, so the result page test can recognise it from its centre pixel
        // alone.
        QPixmap pm(60, 40);
        pm.fill(Qt::darkCyan);
        return pm;
    }

    TFrmActuatorSelection* open(const QString& filter)
    {
        // The type and mounting texts are set before every OpenSeries, because the screen shows
        // them in LabType, while the caption passed here goes to LabMs.
        app->ActuatorTexts().TypeText = "Rod type";
        app->ActuatorTexts().MountingText = "Horizontal";
        return flow->OpenSeries(filter, mountingPicture(), "Horizontal mounting");
    }

    template <class W> static W* child(QWidget* screen, const char* name)
    {
        // A missing child is recorded as a failure that names it; null is still returned.
        W* w = screen->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The model numbers of the grid, from row 1.
    static QStringList models(QTableWidget* grid)
    {
        // Row 0 is the hidden title row and column 4 holds the model number; a row with no item in
        // that column gives an empty string.
        QStringList out;
        for (int r = 1; r < grid->rowCount(); ++r)
            out << (grid->item(r, 4) ? grid->item(r, 4)->text() : QString());
        return out;
    }
    static QString cell(QTableWidget* grid, int row, int column)
    {
        return grid->item(row, column) ? grid->item(row, column)->text() : QString();
    }

    // The session owns the application, host and flow. The three members below are references to
    // its pointers, so they follow the session through Close and a later Open.
    testsupport::ScreenSession session;
    std::unique_ptr<TApplication>& app = session.app;
    std::unique_ptr<testsupport::TestHost>& host = session.host;
    std::unique_ptr<TActuatorFlow>& flow = session.flow;
    std::unique_ptr<QTemporaryDir> dir;
};

} // namespace

TEST_F(ActuatorSelectionTest, ARealSelectionListsExactlyItsRowsOnPageElectric)
{
    // Each case pairs a condition set with the MoSpec lines that ScreenElements gives its series.
    const struct {
        const char* name;
        sizing::TConditionJudge conditions;
        QStringList specLines;
    } cases[] = {
        {"rod", Rod(), {"QDR rod", "Strokes 50 to 400 mm"}},
        {"slider", Slider(), {"QDS slider", "Belt or ball screw", "Linear guide"}},
        {"slide table", Table(), {"QDT slide table"}},
    };
    // Entries 0 and 1 are the motor types that rows carry; entry 2 is the entry standing for all
    // motor types, which the combo box lists first.
    const auto& motorNames = sizing::MotorTypeNames();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Row> rows;
        const QString filter = select(c.conditions, rows);
        ASSERT_GE(rows.size(), 2u);
        TFrmActuatorSelection* screen = open(filter);
        ASSERT_NE(screen, nullptr);

        EXPECT_EQ(pageName(), "Electric");
        EXPECT_EQ(host->CurrentScreen(), screen);
        EXPECT_TRUE(screen->isVisible());
        EXPECT_EQ(base()->HelpTopic, "4-1-2.htm");
        EXPECT_EQ(cell(child<QTableWidget>(screen, "SGType"), 0, 0), c.conditions.Series);
        EXPECT_EQ(child<QPlainTextEdit>(screen, "MoSpec")->toPlainText().split('\n'), c.specLines);
        EXPECT_EQ(child<QLabel>(screen, "LabType")->text(), "Rod type");
        EXPECT_EQ(child<QLabel>(screen, "LabMs")->text(), "Horizontal mounting");

        // The motor types of the rows, each once, after the entry for all of them.
        QStringList expectedMotors{motorNames[2]};
        // The expected list follows first appearance in the rows; for example rows with motors 1,
        // 0, 1 give all, names[1], names[0].
        for (const Row& r : rows)
            if (!expectedMotors.contains(motorNames[size_t(r.motor)]))
                expectedMotors << motorNames[size_t(r.motor)];
        auto* motor = child<QComboBox>(screen, "CBMotor_type");
        QStringList offered;
        for (int i = 0; i < motor->count(); ++i)
            offered << motor->itemText(i);
        EXPECT_EQ(offered, expectedMotors);
        EXPECT_EQ(motor->currentIndex(), 0);

        auto* grid = child<QTableWidget>(screen, "SGSeries");
        // One more row than results, because row 0 holds the column titles.
        ASSERT_EQ(grid->rowCount(), int(rows.size()) + 1);
        for (size_t i = 0; i < rows.size(); ++i) {
            const int r = int(i) + 1;
            SCOPED_TRACE(rows[i].model.toStdString());
            // Column layout: 0 size, 1 lead, 2 repeatability name, 3 motor name, 4 model number, 5
            // motor type id as a number.
            EXPECT_EQ(cell(grid, r, 0), QString::number(rows[i].size));
            EXPECT_EQ(cell(grid, r, 1), rows[i].lead);
            EXPECT_EQ(cell(grid, r, 2), RepeatabilityNames.value(rows[i].repeatabilityId));
            EXPECT_EQ(cell(grid, r, 3), motorNames[size_t(rows[i].motor)]);
            EXPECT_EQ(cell(grid, r, 4), rows[i].model);
            EXPECT_EQ(cell(grid, r, 5), QString::number(rows[i].motor));
        }
        // Title in row 0, shown by the header; model and motor number hidden.
        EXPECT_TRUE(grid->isRowHidden(0));
        // The title row is hidden and the header shows the titles instead; "Lead" comes from
        // SGSeries.Cells[1,0] in ScreenElements.
        EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Lead");
        EXPECT_TRUE(grid->isColumnHidden(4));
        EXPECT_TRUE(grid->isColumnHidden(5));
        // Opening highlights the first row, so the chosen model is that of the first result.
        EXPECT_EQ(screen->ChosenModel(), rows.front().model);
    }
}

TEST_F(ActuatorSelectionTest, TheMotorTypeNarrowsTheListAndAllMotorTypesRestoresIt)
{
    std::vector<Row> rows;
    const QString filter = select(Rod(), rows);
    TFrmActuatorSelection* screen = open(filter);
    ASSERT_NE(screen, nullptr);
    auto* motor = child<QComboBox>(screen, "CBMotor_type");
    auto* grid = child<QTableWidget>(screen, "SGSeries");
    const auto& names = sizing::MotorTypeNames();
    QStringList all;
    for (const Row& r : rows)
        all << r.model;

    // Both real motor types must occur among the rod results, or there would be nothing to narrow
    // to.
    for (int type : {0, 1}) {
        SCOPED_TRACE(type);
        QStringList expected;
        for (const Row& r : rows)
            if (r.motor == type) expected << r.model;
        ASSERT_FALSE(expected.isEmpty());
        testsupport::ChooseInList(motor, names[size_t(type)]);
        EXPECT_EQ(models(grid), expected);
        for (int r = 1; r < grid->rowCount(); ++r)
            EXPECT_EQ(cell(grid, r, 3), names[size_t(type)]);
    }
    // Choosing the entry for all motor types gives back every row, in the order of the engine's
    // result.
    testsupport::ChooseInList(motor, names[2]);
    EXPECT_EQ(models(grid), all);

    // A name that is no motor type selects no row: the grid stays as it was.
    motor->addItem("Linear motor");
    // An entry with no motor type behind it leaves the previous, complete list in the grid.
    testsupport::ChooseInList(motor, "Linear motor");
    EXPECT_EQ(models(grid), all);
}

// Whatever refills the list, the highlight starts on its first row; Next and a
// double click open only the row highlighted in the list as it now stands.
TEST_F(ActuatorSelectionTest, EveryRefillHighlightsTheFirstRowAndNextOpensOnlyTheHighlightedRow)
{
    // Each step starts from row 3 highlighted and must land on row 1, which the asserts check.
    std::vector<Row> rows;
    const QString filter = select(Rod(), rows);
    TFrmActuatorSelection* screen = open(filter);
    ASSERT_NE(screen, nullptr);
    auto* motor = child<QComboBox>(screen, "CBMotor_type");
    auto* grid = child<QTableWidget>(screen, "SGSeries");
    const auto& names = sizing::MotorTypeNames();
    auto clickRow = [&](int row) {
        // Scrolling first keeps the target inside the viewport, so the click at the centre of
        // column 1 hits that row.
        grid->scrollToItem(grid->item(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(row, 1)).center());
    };
    // Gives -1 unless exactly one row is highlighted, so a spread or empty selection counts as no
    // choice.
    auto highlighted = [&] {
        const QList<QTableWidgetSelectionRange> ranges = grid->selectedRanges();
        return ranges.size() == 1 && ranges[0].rowCount() == 1 ? ranges[0].topRow() : -1;
    };
    // Rows 1 to 4 must exist for clickRow(3) and the double click on row 4.
    ASSERT_GT(grid->rowCount(), 4);

    const struct {
        const char* name;
        std::function<void()> refill;
    } refills[] = {
        {"motor type", [&] { testsupport::ChooseInList(motor, names[1]); }},
        {"all motor types again", [&] { testsupport::ChooseInList(motor, names[2]); }},
        {"the same motor type again", [&] { testsupport::ChooseInList(motor, names[2]); }},
        {"a new selection", [&] { open(filter); }},
    };
    for (const auto& r : refills) {
        SCOPED_TRACE(r.name);
        clickRow(3);
        ASSERT_EQ(highlighted(), 3);
        r.refill();
        EXPECT_EQ(highlighted(), 1);
        EXPECT_EQ(grid->currentRow(), 1);
        EXPECT_EQ(screen->ChosenModel(), cell(grid, 1, 4));
    }

    // A row whose highlight was taken away is no choice: Next does nothing.
    clickRow(2);
    // The current cell stays on row 2 but nothing is highlighted, so ChosenModel follows the
    // highlight rather than the current cell and gives an empty string.
    grid->clearSelection();
    EXPECT_EQ(screen->ChosenModel(), "");
    QTest::mouseClick(child<TSkinButton>(screen, "SkbNext"), Qt::LeftButton);
    EXPECT_EQ(pageName(), "Electric");

    // A double click opens the row it highlights.
    grid->scrollToItem(grid->item(4, 0));
    // The single click highlights row 4 first; the double click at the same point then opens it.
    const QPoint at = grid->visualItemRect(grid->item(4, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    auto* result = qobject_cast<TFrmResult*>(host->CurrentScreen());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->ModelNo(), cell(grid, 4, 4));
}

TEST_F(ActuatorSelectionTest, NextOpensTheResultOfTheChosenRowWithTheMountingAndMotorType)
{
    std::vector<Row> rows;
    const QString filter = select(Slider(), rows);
    TFrmActuatorSelection* screen = open(filter);
    ASSERT_NE(screen, nullptr);
    auto* grid = child<QTableWidget>(screen, "SGSeries");
    // A row of the second motor type, chosen with the mouse.
    int row = 0;
    // Finds the first row of motor type 1; grid rows are one ahead of the result rows because of
    // the title row, and the loop stops once row is set.
    for (size_t i = 0; i < rows.size() && !row; ++i)
        if (rows[i].motor == 1) row = int(i) + 1;
    ASSERT_GT(row, 0);
    grid->scrollToItem(grid->item(row, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualItemRect(grid->item(row, 1)).center());
    ASSERT_EQ(screen->ChosenModel(), rows[size_t(row - 1)].model);

    // The time from Next to the result page is recorded as a test property and is not asserted.
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(child<TSkinButton>(screen, "SkbNext"), Qt::LeftButton);
    const qint64 elapsed = clock.elapsed();
    auto* result = qobject_cast<TFrmResult*>(host->CurrentScreen());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->ModelNo(), rows[size_t(row - 1)].model);
    EXPECT_EQ(pageName(), "Result");
    // The chosen row's motor type, as id and as name, is written into the base's conditions when
    // Next opens the result.
    EXPECT_EQ(base()->ConditionJudge.MotorTypeID, 1);
    EXPECT_EQ(base()->ConditionJudge.MotorType, sizing::MotorTypeNames()[1]);
    const QImage shown = result->findChild<QLabel*>("ImgMs")->pixmap().toImage();
    ASSERT_FALSE(shown.isNull());
    // The picture passed to OpenSeries reaches the result page's ImgMs, checked by its centre
    // pixel.
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::darkCyan));
    RecordProperty("NextToResultMs", int(elapsed));
}

TEST_F(ActuatorSelectionTest, OneSuitableVariantGivesOneRowAndNextOpensIt)
{
    std::vector<Row> rows;
    select(Table(), rows);
    const QString model = rows.back().model;
    // The filter of a selection narrowed to one model number.
    TFrmActuatorSelection* screen = open(" And Model_No='" + model + "'");
    ASSERT_NE(screen, nullptr);
    auto* grid = child<QTableWidget>(screen, "SGSeries");
    EXPECT_EQ(models(grid), QStringList{model});
    QTest::mouseClick(child<TSkinButton>(screen, "SkbNext"), Qt::LeftButton);
    auto* result = qobject_cast<TFrmResult*>(host->CurrentScreen());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->ModelNo(), model);
}

TEST_F(ActuatorSelectionTest, ReturnAndCancelLeaveTheScreenAndItIsReusedNextTime)
{
    std::vector<Row> rows;
    const QString filter = select(Rod(), rows);
    TFrmActuatorSelection* first = open(filter);
    ASSERT_NE(first, nullptr);

    const struct {
        const char* button;
        const char* page;
        const char* help;
    } cases[] = {{"SkbReturn", "WorkPage", "4-1-1.htm"}, {"SkbCancel", "MainPage", "3.htm"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Every open after the first returns the same screen object rather than a new one.
        TFrmActuatorSelection* screen = open(filter);
        EXPECT_EQ(screen, first);
        QTest::mouseClick(child<TSkinButton>(screen, c.button), Qt::LeftButton);
        EXPECT_FALSE(screen->isVisible());
        EXPECT_EQ(pageName(), c.page);
        EXPECT_EQ(base()->HelpTopic, c.help);
    }
    // Freed with the other work screens; the next selection makes a new one.
    host->FreeScreens();
    // After FreeScreens the series panel holds exactly one selection screen, so the freed one is
    // gone and a new one was made.
    TFrmActuatorSelection* again = open(filter);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(host->Panel(TWorkHost::TPage::Series)->findChildren<TFrmActuatorSelection*>().size(), 1);
}

TEST_F(ActuatorSelectionTest, ARestoredScreenPressesNextByItselfWithTheModelTheFileNames)
{
    std::vector<Row> rows;
    const QString filter = select(Rod(), rows);
    const auto& names = sizing::MotorTypeNames();
    QString firstServo, lastServo;
    // Finds the first and the last rod rows of motor type 1; with only one such row the two are
    // the same model.
    for (const Row& r : rows)
        if (r.motor == 1) {
            if (firstServo.isEmpty()) firstServo = r.model;
            lastServo = r.model;
        }
    ASSERT_FALSE(lastServo.isEmpty());
    // The file keeps the motor type but no highlighted row: the model of its
    // result section picks the row, the first one when it names none (or one
    // that is not in the list).
    const struct {
        QString named, expected;
    } cases[] = {{lastServo, lastServo}, {QString(), firstServo}, {"NO-SUCH-MODEL", firstServo}};
    // Each case opens the same filter with a different model named by the history source; a
    // missing or unknown name falls back to the first row of the narrowed list.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named.toStdString());
        // The series screen restores; the result page it opens finds nothing to restore.
        flow->SetFormStateRestorer([&](QWidget* screen) {
            // Only the series screen is restored; returning false for the result page leaves it as
            // it opens.
            if (!qobject_cast<TFrmActuatorSelection*>(screen)) return false;
            screen->findChild<QComboBox*>("CBMotor_type")->setCurrentText(names[1]);
            return true;
        });
        flow->SetHistoryModelSource([&] { return c.named; });
        // Opening runs the restorer and then presses Next without a click, so the current screen
        // is already the result page.
        open(filter);
        auto* result = qobject_cast<TFrmResult*>(host->CurrentScreen());
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->ModelNo(), c.expected);
    }
}

TEST_F(ActuatorSelectionTest, WithoutTheRepeatabilityNamesTheStoredTextShows)
{
    // Restarts on a fresh copy whose condition screen has no repeatability names.
    start(NoRepeatabilityElement);
    std::vector<Row> rows;
    const QString filter = select(Table(), rows);
    TFrmActuatorSelection* screen = open(filter);
    ASSERT_NE(screen, nullptr);
    auto* grid = child<QTableWidget>(screen, "SGSeries");
    ASSERT_EQ(grid->rowCount(), int(rows.size()) + 1);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(cell(grid, int(i) + 1, 2), rows[i].repeatability);
}

// The margin columns of each listed model are what its result page shows:
// the highest load factor of its rows, the name of that row, and T in the
// unit of the page's T button.
TEST_F(ActuatorSelectionTest, MarginColumnsShowWhatEachResultPageShows)
{
    // The same checks for all three series.
    const struct {
        const char* name;
        sizing::TConditionJudge conditions;
    } cases[] = {{"rod", Rod()}, {"slider", Slider()}, {"slide table", Table()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Row> rows;
        const QString filter = select(c.conditions, rows);
        TFrmActuatorSelection* screen = open(filter);
        ASSERT_NE(screen, nullptr);
        auto* grid = child<QTableWidget>(screen, "SGSeries");
        ASSERT_EQ(grid->rowCount(), int(rows.size()) + 1);
        EXPECT_FALSE(grid->isColumnHidden(TFrmActuatorSelection::RateColumn));
        // The first rows, and the last.
        QList<int> looked{1, 2, grid->rowCount() - 1};
        for (int row : looked) {
            // Each row needs the series screen again, since the previous step left the result page
            // in front; the same screen object, and so the same grid, comes back.
            screen = open(filter);
            const QString model = cell(grid, row, 4);
            SCOPED_TRACE(model.toStdString());
            const QString rate = cell(grid, row, TFrmActuatorSelection::RateColumn);
            const QString item = cell(grid, row, TFrmActuatorSelection::RateRowColumn);
            const QString t = cell(grid, row, TFrmActuatorSelection::CycleTimeColumn);
            const QString header = grid->horizontalHeaderItem(TFrmActuatorSelection::CycleTimeColumn)->text();
            grid->setCurrentCell(row, 0);
            ASSERT_EQ(screen->ChosenModel(), model);
            screen->SkbNextClick();
            auto* result = qobject_cast<TFrmResult*>(host->CurrentScreen());
            ASSERT_NE(result, nullptr);
            ASSERT_EQ(result->ModelNo(), model);

            // The highest load factor the page shows, the first of equal ones.
            double highest = -1;
            // highest starts below any percentage, so the first shown value wins; the strict
            // comparison keeps the first of equal values.
            QString highestText, highestName;
            for (int n = 1; n <= 9; ++n) {
                auto* rateField = result->findChild<QLineEdit*>(QString("RetRate%1").arg(n));
                auto* panel = result->findChild<QWidget*>(QString("PnlRow%1").arg(n));
                // Only rate fields whose panel is visible and whose text ends in '%' count; for
                // example "12.5%" gives 12.5.
                if (!rateField || !panel || !panel->isVisibleTo(result)) continue;
                const QString shown = rateField->text();
                if (!shown.endsWith('%')) continue;
                const double value = shown.chopped(1).toDouble();
                if (value > highest) {
                    highest = value;
                    highestText = shown;
                    highestName = result->findChild<QLabel*>(QString("LblName%1").arg(n))->text();
                }
            }
            ASSERT_FALSE(highestText.isEmpty());
            EXPECT_EQ(rate, highestText);
            EXPECT_EQ(item, highestName);
            // The T column holds the text of RetT, and its title ends with the unit of SBT in
            // brackets.
            EXPECT_EQ(t, result->findChild<QLineEdit*>("RetT")->text());
            const QString unit = result->findChild<QAbstractButton*>("SBT")->text();
            EXPECT_TRUE(header.endsWith("(" + unit + ")")) << header.toStdString();
        }
    }
}

// A click on a title sorts by that column, a second click the other way
// round; the title row stays, the highlighted model stays highlighted and
// Next opens it; a refill keeps the order; the history file keeps the six
// columns it always kept.
TEST_F(ActuatorSelectionTest, ATitleClickSortsAndTheChosenModelStaysChosen)
{
    // The cases run in order and build on one another: a second click on RateColumn turns it
    // descending, a new column starts ascending, and two clicks on column 1 end descending.
    std::vector<Row> rows;
    const QString filter = select(Rod(), rows);
    TFrmActuatorSelection* screen = open(filter);
    ASSERT_NE(screen, nullptr);
    auto* grid = child<QTableWidget>(screen, "SGSeries");
    ASSERT_GT(grid->rowCount(), 4);
    QHeaderView* header = grid->horizontalHeader();
    const auto key = [&](int row, int column) {
        // The sort key is stored under Qt::UserRole; a cell without one counts as infinity, so it
        // goes last when ascending.
        const QVariant v = grid->item(row, column)->data(Qt::UserRole);
        return v.isValid() ? v.toDouble() : std::numeric_limits<double>::infinity();
    };
    const auto clickTitle = [&](int column) {
        // Clicks the centre of the column's section in the header's viewport.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                                 header->height() / 2));
    };
    QStringList before = models(grid);
    const int chosenRow = 3;
    grid->setCurrentCell(chosenRow, 0);
    const QString chosen = screen->ChosenModel();

    const struct {
        int column;
        int clicks;
        bool ascending;
    } cases[] = {
        {TFrmActuatorSelection::RateColumn, 1, true},
        {TFrmActuatorSelection::RateColumn, 1, false},
        {TFrmActuatorSelection::CycleTimeColumn, 1, true},
        {0, 1, true},
        {1, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        for (int i = 0; i < c.clicks; ++i)
            clickTitle(c.column);
        EXPECT_EQ(screen->SortColumn(), c.column);
        EXPECT_EQ(header->sortIndicatorSection(), c.column);
        EXPECT_EQ(header->sortIndicatorOrder(), c.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        // Order is checked from row 2 against the row above it, leaving out the title row.
        for (int r = 2; r < grid->rowCount(); ++r)
            if (c.ascending)
                EXPECT_LE(key(r - 1, c.column), key(r, c.column)) << r;
            else
                EXPECT_GE(key(r - 1, c.column), key(r, c.column)) << r;
        // The same rows, whole: every model keeps its own cells.
        QStringList now = models(grid);
        // The same set of models remains, and for each grid row the size and motor id belong to
        // that model's result, so rows move whole.
        EXPECT_EQ(QSet<QString>(now.begin(), now.end()), QSet<QString>(before.begin(), before.end()));
        for (int r = 1; r < grid->rowCount(); ++r) {
            const auto it = std::find_if(rows.begin(), rows.end(),
                                         [&](const Row& x) { return x.model == cell(grid, r, 4); });
            ASSERT_NE(it, rows.end());
            EXPECT_EQ(cell(grid, r, 0), QString::number(it->size));
            EXPECT_EQ(cell(grid, r, 5), QString::number(it->motor));
        }
        // The title row stays at row 0, hidden, and the highlight follows the chosen model to its
        // new row.
        EXPECT_TRUE(grid->isRowHidden(0));
        EXPECT_EQ(cell(grid, 0, 0), "Size");
        EXPECT_EQ(screen->ChosenModel(), chosen);
    }

    // Narrowing by motor type keeps the order.
    testsupport::ChooseInList(child<QComboBox>(screen, "CBMotor_type"), sizing::MotorTypeNames()[0]);
    // The last case left column 1 descending; the motor type refill keeps that order.
    for (int r = 2; r < grid->rowCount(); ++r)
        EXPECT_GE(key(r - 1, 1), key(r, 1));

    // The history form: six columns, as before.
    const sizing::THistoryText text = WriteFormState({THistoryScreen{screen, screen->SavableControls()}});
    // The form state keeps six SGSeries columns and no cells of column 6 or beyond, so the margin
    // columns are not written to the history.
    const QString lines = QString::fromUtf8(text.ToBytes());
    EXPECT_TRUE(lines.contains("SGSeries.ColCount=6\r\n")) << lines.toStdString();
    EXPECT_FALSE(lines.contains("SGSeries.Cells[6,"));
    // Brought back, the six columns leave the margin columns and their titles in place.
    const THistoryRestoreResult restored = RestoreFormState(text, {screen, screen->SavableControls()});
    EXPECT_TRUE(restored.error.isEmpty()) << restored.error.toStdString();
    EXPECT_EQ(grid->columnCount(), TFrmActuatorSelection::CycleTimeColumn + 1);
    EXPECT_EQ(cell(grid, 0, TFrmActuatorSelection::RateColumn), "Max. load factor");

    // Next opens the highlighted model of the sorted list.
    grid->setCurrentCell(2, 0);
    // Row 2 of the sorted grid is taken after the sorts and the motor type refill.
    const QString second = cell(grid, 2, 4);
    QTest::mouseClick(child<TSkinButton>(screen, "SkbNext"), Qt::LeftButton);
    auto* result = qobject_cast<TFrmResult*>(host->CurrentScreen());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->ModelNo(), second);
}

// The smallest size, then the lowest highest load factor of that size: marked
// in the list (bold, with a mark) and named under it.
TEST_F(ActuatorSelectionTest, TheRecommendedModelIsMarkedAndNamed)
{
    // The expected row has the smallest size, and among equal sizes the lowest rate from column 6
    // with '%' removed; ties keep the earlier row. For example sizes 20, 20, 16 with rates 40, 30,
    // 50 give the third row.
    for (const sizing::TConditionJudge& c : {Rod(), Slider(), Table()}) {
        SCOPED_TRACE(c.Series.toStdString());
        std::vector<Row> rows;
        const QString filter = select(c, rows);
        TFrmActuatorSelection* screen = open(filter);
        ASSERT_NE(screen, nullptr);
        auto* grid = child<QTableWidget>(screen, "SGSeries");
        int expected = -1;
        for (int r = 1; r < grid->rowCount(); ++r) {
            if (expected < 0) {
                expected = r;
                continue;
            }
            const int size = cell(grid, r, 0).toInt(), bestSize = cell(grid, expected, 0).toInt();
            const double rate = cell(grid, r, 6).chopped(1).toDouble();
            const double bestRate = cell(grid, expected, 6).chopped(1).toDouble();
            if (size < bestSize || (size == bestSize && rate < bestRate)) expected = r;
        }
        ASSERT_GT(expected, 0);
        const QString model = cell(grid, expected, 4);
        EXPECT_EQ(screen->RecommendedModel(), model);
        for (int r = 1; r < grid->rowCount(); ++r) {
            // Only the recommended row is bold and carries an icon in column 0.
            EXPECT_EQ(grid->item(r, 0)->font().bold(), r == expected) << r;
            EXPECT_EQ(grid->item(r, 0)->icon().isNull(), r != expected) << r;
        }
        auto* line = child<QLabel>(screen, "LblRecommend");
        EXPECT_TRUE(line->isVisible());
        // The format comes from the copy's language file, where ScreenElements put "Pick %1 (%2)";
        // model M with rate 35.2% then gives "Pick M (35.2%)".
        const QString format = base()->Lan().FormText("FrmActuatorSelection", "LblRecommend.Caption");
        ASSERT_TRUE(format.contains("%1"));
        EXPECT_EQ(line->text(), format.arg(model, cell(grid, expected, 6)));

        // Sorted another way, the same model keeps its mark.
        screen->SortVariants(TFrmActuatorSelection::RateColumn, Qt::DescendingOrder);
        // Sorted by rate descending, the mark stays with the model wherever its row has moved.
        for (int r = 1; r < grid->rowCount(); ++r)
            EXPECT_EQ(grid->item(r, 0)->font().bold(), cell(grid, r, 4) == model) << r;
        // Called with -1 before the next series is selected.
        screen->SortVariants(-1);
    }
}
