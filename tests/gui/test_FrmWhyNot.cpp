// The "Why not" table: rows, verdicts, the failing value in red beside its
// limit, largest values with their marks, numeric sorting and units; and the
// ways to it from the condition screen and the series screen.
#include "gui/actuator/ActuatorFlow.h"
#include "gui/actuator/FrmActuatorSelection.h"
#include "gui/actuator/FrmSelectionActuator.h"
#include "gui/actuator/FrmWhyNot.h"
#include "gui/core/AppServices.h"
#include "gui/core/Application.h"
#include "gui/core/SkinButton.h"
#include "gui/locale/SpeedButtonEx.h"
#include "sizing/actuator/ResultCodes.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/locale/XMLLan.h"
#include "support/ModalDriver.h"
#include "support/QtEnvironment.h"
#include "support/TestSupport.h"
#include "support/WorkScreens.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace gui;

namespace {

const auto* const env = ::testing::AddGlobalTestEnvironment(new testsupport::QtEnvironment());

// A limit or load factor of NaN means there is none, and the table shows a dash for it.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

sizing::TModelExplanation model(const char* no, bool passes, std::optional<sizing::TCheckFailure> failure,
                                QVector<sizing::TLargestValue> largest)
{
    // The static counter gives every explanation made in this run its own increasing id, across
    // tests as well.
    static qint64 id = 0;
    // Fields in order: id, model number, whether it passes, the optional failure, and the largest
    // values.
    return {++id, QString::fromLatin1(no), passes, std::move(failure), std::move(largest)};
}

// Three rows of a rod series as the library would give them for a speed of 900 mm/s.
sizing::TSeriesExplanation speedCase()
{
    sizing::TSeriesExplanation e;
    e.Code = sizing::JudgeCode::Speed;
    // A failure gives its check, quantity key, value, limit, load factor and a flag that the limit
    // is a minimum. A largest value gives its key, the value or nullopt, and a flag that marks it
    // as capped.
    e.Models = {
        model("QDR32AS-0100", true, std::nullopt,
              {{"V", 1000, true}, {"m", 12.345, false}, {"a", 3000, true}, {"F", 95, false}}),
        model(
            "QDR16AS-0100", false,
            sizing::TCheckFailure{sizing::JudgeCode::Speed, "V", 900, 800, 1.125, false},
            {{"V", 800, false}, {"m", std::nullopt, false}, {"a", 2500, false}, {"F", std::nullopt, false}}),
        model("QDR25AS-0100", false,
              sizing::TCheckFailure{sizing::JudgeCode::LoadFactor, "LoadFactor", 1.5, 1, 1.5, false},
              {{"V", 95, false}, {"m", 3, false}, {"a", 500, false}, {"F", 20, false}}),
    };
    return e;
}

class FrmWhyNotTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        // One program copy, one opened application and one exposed host window serve the whole
        // suite; the raw pointers are deleted in TearDownTestSuite.
        s_dir = new QTemporaryDir;
        ASSERT_TRUE(s_dir->isValid());
        ASSERT_TRUE(testsupport::CopyProgramFolder(s_dir->path()));
        sizing::SetProgramFolder(s_dir->path());
        SetNonInteractive(true);
        auto app = TApplication::Opened();
        ASSERT_TRUE(app.has_value()) << app.error().toStdString();
        // release takes the application out of its unique_ptr, so only TearDownTestSuite deletes
        // it.
        s_app = app->release();
        s_host = new testsupport::TestHost(*s_app);
        s_host->Window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(s_host->Window()));
    }
    static void TearDownTestSuite()
    {
        // Pending and deferred deletions run first, then the flow goes before the host and
        // application it was built with.
        settle();
        s_flow.reset();
        delete s_host;
        delete s_app;
        delete s_dir;
        SetNonInteractive(false);
        // Restores the test-support program folder, not a value saved beforehand.
        sizing::SetProgramFolder(testsupport::programDir());
    }
    void TearDown() override
    {
        // Frees the screens and drops the flow after every test, so the next one starts again from
        // actuator selection.
        s_host->FreeScreens();
        s_flow.reset();
        s_app->SetWorkMode(wmActuatorSelect);
    }
    static void settle()
    {
        // Several passes let events posted by earlier events run too. Deferred deletions are then
        // sent explicitly, since processEvents outside a running event loop does not perform them.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Looks the key up in whatever language the global base class holds at the time of the call.
    static QString message(const QString& key) { return sizing::BaseClass()->Lan().MessageText(key); }

    static QString cell(const QTableWidget* t, int row, int column)
    {
        const QTableWidgetItem* item = t->item(row, column);
        return item ? item->text() : QStringLiteral("<none>");
    }
    static int rowOf(const QTableWidget* t, const QString& modelNo)
    {
        for (int r = 0; r < t->rowCount(); ++r)
            if (cell(t, r, TFrmWhyNot::ColModel) == modelNo) return r;
        // Returns -1 when no row has that model number.
        return -1;
    }
    // A column's texts top to bottom, joined by "|".
    static std::string column(const QTableWidget* t, int c)
    {
        QStringList out;
        for (int r = 0; r < t->rowCount(); ++r)
            out << cell(t, r, c);
        return out.join('|').toStdString();
    }

    static bool onModal(const std::function<void()>& trigger, const std::function<void(QWidget*)>& work)
    {
        return testsupport::OnModal(trigger, work);
    }

    TFrmSelectionActuator* open()
    {
        // Screens are freed and the work mode set before the flow is built. The cast yields null
        // if the first screen is of another type.
        s_host->FreeScreens();
        s_app->SetWorkMode(wmActuatorSelect);
        s_flow = std::make_unique<TActuatorFlow>(*s_app, *s_host);
        auto* s = qobject_cast<TFrmSelectionActuator*>(s_flow->Start());
        settle();
        return s;
    }
    static void type(QWidget* screen, const char* name, const QString& text)
    {
        auto* b = screen->findChild<QComboBox*>(name);
        ASSERT_NE(b, nullptr) << name;
        // Select-all and Delete followed by typing reach the combo's edit as key events, so its
        // change handlers run as they would for a user.
        b->lineEdit()->selectAll();
        QTest::keyClick(b->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(b->lineEdit(), text);
        settle();
    }
    static void clickButton(QWidget* screen, const char* name)
    {
        auto* b = screen->findChild<TSkinButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        // Clicks the button's centre explicitly.
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
        settle();
    }

    static inline QTemporaryDir* s_dir = nullptr;
    static inline TApplication* s_app = nullptr;
    static inline testsupport::TestHost* s_host = nullptr;
    static inline std::unique_ptr<TActuatorFlow> s_flow;
};

} // namespace

