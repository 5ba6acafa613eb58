// The model picker of check mode (TFrmElectricActuator) and the controller
// dialog (TFrmModelChange) on the shipped catalogue, with two made-up series
// added to the copy: QDX (rod type, size 40 only) and QDY (rod type, no model
// at the strokes the tests use).
#include "gui/actuator/FrmElectricActuator.h"
#include "gui/core/AppServices.h"
#include "gui/core/Application.h"
#include "gui/result/FrmModelChange.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/DataTable.h"
#include "sizing/core/ProgramFolder.h"
#include "support/ChooseInList.h"
#include "support/QtEnvironment.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace gui;

namespace {

// Drives the check-mode model picker and the controller dialog through their real widgets, on a
// temporary copy of the program folder whose database gains two series built from QDR rows. SetUp
// edits the copy, points the program folder at it, opens the application and shows a parent
// screen. Expected model lists come from the same base object's query engine, so the checks follow
// whatever the copied table holds. Modal dialogs are driven by zero-delay timers queued before the
// blocking call, and closeModalLater ends any dialog a failed step leaves open.
const auto* const env = ::testing::AddGlobalTestEnvironment(new testsupport::QtEnvironment());

// Put first into the copy's English file, so that they win over any of the same name.
const char* const ScreenElements = R"xml(<FrmElectricActuator>
      <Item ItemName="CBSize.Items.Count" value="1"/>
      <Item ItemName="CBSize.Items.Strings[0]" value="Every size"/>
      <Item ItemName="SGSeries.Cells[0,0]" value="Model"/>
    </FrmElectricActuator>
    <FrmModelChange>
      <Item ItemName="LblModleChange.Caption" value="Controller of the result"/>
      <Item ItemName="StringGrid1.Hint" value="Order this controller"/>
      <Item ItemName="BitBtn1.Hint" value="Close it"/>
    </FrmModelChange>
    )xml";
// Must match the CBSize.Items.Strings[0] value above, because the size list's first entry is
// compared against this text.
const QString AllSizes = "Every size";

// Rows of made-up series, copied from QDR rows at every stroke.
const char* const ExtraSeries[] = {
    "CREATE TEMP TABLE x AS SELECT * FROM Actuator WHERE Series='QDR' AND Size_DB=25",
    "UPDATE x SET ID=ID+100000, Series='QDX', Size_DB=40, Model_No='QDX40'||substr(Model_No,6)",
    "INSERT INTO Actuator SELECT * FROM x",
    "UPDATE x SET ID=ID+100000, Series='QDY', Stroke=Stroke+1, Model_No='QDY'||substr(Model_No,4)",
    "INSERT INTO Actuator SELECT * FROM x",
};

// Stroke and StrokeStd get the same value; mounting and drive default to 0 and 1, and only the
// slider cases pass other values.
sizing::TConditionJudge Conditions(qint32 type, const char* series, double stroke, quint8 mounting = 0,
                                   quint8 drive = 1)
{
    sizing::TConditionJudge c;
    c.TypeID = type;
    c.Series = series;
    c.Stroke = c.StrokeStd = stroke;
    c.Mounting = mounting;
    c.Drive = drive;
    return c;
}