TEST_F(FrmWhyNotTest, EveryModelWithItsVerdictFailingValueLimitAndLargestValues)
{
    sizing::TConditionJudge c;
    c.StrokeStd = 100;
    TFrmWhyNot dialog(speedCase(), c, DefaultWhyNotUnits());
    const QTableWidget* t = dialog.Table();
    // The heading shows the message for the series' code.
    EXPECT_EQ(dialog.Heading()->text(), message("MSGJUDGE4"));
    EXPECT_EQ(dialog.Count()->text(),
              sizing::BaseClass()->Lan().FormText("FrmWhyNot", "LblCount.Caption").arg(1).arg(3));
    ASSERT_EQ(t->rowCount(), 3);

    // Rows are found by model number, because the default order puts the passing model first.
    const int pass = rowOf(t, "QDR32AS-0100"), slow = rowOf(t, "QDR16AS-0100"),
              moment = rowOf(t, "QDR25AS-0100");
    ASSERT_GE(pass, 0);
    ASSERT_GE(slow, 0);
    ASSERT_GE(moment, 0);

    // The passing row: its own verdict and colour, no failure.
    EXPECT_TRUE(cell(t, pass, TFrmWhyNot::ColVerdict).contains("Passes"));
    EXPECT_NE(t->item(pass, TFrmWhyNot::ColModel)->background(),
              t->item(slow, TFrmWhyNot::ColModel)->background());
    EXPECT_EQ(cell(t, pass, TFrmWhyNot::ColValue), "");

    // The failing value in red beside its limit and the load factor.
    EXPECT_EQ(cell(t, slow, TFrmWhyNot::ColVerdict), "Speed");
    EXPECT_EQ(cell(t, slow, TFrmWhyNot::ColValue), "900 mm/s");
    EXPECT_EQ(t->item(slow, TFrmWhyNot::ColValue)->foreground().color(), QColor(200, 24, 24));
    EXPECT_EQ(cell(t, slow, TFrmWhyNot::ColLimit), "max. 800 mm/s");
    // 1.125 is shown as 1.13: two decimals.
    EXPECT_EQ(cell(t, slow, TFrmWhyNot::ColLoadFactor), "1.13");
    // A load factor check: the factor itself, against 1.
    EXPECT_EQ(cell(t, moment, TFrmWhyNot::ColVerdict), "Moment load factor");
    EXPECT_EQ(cell(t, moment, TFrmWhyNot::ColValue), "1.50");
    EXPECT_EQ(cell(t, moment, TFrmWhyNot::ColLimit), "max. 1.00");

    // Largest values: the capped mark, the dash where nothing passes, four figures.
    EXPECT_EQ(cell(t, pass, TFrmWhyNot::ColV), QString::fromUtf8("≥ 1000"));
    EXPECT_FALSE(t->item(pass, TFrmWhyNot::ColV)->toolTip().isEmpty());
    // 12.345 is shown as 12.35, four significant figures; a nullopt largest value is shown as a
    // dash.
    EXPECT_EQ(cell(t, pass, TFrmWhyNot::ColM), "12.35");
    EXPECT_EQ(cell(t, slow, TFrmWhyNot::ColM), QString::fromUtf8("—"));
    EXPECT_EQ(cell(t, slow, TFrmWhyNot::ColF), QString::fromUtf8("—"));
    EXPECT_EQ(cell(t, moment, TFrmWhyNot::ColA), "500");

    // Only the columns the rows have: F here, no overhangs, no L.
    EXPECT_FALSE(t->isColumnHidden(TFrmWhyNot::ColF));
    for (int c : {TFrmWhyNot::ColL, TFrmWhyNot::ColLx, TFrmWhyNot::ColLy, TFrmWhyNot::ColLz})
        EXPECT_TRUE(t->isColumnHidden(c)) << c;
    // Column titles name the unit of what they show.
    EXPECT_TRUE(t->horizontalHeaderItem(TFrmWhyNot::ColV)->text().contains("(mm/s)"));
    EXPECT_TRUE(t->horizontalHeaderItem(TFrmWhyNot::ColM)->text().contains("(kg)"));
}

TEST_F(FrmWhyNotTest, LimitsWithoutValueLowerLimitsAndEndLoadsAreShownForWhatTheyAre)
{
    sizing::TSeriesExplanation e;
    e.Code = sizing::JudgeCode::RodEndLoad;
    e.Models = {
        model("A", false, sizing::TCheckFailure{sizing::JudgeCode::AllowableMass, "m", 5, NaN, NaN, false},
              {{"V", 100, false}}),
        model("B", false, sizing::TCheckFailure{sizing::JudgeCode::PushingForce, "F", 10, 20, 2, true},
              {{"V", 100, false}}),
        model("C", false, sizing::TCheckFailure{sizing::JudgeCode::RodEndLoad, "m", 882, 400, 2.205, false},
              {{"V", 100, false}}),
        // A row of the series made for another mounting.
        model("D", false, sizing::TCheckFailure{sizing::JudgeCode::Speed, "Mounting", 0, 2, NaN, false},
              {{"V", std::nullopt, false}}),
    };
    sizing::TConditionJudge c;
    TFrmWhyNot dialog(e, c, DefaultWhyNotUnits());
    const QTableWidget* t = dialog.Table();
    EXPECT_EQ(dialog.Heading()->text(), message("MSGJUDGE8"));
    const int a = rowOf(t, "A"), b = rowOf(t, "B"), load = rowOf(t, "C");
    EXPECT_EQ(cell(t, a, TFrmWhyNot::ColValue), "5 kg");
    EXPECT_EQ(cell(t, a, TFrmWhyNot::ColLimit), QString::fromUtf8("—"));
    EXPECT_EQ(cell(t, a, TFrmWhyNot::ColLoadFactor), QString::fromUtf8("—"));
    EXPECT_EQ(cell(t, b, TFrmWhyNot::ColLimit), "min. 20 N");
    // The rod-end check compares the work's weight in N, whatever unit the mass is shown in.
    EXPECT_EQ(cell(t, load, TFrmWhyNot::ColValue), "882 N");
    EXPECT_EQ(cell(t, load, TFrmWhyNot::ColLimit), "max. 400 N");
    // Another mounting is said as such, not as the check that happened to follow it.
    const int other = rowOf(t, "D");
    EXPECT_EQ(cell(t, other, TFrmWhyNot::ColVerdict), "Mounting not offered");
    EXPECT_EQ(cell(t, other, TFrmWhyNot::ColValue), QString::fromUtf8("—"));
    EXPECT_EQ(cell(t, other, TFrmWhyNot::ColV), QString::fromUtf8("—"));
    dialog.Table()->sortItems(TFrmWhyNot::ColVerdict, Qt::AscendingOrder);
    // Sorting by verdict puts the row for another mounting last.
    EXPECT_EQ(cell(t, t->rowCount() - 1, TFrmWhyNot::ColModel), "D");
}