// Each test gets its own QTemporaryDir copy, so the inserted series and any state the application
// writes do not carry over to the next test.
class ModelPickerTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(testsupport::CopyProgramFolder(dir.path()));
        ASSERT_TRUE(testsupport::PutScreenElements(dir.path(), ScreenElements));
        {
            // A named connection keeps this edit apart from the default connection, and the inner
            // block destroys db and q before removeDatabase, since Qt warns when a connection
            // still in use is removed.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "extra");
            db.setDatabaseName(dir.filePath("data/KRVData.db"));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            // The first statement copies the QDR size-25 rows; IDs are shifted by 100000 on each
            // pass so inserted rows never collide, and the QDY pass adds one to every stroke, so
            // at stroke 100 or 200 QDY has no model while QDX has one per QDR row.
            for (const char* sql : ExtraSeries)
                ASSERT_TRUE(q.exec(sql)) << sql;
            db.close();
        }
        QSqlDatabase::removeDatabase("extra");

        // The folder must point at the copy before the application opens, so it reads the edited
        // database and screen elements.
        sizing::SetProgramFolder(dir.path());
        SetNonInteractive(true);
        // Drains the message log so later checks see only messages of this test.
        TakeNonInteractiveLog();
        auto opened = TApplication::Opened();
        ASSERT_TRUE(opened.has_value()) << opened.error().toStdString();
        app = std::move(*opened);
        // The screen the dialogs are opened from.
        screen = std::make_unique<QWidget>();
        screen->resize(1024, 669);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    }
    void TearDown() override
    {
        // Widgets go before the application object, the reverse of their creation.
        screen.reset();
        app.reset();
        SetNonInteractive(false);
    }

    QWidget* parentScreen() const { return screen.get(); }
    // A dialog that a failed step left open must not hang the test.
    static void closeModalLater()
    {
        // Rejects only if a QDialog is still modal after five seconds; a passing test has closed
        // it by then.
        QTimer::singleShot(5000, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
        });
    }
    sizing::TBaseClass* base() const { return sizing::BaseClass(); }

    // The model numbers the table holds for a condition, in table order.
    QStringList expectedModels(const QString& where)
    {
        // The where text is appended raw after Where, and rows are returned in the table's order,
        // the same order the grid is compared in.
        EXPECT_TRUE(base()->ExecuteQuery("Select Model_No From Actuator Where " + where));
        QStringList out;
        for (int r = 0; r < base()->QueryResult.rowCount(); ++r)
            out << base()->QueryResult.value(r, 0).toString();
        return out;
    }

    std::unique_ptr<TFrmElectricActuator> openPicker(const sizing::TConditionJudge& c)
    {
        // The picker is given only the base object, so the condition has to be stored there before
        // it is built.
        base()->ConditionJudge = c;
        auto picker = std::make_unique<TFrmElectricActuator>(*base(), parentScreen());
        picker->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(picker.get()));
        return picker;
    }

    template <class W> static W* child(QWidget* w, const char* name)
    {
        // A missing child records a non-fatal failure naming it and returns null.
        W* c = w->findChild<W*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static QStringList items(QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    static QStringList column(QTableWidget* grid, int c)
    {
        QStringList out;
        // Starts at row 1 because row 0 holds the grid's title; cells without an item read as
        // empty strings, so the list always has rowCount minus one entries.
        for (int r = 1; r < grid->rowCount(); ++r)
            out << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        return out;
    }
    static QSet<QString> distinct(const QStringList& list) { return QSet<QString>(list.begin(), list.end()); }
    static void clickCell(QTableWidget* grid, int row, int column)
    {
        QTableWidgetItem* item = grid->item(row, column);
        ASSERT_NE(item, nullptr);
        // Scrolling first keeps the item's visual rect inside the viewport, so the click lands on
        // that cell.
        grid->scrollToItem(item);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(item).center());
    }
    static void chooseSeries(QTableWidget* seriesGrid, const QString& series)
    {
        // Clicks the first data row whose first cell equals the series; with no match it records a
        // failure and clicks nothing.
        for (int r = 1; r < seriesGrid->rowCount(); ++r)
            if (seriesGrid->item(r, 0) && seriesGrid->item(r, 0)->text() == series)
                return clickCell(seriesGrid, r, 0);
        ADD_FAILURE() << "no series " << series.toStdString();
    }

    QTemporaryDir dir;
    std::unique_ptr<TApplication> app;
    std::unique_ptr<QWidget> screen;
};

} // namespace

TEST_F(ModelPickerTest, ListsTheSeriesOfTheTypeAndTheirModelsAtTheStroke)
{
    const struct {
        const char* name;
        sizing::TConditionJudge conditions;
        QStringList series;
        QString where; // the first series' models
    } cases[] = {
        {"rod", Conditions(1, "QDR", 100), {"QDR", "QDX", "QDY"}, "Series='QDR' And Stroke=100"},
        {"slider, belt, wall",
         Conditions(2, "QDS", 300, 1, 1),
         {"QDS"},
         "Series='QDS' And Stroke=300 And MountingID=1 And Drive_ID=1"},
        {"slider, screw, horizontal",
         Conditions(2, "QDS", 500, 0, 2),
         {"QDS"},
         "Series='QDS' And Stroke=500 And MountingID=0 And Drive_ID=2"},
        {"slide table", Conditions(3, "QDT", 75), {"QDT"}, "Series='QDT' And Stroke=75"},
    };
    // Rod case traced: type 1 lists QDR, QDX and QDY, QDR is chosen first, and the grid holds
    // exactly the QDR rows at stroke 100; the motor list starts with names[2], the every-type
    // entry.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList expected = expectedModels(c.where);
        // An empty expected list would let an empty grid pass, so it stops the test.
        ASSERT_FALSE(expected.isEmpty());
        auto picker = openPicker(c.conditions);
        auto* types = child<QTableWidget>(picker.get(), "SGType");
        EXPECT_EQ(column(types, 0), c.series);
        EXPECT_EQ(picker->ChosenSeries(), c.series.front());
        EXPECT_EQ(items(child<QComboBox>(picker.get(), "CBMotortype")),
                  (QStringList{sizing::MotorTypeNames()[2], sizing::MotorTypeNames()[0],
                               sizing::MotorTypeNames()[1]}));
        auto* grid = child<QTableWidget>(picker.get(), "SGSeries");
        EXPECT_EQ(column(grid, 0), expected);
        // The header comes from the SGSeries.Cells[0,0] screen element.
        EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Model");
        EXPECT_EQ(picker->SelectedModel(), expected.front());
        EXPECT_TRUE(child<QPushButton>(picker.get(), "BtnOk")->isEnabled());
    }
}