TEST_F(FrmWhyNotTest, ColumnsSortByTheirNumbersAndModelNumbersByTheirSizes)
{
    sizing::TSeriesExplanation e;
    e.Code = sizing::JudgeCode::Speed;
    // Text order would give 1000 < 800 < 95, and QDR100 before QDR25 before QDR3.
    e.Models = {
        model("QDR100", false, sizing::TCheckFailure{4, "V", 900, 800, 1.125, false}, {{"V", 800, false}}),
        model("QDR3", false, sizing::TCheckFailure{4, "V", 900, NaN, NaN, false},
              {{"V", std::nullopt, false}}),
        model("QDR25", false, sizing::TCheckFailure{4, "V", 900, 95, 9.47, false}, {{"V", 95, false}}),
        model("QDR50", true, std::nullopt, {{"V", 1000, false}}),
    };
    // An empty set of conditions is enough; these rows carry everything the table shows.
    TFrmWhyNot dialog(e, {}, DefaultWhyNotUnits());
    QTableWidget* t = dialog.Table();
    // Until a title is clicked: the passing models first, then the others in the series' order.
    EXPECT_EQ(column(t, TFrmWhyNot::ColModel), "QDR50|QDR100|QDR3|QDR25");

    t->sortItems(TFrmWhyNot::ColV, Qt::AscendingOrder);
    // Numeric sorting puts a row with no value (a dash) before every number when ascending and
    // after them when descending.
    EXPECT_EQ(column(t, TFrmWhyNot::ColV), "—|95|800|1000");
    t->sortItems(TFrmWhyNot::ColV, Qt::DescendingOrder);
    EXPECT_EQ(column(t, TFrmWhyNot::ColV), "1000|800|95|—");
    t->sortItems(TFrmWhyNot::ColLoadFactor, Qt::DescendingOrder);
    // Only the first two entries are compared: 9.47, then 1.125 shown as 1.13. The rows without a
    // factor follow.
    EXPECT_EQ(column(t, TFrmWhyNot::ColLoadFactor).substr(0, 10), "9.47|1.13|");
    t->sortItems(TFrmWhyNot::ColModel, Qt::AscendingOrder);
    // Model numbers sort by their size figure: 3 < 25 < 50 < 100.
    EXPECT_EQ(column(t, TFrmWhyNot::ColModel), "QDR3|QDR25|QDR50|QDR100");
    // The passing models come first by verdict.
    t->sortItems(TFrmWhyNot::ColVerdict, Qt::AscendingOrder);
    EXPECT_EQ(cell(t, 0, TFrmWhyNot::ColModel), "QDR50");
    // A click on a title sorts too.
    QHeaderView* header = t->horizontalHeader();
    // Clicks 5 pixels into the Limit section of the header.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(TFrmWhyNot::ColLimit) + 5, 5));
    EXPECT_EQ(header->sortIndicatorSection(), TFrmWhyNot::ColLimit);
}

TEST_F(FrmWhyNotTest, ValuesAreShownInTheUnitsTheEngineerChose)
{
    TWhyNotUnits units = DefaultWhyNotUnits();
    // 900 mm/s shows as 0.9 m/s and the limit 800 as 0.8. 12.345 kg in grams shows as 12345.
    units["V"] = {"m/s", [](double x) { return x / 1000; }};
    units["m"] = {"g", [](double x) { return x * 1000; }};
    TFrmWhyNot dialog(speedCase(), {}, units);
    const QTableWidget* t = dialog.Table();
    const int slow = rowOf(t, "QDR16AS-0100"), pass = rowOf(t, "QDR32AS-0100");
    EXPECT_EQ(cell(t, slow, TFrmWhyNot::ColValue), "0.9 m/s");
    EXPECT_EQ(cell(t, slow, TFrmWhyNot::ColLimit), "max. 0.8 m/s");
    EXPECT_EQ(cell(t, slow, TFrmWhyNot::ColV), "0.8");
    // The sort key is the converted value, so sorting follows the shown unit.
    EXPECT_DOUBLE_EQ(*TFrmWhyNot::SortValue(t, slow, TFrmWhyNot::ColV), 0.8);
    EXPECT_EQ(cell(t, pass, TFrmWhyNot::ColM), "12345");
    EXPECT_TRUE(t->horizontalHeaderItem(TFrmWhyNot::ColV)->text().contains("(m/s)"));
    EXPECT_TRUE(t->horizontalHeaderItem(TFrmWhyNot::ColM)->text().contains("(g)"));
    // The load factor has no unit.
    EXPECT_EQ(cell(t, slow, TFrmWhyNot::ColLoadFactor), "1.13");
}