// Filters stack: motor type 1 leaves only rows whose column 4 shows names[1], size 25 then leaves
// only rows whose column 1 is 25, and going back to names[2] drops the motor filter but keeps size
// 25.
TEST_F(ModelPickerTest, MotorTypeAndSizeNarrowTheModels)
{
    auto picker = openPicker(Conditions(1, "QDR", 150));
    auto* motor = child<QComboBox>(picker.get(), "CBMotortype");
    auto* size = child<QComboBox>(picker.get(), "CBSize");
    auto* grid = child<QTableWidget>(picker.get(), "SGSeries");
    const auto& names = sizing::MotorTypeNames();
    EXPECT_EQ(items(size), (QStringList{AllSizes, "16", "25", "32"}));

    testsupport::ChooseInList(motor, names[1]);
    EXPECT_EQ(column(grid, 0), expectedModels("Series='QDR' And Stroke=150 And Motor_type_ID=1"));
    EXPECT_EQ(distinct(column(grid, 4)), QSet<QString>{names[1]});

    testsupport::ChooseInList(size, "25");
    EXPECT_EQ(column(grid, 0),
              expectedModels("Series='QDR' And Stroke=150 And Motor_type_ID=1 And Size_DB=25"));
    EXPECT_EQ(distinct(column(grid, 1)), QSet<QString>{"25"});

    // Back to every motor type: the size stays chosen.
    testsupport::ChooseInList(motor, names[2]);
    EXPECT_EQ(size->currentText(), "25");
    EXPECT_EQ(column(grid, 0), expectedModels("Series='QDR' And Stroke=150 And Size_DB=25"));

    testsupport::ChooseInList(size, AllSizes);
    EXPECT_EQ(column(grid, 0), expectedModels("Series='QDR' And Stroke=150"));
}

// Size 32 is chosen first, so switching to QDX, whose only size is 40, shows the fall back to
// index 0.
TEST_F(ModelPickerTest, TheSizeListKeepsItsFirstEntryAndFallsBackToIt)
{
    auto picker = openPicker(Conditions(1, "QDR", 200));
    auto* types = child<QTableWidget>(picker.get(), "SGType");
    auto* motor = child<QComboBox>(picker.get(), "CBMotortype");
    auto* size = child<QComboBox>(picker.get(), "CBSize");
    auto* grid = child<QTableWidget>(picker.get(), "SGSeries");
    auto* ok = child<QPushButton>(picker.get(), "BtnOk");
    testsupport::ChooseInList(size, "32");

    // QDX has size 40 only: the list falls back to its first entry.
    chooseSeries(types, "QDX");
    EXPECT_EQ(picker->ChosenSeries(), "QDX");
    EXPECT_EQ(items(size), (QStringList{AllSizes, "40"}));
    EXPECT_EQ(size->currentIndex(), 0);
    EXPECT_EQ(column(grid, 0), expectedModels("Series='QDX' And Stroke=200"));

    // No QDY model at this stroke: nothing to choose, nothing to take.
    chooseSeries(types, "QDY");
    // QDY rows sit at strokes one past QDR's, so stroke 200 finds none and both lists stay empty.
    EXPECT_EQ(motor->count(), 0);
    EXPECT_EQ(size->count(), 0);
    EXPECT_TRUE(column(grid, 0).isEmpty());
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(picker->SelectedModel(), "");

    // Returning to QDR rebuilds both lists and resets each to its first entry rather than
    // restoring the earlier choice of 32.
    chooseSeries(types, "QDR");
    EXPECT_EQ(items(size), (QStringList{AllSizes, "16", "25", "32"}));
    EXPECT_EQ(size->currentIndex(), 0);
    EXPECT_EQ(motor->currentIndex(), 0);
    EXPECT_EQ(column(grid, 0), expectedModels("Series='QDR' And Stroke=200"));
    EXPECT_TRUE(ok->isEnabled());

    // Row 0 names the list and chooses nothing.
    clickCell(types, 0, 0);
    EXPECT_EQ(picker->ChosenSeries(), "QDR");
}

TEST_F(ModelPickerTest, PickModelReturnsTheChosenRowAndSetsTheMotorType)
{
    base()->ConditionJudge = Conditions(3, "QDT", 100);
    const QStringList servo = expectedModels("Series='QDT' And Stroke=100 And Motor_type_ID=1");
    // At least two rows are needed so that choosing the second one differs from the default first
    // row.
    ASSERT_GE(servo.size(), 2);
    bool driven = false;
    // Runs inside PickModel's modal loop: clicks column 2 of the wanted row, then OK.
    QTimer::singleShot(0, [&] {
        auto* picker = qobject_cast<TFrmElectricActuator*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        driven = true;
        auto* grid = picker->findChild<QTableWidget*>("SGSeries");
        for (int r = 1; r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->text() == servo[1]) clickCell(grid, r, 2);
        QTest::mouseClick(picker->findChild<QPushButton*>("BtnOk"), Qt::LeftButton);
    });
    closeModalLater();
    const std::optional<QString> model = TFrmElectricActuator::PickModel(*base(), parentScreen());
    EXPECT_TRUE(driven);
    ASSERT_TRUE(model.has_value());
    EXPECT_EQ(*model, servo[1]);
    EXPECT_EQ(base()->ConditionJudge.MotorTypeID, 1);
    EXPECT_EQ(base()->ConditionJudge.MotorType, sizing::MotorTypeNames()[1]);
}

TEST_F(ModelPickerTest, CancelAndTheCloseButtonChooseNothing)
{
    for (const char* leave : {"BtnCancel", "skbFrmClose"}) {
        SCOPED_TRACE(leave);
        base()->ConditionJudge = Conditions(1, "QDR", 100);
        // MotorTypeID is seeded with 7 so any write by a closed picker would show.
        base()->ConditionJudge.MotorTypeID = 7;
        // The lambda captures leave by reference; this is sound because it runs during PickModel
        // within the same iteration.
        QTimer::singleShot(0, [&] {
            QWidget* picker = QApplication::activeModalWidget();
            ASSERT_NE(picker, nullptr);
            QTest::mouseClick(picker->findChild<QWidget*>(leave), Qt::LeftButton);
        });
        closeModalLater();
        EXPECT_FALSE(TFrmElectricActuator::PickModel(*base(), parentScreen()).has_value());
        EXPECT_EQ(base()->ConditionJudge.MotorTypeID, 7);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(ModelPickerTest, TheControllerDialogShowsTheControllerAndItsHints)
{
    bool driven = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TFrmModelChange*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        driven = true;
        EXPECT_EQ(dialog->objectName(), "FrmModelChange");
        EXPECT_EQ(dialog->findChild<QLabel*>("LblModleChange")->text(), "Controller of the result");
        auto* grid = dialog->findChild<QTableWidget*>("StringGrid1");
        EXPECT_EQ(grid->item(0, 0)->text(), "KC6SN-QDR16AS");
        auto* hint = dialog->findChild<QLabel*>("labHint");
        // QTest::mouseMove moves the pointer; sendEvent then delivers a MouseMove synchronously,
        // so the hint can be read on the next line.
        QTest::mouseMove(grid->viewport(), grid->viewport()->rect().center());
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5),
                         QPointF(grid->viewport()->mapToGlobal(QPoint(5, 5))), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &move);
        EXPECT_EQ(hint->text(), "Order this controller");
        auto* ok = dialog->findChild<QPushButton*>("BitBtn1");
        QMouseEvent overOk(QEvent::MouseMove, QPointF(5, 5), QPointF(ok->mapToGlobal(QPoint(5, 5))),
                           Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(ok, &overOk);
        EXPECT_EQ(hint->text(), "Close it");
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    closeModalLater();
    TFrmModelChange::ShowFor("KC6SN-QDR16AS", parentScreen());
    EXPECT_TRUE(driven);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // No TFrmModelChange remains under the parent once ShowFor returns.
    EXPECT_TRUE(parentScreen()->findChildren<TFrmModelChange*>().isEmpty());
}