// A series code with no rows at all: the table is empty, and the count label instead says no
// models exist at the stroke.
TEST_F(FrmWhyNotTest, ASeriesWithoutRowsAtTheStrokeSaysSo)
{
    sizing::TSeriesExplanation e;
    e.Code = sizing::JudgeCode::SeriesStroke;
    sizing::TConditionJudge c;
    c.StrokeStd = 450;
    TFrmWhyNot dialog(e, c, DefaultWhyNotUnits());
    EXPECT_EQ(dialog.Table()->rowCount(), 0);
    // The count label takes the NoModels text with the stroke StrokeStd gave (450).
    EXPECT_EQ(dialog.Count()->text(), sizing::BaseClass()->Lan().FormText("FrmWhyNot", "NoModels").arg(450));
}

TEST_F(FrmWhyNotTest, TheWindowFitsTheSmallestScreenAndResizes)
{
    TFrmWhyNot dialog(speedCase(), {}, DefaultWhyNotUnits());
    dialog.show();
    settle();
    // The dialog must fit a 1024×768 screen.
    EXPECT_LE(dialog.width(), 1024);
    EXPECT_LE(dialog.height(), 768);
    EXPECT_TRUE(dialog.isSizeGripEnabled());
    // It must be able to shrink to 500 wide, so no minimum width above that is imposed.
    dialog.resize(500, 340);
    settle();
    EXPECT_LE(dialog.width(), 500);
}

TEST_F(FrmWhyNotTest, TheConditionScreenOffersWhyNotAfterAResultCodeUntilAConditionChanges)
{
    TFrmSelectionActuator* s = open();
    ASSERT_NE(s, nullptr);
    auto* whyNot = s->findChild<TSkinButton*>("SkbWhyNot");
    ASSERT_NE(whyNot, nullptr);
    // The button stays hidden until a judgement has produced a result code.
    EXPECT_FALSE(whyNot->isVisibleTo(s)) << "nothing judged yet";

    // A horizontal rod with 90 kg: no model carries it.
    type(s, "CBm", "90");
    clickButton(s, "SkbNext");
    // The judgement logs one message: the MSG001 text, a colon, then the MSGJUDGE6 text.
    EXPECT_EQ(TakeNonInteractiveLog(), QStringList{message("MSG001") + ": " + message("MSGJUDGE6")});
    ASSERT_TRUE(whyNot->isVisibleTo(s));

    // The table of exactly the judged conditions: the code's message, every row
    // stopped, the work mass the check that stops the rows.
    bool seen = false;
    // onModal clicks the button and hands the modal widget to the check. seen confirms the check
    // actually ran.
    EXPECT_TRUE(onModal([&] { clickButton(s, "SkbWhyNot"); },
                        [&](QWidget* w) {
                            auto* d = qobject_cast<TFrmWhyNot*>(w);
                            ASSERT_NE(d, nullptr);
                            seen = true;
                            EXPECT_EQ(d->Heading()->text(), message("MSGJUDGE6"));
                            const QTableWidget* t = d->Table();
                            EXPECT_GT(t->rowCount(), 0);
                            for (int r = 0; r < t->rowCount(); ++r) {
                                EXPECT_FALSE(cell(t, r, TFrmWhyNot::ColVerdict).contains("Passes")) << r;
                                EXPECT_FALSE(cell(t, r, TFrmWhyNot::ColValue).isEmpty()) << r;
                            }
                        }));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(whyNot->isVisibleTo(s)) << "looking changes nothing";

    // Any change of an input takes it away: a value, the mounting, the type.
    type(s, "CBm", "80");
    // Changing a value hides the button at once, without a new judgement.
    EXPECT_FALSE(whyNot->isVisibleTo(s));
    type(s, "CBm", "90");
    clickButton(s, "SkbNext");
    TakeNonInteractiveLog();
    ASSERT_TRUE(whyNot->isVisibleTo(s));
    auto* mounting = s->findChild<QComboBox*>("CmbMs");
    // Moving the mounting choice by one entry counts as a change as well.
    QTest::keyClick(mounting, Qt::Key_Down);
    settle();
    EXPECT_FALSE(whyNot->isVisibleTo(s));

    // A judgement that finds models takes it away too.
    type(s, "CBm", "90");
    // The mass goes back to 90 and the mounting back up, so the same failing judgement brings the
    // button back.
    QTest::keyClick(mounting, Qt::Key_Up);
    clickButton(s, "SkbNext");
    TakeNonInteractiveLog();
    ASSERT_TRUE(whyNot->isVisibleTo(s));
    s_flow->BackToConditions();
    // A 1 kg work finds models, so nothing is logged and the button hides.
    type(s, "CBm", "1");
    clickButton(s, "SkbNext");
    EXPECT_EQ(TakeNonInteractiveLog(), QStringList());
    EXPECT_FALSE(whyNot->isVisibleTo(s));
}

TEST_F(FrmWhyNotTest, TheSeriesScreenShowsTheListedModelsAsPassingAndWhyNotTheOthers)
{
    TFrmSelectionActuator* s = open();
    ASSERT_NE(s, nullptr);
    clickButton(s, "SkbNext");
    // The default conditions pass without any message and open the series screen.
    ASSERT_EQ(TakeNonInteractiveLog(), QStringList());
    TFrmActuatorSelection* series = s_flow->Series();
    ASSERT_NE(series, nullptr);
    const auto* grid = series->findChild<QTableWidget*>("SGSeries");
    QSet<QString> listed;
    // Starts at row 1, and only rows whose column 4 holds text count as listed models.
    for (int r = 1; r < grid->rowCount(); ++r)
        if (grid->item(r, 4) && !grid->item(r, 4)->text().isEmpty()) listed << grid->item(r, 4)->text();
    ASSERT_FALSE(listed.isEmpty());

    bool seen = false;
    EXPECT_TRUE(onModal([&] { clickButton(series, "SkbWhyNot"); },
                        [&](QWidget* w) {
                            auto* d = qobject_cast<TFrmWhyNot*>(w);
                            ASSERT_NE(d, nullptr);
                            seen = true;
                            EXPECT_EQ(d->Heading()->text(), message("MSGJUDGE0"));
                            const QTableWidget* t = d->Table();
                            QSet<QString> passing;
                            int others = 0;
                            for (int r = 0; r < t->rowCount(); ++r) {
                                if (cell(t, r, TFrmWhyNot::ColVerdict).contains("Passes"))
                                    passing << cell(t, r, TFrmWhyNot::ColModel);
                                else
                                    ++others;
                            }
                            // The table's passing models must match exactly the ones the series
                            // grid lists.
                            EXPECT_EQ(passing, listed);
                            EXPECT_GT(others, 0) << "the series has rows that do not do this job";
                        }));
    EXPECT_TRUE(seen);
}

TEST_F(FrmWhyNotTest, TheTableTakesTheUnitsTheConditionScreenShows)
{
    TFrmSelectionActuator* s = open();
    ASSERT_NE(s, nullptr);
    const TWhyNotUnits before = WhyNotUnitsOf(s);
    EXPECT_EQ(before.value("V").Name, DefaultWhyNotUnits().value("V").Name);
    // Before any unit change, speed is shown in the default unit with no conversion, so 100 stays
    // 100.
    EXPECT_DOUBLE_EQ(before.value("V").Shown(100), 100);

    // The global flag is saved and set so NextUnit can change the unit, then put back for the
    // later tests of this shared application.
    const bool freedom = sizing::BaseClass()->UnitFreedom;
    sizing::BaseClass()->UnitFreedom = true;
    auto* speed = s->findChild<TSpeedButtonEx*>("SBV");
    ASSERT_NE(speed, nullptr);
    speed->NextUnit();
    settle();
    sizing::BaseClass()->UnitFreedom = freedom;
    const TWhyNotUnits after = WhyNotUnitsOf(s);
    // After the switch, the unit name follows the button's text.
    EXPECT_EQ(after.value("V").Name, speed->text().trimmed());
    EXPECT_NE(after.value("V").Name, before.value("V").Name);
    // The conversion must equal the button's own conversion for its current and default items.
    EXPECT_DOUBLE_EQ(after.value("V").Shown(100),
                     TSpeedButtonEx::ValueInShownUnit(*speed->Parameter(), speed->ItemIndex(),
                                                      speed->DefaultItemIndex(), 100));
    EXPECT_NE(after.value("V").Shown(100), 100);
}
