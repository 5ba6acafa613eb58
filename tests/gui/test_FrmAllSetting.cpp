/*
 * Drives the all-settings screen TFrmAllSetting through its public slots against a private copy of
 * the program folder, and checks both the widgets and the database rows the screen writes. Each
 * fixture test copies the shipped folder into a temporary directory and points the program folder
 * at it. It then connects a TDM and installs a TBaseClass built from that TDM as the global
 * context. AnsweredSetting replaces the screen's message boxes and scheme dialog with queued
 * answers, so no step blocks. The helpers dump, count and exec use the screen's own connection,
 * and equal dumps taken before and after a step show that the step wrote nothing. Two plain tests
 * cover store and settings-file helpers without a screen.
 */
#include "gui/core/AppServices.h"
#include "gui/core/SkinButton.h"
#include "gui/settings/FrmAllSetting.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/DM.h"
#include "sizing/core/IniFile.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/core/SystemSettings.h"
#include "sizing/settings/SettingsStore.h"
#include "support/QtEnvironment.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <deque>
#include <gtest/gtest.h>
#include <memory>

using namespace gui;

namespace {

// Runs at static initialisation, so gtest sets up the Qt environment before any test builds a
// widget; the pointer is kept only so the call is made.
const auto* const env = ::testing::AddGlobalTestEnvironment(new testsupport::QtEnvironment());

// The screen with its message boxes and its scheme dialog answered by the test.
class AnsweredSetting : public TFrmAllSetting {
  public:
    using TFrmAllSetting::TFrmAllSetting;
    // Every text passed to Ask is appended, including those answered from the queue, so a test can
    // compare the whole sequence of boxes shown.
    QStringList asked;                               // the texts of the boxes shown
    std::deque<int> answers;                         // answers in order; mrYes when none is left
    std::deque<std::pair<QString, QString>> schemes; // what the scheme dialog is filled with; empty = Cancel
    QStringList schemeDialogShown;                   // "name|memo" the dialog was opened with

  protected:
    // Records the text, then returns the next queued answer. With the queue empty it returns mrYes
    // when the buttons include mbYes, and mrOk otherwise, so confirmations default to Yes. For
    // example, answers = {mrNo} makes the first delete prompt answer No and a second one answer
    // Yes.
    int Ask(const QString& text, int, int buttons, int) override
    {
        asked << text;
        if (!answers.empty()) {
            const int a = answers.front();
            answers.pop_front();
            return a;
        }
        return (buttons & mbYes) ? mrYes : mrOk;
    }
    // Logs the texts the dialog opened with, then fills name and memo from the front of schemes
    // and returns true. With the queue empty it returns false, acting as Cancel, and leaves both
    // strings untouched.
    bool EditScheme(QString& name, QString& memo) override
    {
        schemeDialogShown << name + "|" + memo;
        if (schemes.empty()) return false;
        name = schemes.front().first;
        memo = schemes.front().second;
        schemes.pop_front();
        return true;
    }
};

// Reports a non-fatal failure that names the missing widget but still returns nullptr, so the name
// in the message is what identifies a lookup that went wrong.
template <class W> W* child(const QWidget& w, const char* name)
{
    W* c = w.findChild<W*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
}

class FrmAllSettingTest : public ::testing::Test {
  protected:
    // Each test writes only to its own copy of the program folder. An ASSERT failure here returns
    // from SetUp, and gtest then skips the test body.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(testsupport::CopyProgramFolder(dir.path()));
        sizing::SetProgramFolder(dir.path());
        open();
    }
    // Clears the global context pointer before destroying the object it points to, then drops the
    // connection that object was built from, which is the reverse of the order used by open().
    void TearDown() override
    {
        sizing::SetBaseClass(nullptr);
        base.reset();
        dm.reset();
    }
    // Tests call open() again after changing files in the copied folder, so a fresh context reads
    // them.
    void open()
    {
        // The old context is destroyed before the connection it was built from is replaced.
        base.reset();
        dm = std::make_unique<sizing::TDM>(dir.path());
        ASSERT_TRUE(dm->Connect().has_value());
        auto created = sizing::TBaseClass::Create(*dm);
        ASSERT_TRUE(created.has_value()) << created.error().toStdString();
        base = std::move(*created);
        // Screens constructed after this point read this context.
        sizing::SetBaseClass(base.get());
        base->LoadTranslatedNames();
    }
    // Every row of the tables the screen writes, in a fixed order.
    QStringList dump() const
    {
        // Produces one "Table:field|field" string per row of the three tables the screen writes,
        // so two dumps of identical contents compare equal.
        QStringList rows;
        for (const char* table : {"CommonValue", "UnitSchemeMaster", "UnitSchemeDetail"}) {
            QSqlQuery q(dm->database());
            // Orders by column positions 1, 2 and 3, which makes the row order independent of
            // insertion order.
            EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(table)));
            while (q.next()) {
                QStringList fields;
                for (int c = 0; c < q.record().count(); ++c)
                    fields << q.value(c).toString();
                rows << QString::fromLatin1(table) + ":" + fields.join('|');
            }
        }
        return rows;
    }
    // Returns the first column of the first row as an int, or -1 when there is no row, so a
    // missing row is distinguishable from a count of zero.
    int count(const QString& sql) const
    {
        QSqlQuery q(dm->database());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0).toInt() : -1;
    }
    // Because ASSERT is used inside a void helper, a failure leaves only this helper and the test
    // body carries on.
    void exec(const QString& sql) const
    {
        QSqlQuery q(dm->database());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    }
    // Makes the parameter-name cell of the row whose first column holds paraId current, as a click
    // on the name would. A failure is added when no row has that id.
    static void chooseParameter(TFrmAllSetting& s, int paraId)
    {
        auto* grid = child<QTableWidget>(s, "SgUnit");
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0) && grid->item(r, 0)->text() == QString::number(paraId)) {
                grid->setCurrentCell(r, 1);
                return;
            }
        ADD_FAILURE() << "no parameter " << paraId;
    }
    // Calls the change handler explicitly after setting the index, so the values list reloads for
    // that unit whether or not the index change reaches the handler by itself.
    static void chooseUnit(TFrmAllSetting& s, int index)
    {
        auto* units = child<QComboBox>(s, "cboUnitList");
        units->setCurrentIndex(index);
        s.cboUnitListChange();
    }
    // Looks a record up by number because adding, deleting or changing a sort number reorders the
    // shown values; returns -1 when the record is not shown.
    static int rowOfRec(const TFrmAllSetting& s, int rec)
    {
        const auto values = s.ShownValues();
        for (int r = 0; r < values.size(); ++r)
            if (values[r].recNumber == rec) return r;
        return -1;
    }

    // The directory deletes itself with the fixture after TearDown, once dm and base have already
    // been released.
    QTemporaryDir dir;
    std::unique_ptr<sizing::TDM> dm;
    std::unique_ptr<sizing::TBaseClass> base;
};

} // namespace

TEST_F(FrmAllSettingTest, OpensOnTheStandardValuesOfTheFirstFamily)
{
    AnsweredSetting s;
    EXPECT_EQ(s.objectName(), "FrmAllSetting");
    EXPECT_EQ(s.Client()->size(), QSize(622, 493));
    EXPECT_TRUE(child<QToolButton>(s, "BitBtnGenaral")->isChecked());
    EXPECT_EQ(s.TitleLabel()->text(), "All settings-Standard values");
    auto* model = child<QComboBox>(s, "cboModel");
    EXPECT_EQ(model->count(), 2);
    EXPECT_EQ(model->itemText(0), "Electric actuator");
    EXPECT_EQ(child<QComboBox>(s, "CmbModule")->count(), 2);
    auto* params = child<QTableWidget>(s, "SgUnit");
    ASSERT_GT(params->rowCount(), 5);
    EXPECT_EQ(params->item(0, 0)->text(), "10");
    EXPECT_EQ(params->horizontalHeaderItem(1)->text(), "Parameter");
    EXPECT_EQ(child<QLabel>(s, "labDrop")->text(), params->item(0, 1)->text());
    auto* units = child<QComboBox>(s, "cboUnitList");
    EXPECT_EQ(units->itemText(0), "mm");
    EXPECT_EQ(child<QLabel>(s, "labUnitItem")->text(), "millimetre");
    EXPECT_EQ(child<QLabel>(s, "labInputRange")->text(), "0 - 400");
    EXPECT_FALSE(s.ShownValues().isEmpty());
    EXPECT_EQ(child<QLabel>(s, "LblVersion")->text(), "Version: " + base->Version);
    EXPECT_FALSE(s.LanguageChanged() || s.SettingsSaved() || s.ParamChanged());
    // The screen holds one transaction open while it lives. Later tests compare against this depth
    // of 1 to show that nested steps were closed.
    EXPECT_EQ(dm->transactionDepth(), 1) << "the screen's transaction is open";

    // Hints go to the status label: a drop-down box's, the close button's, and the
    // scheme grid's fixed rows.
    auto* hint = child<QLabel>(s, "LabHint");
    // Mouse hints arrive only once the window is on screen, so the test shows it and waits for
    // exposure before moving the mouse.
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    QTest::mouseMove(model, QPoint(10, 10));
    EXPECT_EQ(hint->text(), "The product family whose standard values are listed");
    // Emits the close button's own hover signal instead of moving the mouse over it.
    Q_EMIT s.CloseButton()->mouseMoved();
    EXPECT_EQ(hint->text(), "Close");
    // Switches to the unit-scheme page so the scheme grid can be hovered. Grid row 1 is the fixed
    // inch-pound row; a point near the bottom of the two-row grid is over no row and clears the
    // hint.
    s.BitBtnUnitClick();
    auto* schemes = child<QTableWidget>(s, "SgUnitGroup");
    QTest::mouseMove(schemes->viewport(), schemes->visualItemRect(schemes->item(1, 0)).center());
    EXPECT_EQ(hint->text(), "The built-in inch-pound scheme; add a scheme of your own to choose other units");
    QTest::mouseMove(schemes->viewport(), QPoint(10, schemes->viewport()->height() - 5));
    EXPECT_EQ(hint->text(), "");

    // Page switches name the page in the title; one page button stays pressed.
    s.BitBtnUnitClick();
    EXPECT_EQ(s.TitleLabel()->text(), "All settings-Unit schemes");
    EXPECT_TRUE(child<QToolButton>(s, "BitBtnUnit")->isChecked());
    EXPECT_FALSE(child<QToolButton>(s, "BitBtnGenaral")->isChecked());
}

TEST_F(FrmAllSettingTest, AddTakesTheNextSortNumberAndTheLowestValue)
{
    // Stroke (rod) in mm: a list ending at sort number 7, and an empty one in inch.
    exec("DELETE FROM CommonValue WHERE SeriesID=1 AND ParaID=10 AND SortNo>7");
    // Deleting sub category 1 leaves the second unit's list empty for the first-add case below.
    exec("DELETE FROM CommonValue WHERE SeriesID=1 AND ParaID=10 AND SubUnitCategoryID=1");
    AnsweredSetting s;
    chooseParameter(s, 10);
    chooseUnit(s, 0);
    ASSERT_EQ(s.ShownValues().last().sortNo, 7);
    // The expected record number is taken before the click: if the highest RecNumber were 700, the
    // added row must get 701.
    const int next = count("SELECT MAX(RecNumber) + 1 FROM CommonValue");
    // The last sort number 7 becomes 8, and the value starts at 0, the low end of the 0 - 400
    // range. No box is shown.
    s.sbAddClick();
    EXPECT_TRUE(s.asked.isEmpty()) << s.asked.join('\n').toStdString();
    EXPECT_TRUE(s.ParamChanged());
    const auto added = s.ShownValues().last();
    EXPECT_EQ(added.sortNo, 8);
    EXPECT_EQ(added.value, 0.0);
    EXPECT_EQ(added.recNumber, next);
    EXPECT_EQ(s.CurrentValueRow(), s.ShownValues().size() - 1);
    // Exactly one stored row with this record number shows that the number was not reused. The row
    // carries LanId 1033, category 1, sub category 0 and an empty display name.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CommonValue WHERE RecNumber=%1 AND LanId=1033 AND "
                                   "UnitCategoryID=1 AND SubUnitCategoryID=0 AND ParaDisName=''")
                        .arg(next)),
              1);

    // On the empty inch list, the first added value gets sort number 1.
    chooseUnit(s, 1);
    ASSERT_TRUE(s.ShownValues().isEmpty());
    s.sbAddClick();
    ASSERT_EQ(s.ShownValues().size(), 1);
    EXPECT_EQ(s.ShownValues()[0].sortNo, 1);
    EXPECT_EQ(s.ShownValues()[0].value, 0.0);

    // A list whose last sort number is the highest allowed takes no more.
    exec("UPDATE CommonValue SET SortNo=10000 WHERE SeriesID=1 AND ParaID=10 AND SubUnitCategoryID=1");
    chooseUnit(s, 0);
    chooseUnit(s, 1);
    const QStringList before = dump();
    s.sbAddClick();
    // The refusal shows only the range box, leaves ParamChanged unset and writes no row.
    EXPECT_EQ(s.asked, QStringList{"Please enter a sort number in the range 1-10000"});
    EXPECT_FALSE(s.ParamChanged());
    EXPECT_EQ(dump(), before);
}

TEST_F(FrmAllSettingTest, EditedValuesAreCheckedBeforeTheyAreStored)
{
    AnsweredSetting s;
    chooseParameter(s, 10);
    chooseUnit(s, 0); // mm, 0 - 400
    const auto values = s.ShownValues();
    ASSERT_GE(values.size(), 3);
    const int rec = values[0].recNumber; // sort number 1
    const QString range = "0 - 400";
    // The cases run in order on the same record. Range ends are inclusive: 0 and 400 are stored,
    // while -0.001 and 400.5 are refused. Blank or non-numeric fields give the fill-in message,
    // and sort numbers must be whole numbers from 1 to 10000. Sort number 2 belongs to another
    // row. After "10000/12.5" the row already holds 10000, so "10000/13" keeps it without a
    // duplicate check, and the last case moves it back to 1.
    const struct {
        const char* sortNo;
        const char* value;
        const char* message; // "" when stored
    } cases[] = {
        {"1", "0", ""},
        {"1", "400", ""},
        {"1", "-0.001", "Please enter a value in the range "},
        {"1", "400.5", "Please enter a value in the range "},
        {"", "10", "Please fill in every field."},
        {"1", "", "Please fill in every field."},
        {"1", "abc", "Please fill in every field."},
        {"0", "10", "Please enter a sort number in the range 1-10000"},
        {"10001", "10", "Please enter a sort number in the range 1-10000"},
        {"2.5", "10", "Please enter a sort number in the range 1-10000"},
        {"2", "10", "This sort number is already used in this list. Please enter another one."},
        {"10000", "12.5", ""},
        {"10000", "13", ""}, // unchanged sort number: no duplicate check
        {"1", "14", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sortNo) + " / " + c.value);
        s.asked.clear();
        const QStringList before = dump();
        // The record is looked up on every pass because a stored sort number moves it within the
        // sort order.
        const int row = rowOfRec(s, rec);
        const bool stored = s.PostValueRow(row, c.sortNo, c.value);
        const QString message = QString::fromUtf8(c.message);
        // The return value and ValidationFailed must both agree with whether a message was
        // expected.
        EXPECT_EQ(stored, message.isEmpty());
        EXPECT_EQ(s.ValidationFailed(), !message.isEmpty());
        if (message.isEmpty()) {
            EXPECT_TRUE(s.asked.isEmpty());
            const auto now = s.ShownValues()[rowOfRec(s, rec)];
            EXPECT_EQ(now.sortNo, QString(c.sortNo).toInt());
            EXPECT_EQ(now.value, QString(c.value).toDouble());
            EXPECT_EQ(s.CurrentValueRow(), rowOfRec(s, rec)) << "the stored row stays current";
        }
        else {
            // Range messages end with the parameter's range text, "0 - 400" for mm, so that text
            // is appended to the expectation.
            const QString expected = message.endsWith("range ") ? message + range : message;
            EXPECT_EQ(s.asked, QStringList{expected});
            // A refused edit leaves all three tables exactly as they were.
            EXPECT_EQ(dump(), before);
        }
    }
    // The grid shows the values as stored, in sort order.
    auto* grid = child<QTableView>(s, "dbgUnitItem");
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "No.");
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "Data");
    // After the last case the record holds sort number 1 and value 14, so it heads the grid.
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 0)).toString(), "1");
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 1)).toString(), "14");
}

TEST_F(FrmAllSettingTest, TypingInTheGridStoresOrRestoresTheRow)
{
    AnsweredSetting s;
    chooseParameter(s, 10);
    chooseUnit(s, 0);
    auto* model = qobject_cast<QStandardItemModel*>(child<QTableView>(s, "dbgUnitItem")->model());
    ASSERT_NE(model, nullptr);
    const int rec = s.ShownValues()[1].recNumber;
    // Setting a cell's text through the model makes the screen try to store the row. The result is
    // checked only after events are processed.
    model->item(1, 1)->setText("999");
    QCoreApplication::processEvents();
    EXPECT_EQ(s.asked, QStringList{"Please enter a value in the range 0 - 400"});
    // After the refusal the cell shows the stored value again; the row is found by record because
    // it may have moved.
    EXPECT_NE(model->item(rowOfRec(s, rec), 1)->text(), "999") << "the stored value shows again";
    s.asked.clear();
    model->item(1, 1)->setText("123");
    QCoreApplication::processEvents();
    EXPECT_TRUE(s.asked.isEmpty());
    // NumPopData is the column the typed value is stored in.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CommonValue WHERE RecNumber=%1 AND NumPopData=123")
                        .arg(rec)),
              1);
}

TEST_F(FrmAllSettingTest, DeleteSparesProtectedRowsAndTheLastValue)
{
    AnsweredSetting s;
    chooseParameter(s, 30); // work mass in kg holds the protected rows 104 to 109
    chooseUnit(s, 0);
    // Each protected record is made current and Delete is clicked. Nothing changes and no box is
    // shown, so protected rows are passed over silently.
    for (int rec = 104; rec <= 109; ++rec) {
        const int row = rowOfRec(s, rec);
        ASSERT_GE(row, 0) << rec;
        s.SetCurrentValueRow(row);
        const QStringList before = dump();
        s.sbDeleteClick();
        EXPECT_EQ(dump(), before) << rec;
        EXPECT_TRUE(s.asked.isEmpty());
    }
    const int size = s.ShownValues().size();
    s.SetCurrentValueRow(0);
    const int first = s.ShownValues()[0].recNumber;
    // The delete below only proves anything if the first row is not protected.
    ASSERT_FALSE(sizing::IsProtectedRecNumber(first));
    s.sbDeleteClick();
    EXPECT_EQ(s.ShownValues().size(), size - 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CommonValue WHERE RecNumber=%1").arg(first)), 0);

    // A list of one value keeps it.
    exec("DELETE FROM CommonValue WHERE SeriesID=1 AND ParaID=10 AND SubUnitCategoryID=0 AND SortNo>1");
    chooseParameter(s, 10);
    chooseUnit(s, 0);
    ASSERT_EQ(s.ShownValues().size(), 1);
    s.SetCurrentValueRow(0);
    s.sbDeleteClick();
    // Unlike protected rows, the last value is refused with a message.
    EXPECT_EQ(s.asked, QStringList{"A list must keep at least one value: the last value cannot be deleted."});
    EXPECT_EQ(s.ShownValues().size(), 1);
}

TEST_F(FrmAllSettingTest, SchemesAreAddedModifiedAndDeletedWithNamesHeldAsTyped)
{
    // The name contains quotes, a semicolon and SQL text, and the memo contains single quotes.
    // Both must come back exactly as typed, and the Series row count must stay at 2.
    const QString name = QStringLiteral("O'Brien's \"metric\"; DROP TABLE Series; --");
    const QString memo = QStringLiteral("it's 'quoted'");
    AnsweredSetting s;
    auto* grid = child<QTableWidget>(s, "SgUnitGroup");
    // The two fixed rows come first, in this order.
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 0)->text(), "No scheme");
    EXPECT_EQ(grid->item(1, 0)->text(), "Inch-pound");

    s.schemes.push_back({name, memo});
    s.BitBtnAddClick();
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(2, 0)->text(), name);
    EXPECT_EQ(grid->item(2, 1)->text(), memo);
    // CurrentSchemeRow counts from 1 while grid rows count from 0, so the scheme in grid row 2 is
    // scheme row 3.
    EXPECT_EQ(s.CurrentSchemeRow(), 3);
    EXPECT_EQ(child<QGroupBox>(s, "LabNewUnit")->title(), name);
    // Column 2 holds the scheme id. Ids 0 and 1 belong to the two fixed rows, as the scheme-zero
    // test shows, so a new scheme's id is above 1.
    const int id = grid->item(2, 2)->text().toInt();
    EXPECT_GT(id, 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Series"), 2) << "the name never became SQL";
    // The new scheme holds every item of every family in its default unit.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM UnitSchemeDetail WHERE SchemeID=%1").arg(id)),
              count("SELECT COUNT(*) FROM SeriesDetail"));
    // Every SeriesDetail row gets one detail row, and this join shows that each took its item's
    // default category and sub category.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM UnitSchemeDetail a JOIN SeriesDetail b ON "
                                   "a.SeriesID=b.SeriesID AND a.ItemID=b.ItemID WHERE a.SchemeID=%1 AND "
                                   "a.UnitCategoryID=b.DefUnitCategoryID AND "
                                   "a.SubUnitCategoryID=b.DefSubUnitCategoryID")
                        .arg(id)),
              count("SELECT COUNT(*) FROM SeriesDetail"));
    // An own scheme is editable: Modify and Delete are enabled and its item grid is not greyed.
    EXPECT_TRUE(child<QPushButton>(s, "BitBtnMod")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(s, "BitBtnDel")->isEnabled());
    EXPECT_FALSE(s.DetailGreyed());
    EXPECT_GT(child<QTableWidget>(s, "SgUnitGroupDetail")->rowCount(), 5);

    // Modify shows the stored texts; the same texts change nothing.
    s.schemes.push_back({name, memo});
    // Returning the same texts must leave the scheme as it was. The check is that the dialog
    // opened with the stored name and memo.
    s.BitBtnModClick();
    EXPECT_EQ(s.schemeDialogShown.last(), name + "|" + memo);
    s.schemes.push_back({name + "'", "x"});
    // Appending a quote to the name and changing the memo must reach UnitSchemeMaster, whose memo
    // column is Memol.
    s.BitBtnModClick();
    EXPECT_EQ(grid->item(2, 0)->text(), name + "'");
    QSqlQuery q(dm->database());
    ASSERT_TRUE(
        q.exec(QStringLiteral("SELECT SchemeName, Memol FROM UnitSchemeMaster WHERE SchemeID=%1").arg(id)));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), name + "'");
    EXPECT_EQ(q.value(1).toString(), "x");
    // Ends the active query before the screen runs further statements on the same connection.
    q.finish();
    // Cancel in the dialog changes nothing.
    s.BitBtnModClick();
    EXPECT_EQ(grid->item(2, 0)->text(), name + "'");

    // Delete asks; No keeps the scheme, Yes deletes it with its items.
    s.answers = {mrNo};
    s.BitBtnDelClick();
    EXPECT_EQ(s.asked.last(), "Do you want to delete the selected unit scheme?");
    EXPECT_EQ(grid->rowCount(), 3);
    s.BitBtnDelClick();
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM UnitSchemeDetail WHERE SchemeID=%1").arg(id)), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM UnitSchemeMaster WHERE SchemeID=%1").arg(id)), 0);
    // The selection falls back to scheme row 2, the last row left in the grid.
    EXPECT_EQ(s.CurrentSchemeRow(), 2);
    EXPECT_EQ(dm->transactionDepth(), 1) << "every nested step was closed";
}

TEST_F(FrmAllSettingTest, ItemUnitsOfASchemeChangeThroughTheBoxOverTheCell)
{
    AnsweredSetting s;
    s.schemes.push_back({"Mine", "mine"});
    s.BitBtnAddClick();
    const int id = child<QTableWidget>(s, "SgUnitGroup")->item(2, 2)->text().toInt();
    auto* detail = child<QTableWidget>(s, "SgUnitGroupDetail");
    auto* check = child<QComboBox>(s, "CmbCheck");
    // Row 0 of the detail grid is stroke, which starts in mm.
    ASSERT_EQ(detail->item(0, 1)->text(), "mm"); // stroke
    s.SgUnitGroupDetailSelectCell(1);
    EXPECT_FALSE(check->isHidden());
    // The box covers the unit cell and stays inside the grid's cells.
    const QRect cells(detail->viewport()->mapTo(check->parentWidget(), QPoint(0, 0)),
                      detail->viewport()->size());
    EXPECT_TRUE(cells.contains(check->geometry()))
        << check->geometry().x() << "," << check->geometry().width();
    // The box must be at least as tall as its minimum size hint, so its text is not clipped.
    EXPECT_GE(check->geometry().height(), check->minimumSizeHint().height());
    EXPECT_EQ(check->count(), 2);
    EXPECT_EQ(check->currentText(), "mm");
    check->setCurrentIndex(1);
    // Leaving the box stores the choice. The cell shows inch, and the scheme's row takes sub
    // category 1; column 4 holds the item id used to find that row.
    s.CmbCheckExit();
    EXPECT_EQ(detail->item(0, 1)->text(), "inch");
    EXPECT_EQ(count(QStringLiteral("SELECT SubUnitCategoryID FROM UnitSchemeDetail WHERE SchemeID=%1 AND "
                                   "SeriesID=1 AND ItemID=%2")
                        .arg(id)
                        .arg(detail->item(0, 4)->text())),
              1);

    // The fixed schemes grey the grid and offer no box.
    s.SgUnitGroupSelectCell(2);
    EXPECT_TRUE(s.DetailGreyed());
    s.SgUnitGroupDetailSelectCell(1);
    EXPECT_TRUE(check->isHidden());
    EXPECT_FALSE(child<QPushButton>(s, "BitBtnMod")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(s, "BitBtnDel")->isEnabled());
}

// In an installed program the catalogue database is the installed one: Add,
// Delete and the scheme buttons change nothing and say why, the values are not
// edited in the grid, and an own scheme's units are greyed.
TEST_F(FrmAllSettingTest, AnInstalledCatalogueIsLeftAsShippedAndTheScreenSaysWhy)
{
    // Adds a third scheme straight into the table, so it appears as scheme row 3.
    exec("INSERT INTO UnitSchemeMaster (SchemeName, Memol) VALUES ('Shipped', 'shipped')");
    for (const bool installed : {false, true}) {
        SCOPED_TRACE(installed ? "installed" : "own copy");
        // Writing the package marker into the program folder makes the screen treat the catalogue
        // as installed.
        if (installed) testsupport::writeFile(dir.path(), sizing::PackageMarkerName, "voxa\n");
        AnsweredSetting s;
        s.SgUnitGroupSelectCell(3);
        EXPECT_EQ(s.DetailGreyed(), installed);
        EXPECT_EQ(child<QTableView>(s, "dbgUnitItem")->editTriggers() == QAbstractItemView::NoEditTriggers,
                  installed);
        // The own-copy pass checks only that the scheme is not greyed and that the grid can be
        // edited.
        if (!installed) continue;

        // All five actions are refused: the dialog never opens, no row is written, and each box
        // mentions the installed catalogue.
        const QStringList before = dump();
        s.sbAddClick();
        s.sbDeleteClick();
        s.schemes.push_back({"Mine", "mine"});
        s.BitBtnAddClick();
        s.BitBtnModClick();
        s.BitBtnDelClick();
        EXPECT_EQ(dump(), before);
        EXPECT_TRUE(s.schemeDialogShown.isEmpty());
        EXPECT_FALSE(s.ParamChanged());
        ASSERT_EQ(s.asked.size(), 5);
        for (const QString& text : s.asked)
            EXPECT_TRUE(text.contains("installed for all users")) << text.toStdString();
    }
    QFile::remove(dir.filePath(sizing::PackageMarkerName));
}

TEST_F(FrmAllSettingTest, NoAtOkUndoesEveryChange)
{
    const QStringList before = dump();
    {
        AnsweredSetting s;
        chooseParameter(s, 10);
        chooseUnit(s, 0);
        s.sbAddClick();
        s.PostValueRow(0, "1", "11");
        s.SetCurrentValueRow(1);
        s.sbDeleteClick();
        s.schemes.push_back({"Kept'", "no"});
        s.BitBtnAddClick();
        s.SgUnitGroupDetailSelectCell(1);
        child<QComboBox>(s, "CmbCheck")->setCurrentIndex(1);
        s.CmbCheckExit();
        s.schemes.push_back({"Renamed", "no"});
        s.BitBtnModClick();
        ASSERT_NE(dump(), before);
        s.answers = {mrNo};
        // With No, the screen rejects and undoes every change made under its transaction.
        s.BitBtnCloseClick();
        EXPECT_EQ(s.asked.last(), "Do you want to save your changes?");
        EXPECT_FALSE(s.LanguageChanged() || s.SettingsSaved());
        EXPECT_EQ(s.result(), QDialog::Rejected);
    }
    // Checked after the screen is destroyed at the end of the block: no transaction is left open
    // and the tables match the first dump.
    EXPECT_EQ(dm->transactionDepth(), 0);
    EXPECT_EQ(dump(), before);

    // The frame's close button leaves the same way.
    {
        AnsweredSetting s;
        s.schemes.push_back({"Gone", "gone"});
        s.BitBtnAddClick();
        // Closing the shown window through close() also leaves no added scheme behind and no
        // transaction open.
        s.show();
        s.close();
    }
    EXPECT_EQ(dm->transactionDepth(), 0);
    EXPECT_EQ(dump(), before);
}

TEST_F(FrmAllSettingTest, YesAtOkKeepsTheChangesAndReports)
{
    {
        AnsweredSetting s;
        s.schemes.push_back({"Saved", "kept"});
        s.BitBtnAddClick();
        // The answer queue is empty, so the save question gets mrYes and the screen accepts.
        s.BitBtnCloseClick();
        EXPECT_TRUE(s.LanguageChanged());
        EXPECT_TRUE(s.SettingsSaved());
        EXPECT_TRUE(s.ParamChanged());
        EXPECT_EQ(s.result(), QDialog::Accepted);
    }
    EXPECT_EQ(dm->transactionDepth(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM UnitSchemeMaster WHERE SchemeName='Saved'"), 1);
    // The scheme that was current at close becomes the default, and the flag is cleared.
    EXPECT_FALSE(base->UnitFreedom);
    EXPECT_EQ(base->DefaultSchemeID, count("SELECT SchemeID FROM UnitSchemeMaster WHERE SchemeName='Saved'"));

    // Opening again chooses that scheme.
    AnsweredSetting again;
    // The saved scheme is scheme row 3, and a new screen opens on it.
    EXPECT_EQ(again.CurrentSchemeRow(), 3);
}

TEST_F(FrmAllSettingTest, SchemeZeroOpensOnTheFirstRowAndItsChoiceTakesEffectAtOnce)
{
    // Default scheme 1 opens on scheme row 2, inch-pound.
    base->DefaultSchemeID = 1;
    base->UnitFreedom = false;
    AnsweredSetting s;
    EXPECT_EQ(s.CurrentSchemeRow(), 2);
    EXPECT_FALSE(base->UnitFreedom);
    // Choosing scheme row 1 sets UnitFreedom at once, and the No at close does not reset it.
    s.SgUnitGroupSelectCell(1);
    EXPECT_TRUE(base->UnitFreedom) << "at once";
    s.answers = {mrNo};
    s.BitBtnCloseClick();
    EXPECT_TRUE(base->UnitFreedom) << "not undone by No";

    // Default 0 opens on scheme row 1, where Modify and Delete are disabled and the detail grid is
    // greyed.
    base->DefaultSchemeID = 0;
    AnsweredSetting zero;
    EXPECT_EQ(zero.CurrentSchemeRow(), 1);
    EXPECT_FALSE(child<QPushButton>(zero, "BitBtnMod")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(zero, "BitBtnDel")->isEnabled());
    EXPECT_TRUE(zero.DetailGreyed());
}

TEST_F(FrmAllSettingTest, AFamilyNotOfferedInTheSalesAreaGreysItsItems)
{
    // The test clears the gripper family's EUROPE flag and sets the context's area to 2. Choosing
    // that family, at index 1, greys an own scheme's items.
    exec("UPDATE Series SET EUROPE=0 WHERE SeriesName='Electric gripper'");
    base->AreaProduct = 2;
    AnsweredSetting s;
    s.schemes.push_back({"Mine", "mine"});
    s.BitBtnAddClick();
    auto* module = child<QComboBox>(s, "CmbModule");
    module->setCurrentIndex(1);
    s.CmbModuleChange();
    EXPECT_TRUE(s.DetailGreyed());
    module->setCurrentIndex(0);
    s.CmbModuleChange();
    EXPECT_FALSE(s.DetailGreyed()) << "an offered family of an own scheme";
    // The fixed schemes stay greyed whatever the family.
    child<QTableWidget>(s, "SgUnitGroup")->setCurrentCell(1, 0);
    EXPECT_TRUE(s.DetailGreyed());
    s.CmbModuleChange();
    EXPECT_TRUE(s.DetailGreyed());
}

TEST_F(FrmAllSettingTest, GreyedLanguagesCannotBeChosen)
{
    // The shipped file offers every language: take Russian back for this case.
    testsupport::SetSystemKey(dir.path(), "Russian", "0");
    open();
    base->Language = "English";
    base->DefaultLanguage = "English";
    base->LanguageEnabled[9] = false; // Russian switched off in the settings file
    AnsweredSetting s;
    s.BitBtnLanguageClick();
    auto* list = child<QTreeWidget>(s, "lvLanguage");
    auto* def = child<QCheckBox>(s, "cbDefault");
    auto* area = child<QComboBox>(s, "cboAreaProduct");
    // The list has ten languages. English, the current language, is at row 3 and selected, and the
    // default box is checked but locked on the default language's row.
    ASSERT_EQ(list->topLevelItemCount(), 10);
    EXPECT_EQ(list->topLevelItem(3)->text(1), "English");
    EXPECT_TRUE(list->topLevelItem(3)->isSelected());
    EXPECT_TRUE(def->isChecked());
    EXPECT_FALSE(def->isEnabled()) << "the default language's row";
    EXPECT_EQ(area->count(), 4);
    // The chosen row is drawn in the selection colour (right end of its name cell, past the text).
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    // The pixel is taken near the right end of the name cell, past the text, so only the row
    // background is sampled.
    const QRect rowRect = list->visualItemRect(list->topLevelItem(3));
    const QImage shot = list->viewport()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(rowRect.right() - 4, rowRect.center().y()),
              list->palette().color(QPalette::Active, QPalette::Highlight));

    // On a row other than the default, the box is unchecked and can be changed.
    list->setCurrentItem(list->topLevelItem(6)); // German
    EXPECT_FALSE(def->isChecked());
    EXPECT_TRUE(def->isEnabled());

    // A greyed language cannot be selected: the selection stays empty, both the default box and
    // the area box are disabled, and the row is drawn in a fixed grey.
    list->setCurrentItem(list->topLevelItem(9)); // so Russian is not available
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_FALSE(def->isEnabled());
    EXPECT_FALSE(area->isEnabled());
    EXPECT_EQ(list->topLevelItem(9)->foreground(1).color(), QColor(212, 208, 200));

    // The language stays English, yet the screen still reports LanguageChanged.
    s.BitBtnCloseClick();
    EXPECT_EQ(base->Language, "English");
    EXPECT_TRUE(s.LanguageChanged());
}

TEST_F(FrmAllSettingTest, LanguageAndAreaAreWrittenAndTheFileKeepsItsTime)
{
    const QString ini = sizing::ProgramFile("System.ini");
    const QString remembered = "2020-02-03 04:05";
    // Stamps the settings file with a known time, so the test can check that writing leaves that
    // time in place.
    ASSERT_TRUE(sizing::RestoreSettingsFileTime(ini, remembered));
    // Each case gives the area box's item count and chosen position, the expected context area,
    // the value written to the file, and whether German becomes the default. The file gets the
    // position itself while the context gets the mapped area: three items at position 2 give 3 in
    // the context and 2 in the file, and one item at position 0 gives 1 and 0.
    const struct {
        int items;
        int position;
        int context;
        int written;
        bool makeDefault;
    } cases[] = {{3, 2, 3, 2, true}, {1, 0, 1, 0, false}, {4, 1, 1, 1, false}, {3, 1, 1, 1, false}};
    for (const auto& c : cases) {
        // The trace key is items*10+position, for example 32 for three items at position 2.
        SCOPED_TRACE(c.items * 10 + c.position);
        base->Language = "English";
        base->DefaultLanguage = "English";
        AnsweredSetting s;
        // Tells the screen the time to put back on the file after it writes.
        s.SetSettingsFileTime(remembered);
        s.BitBtnLanguageClick();
        auto* area = child<QComboBox>(s, "cboAreaProduct");
        area->clear();
        for (int i = 0; i < c.items; ++i)
            area->addItem(QString::number(i));
        area->setCurrentIndex(c.position);
        auto* list = child<QTreeWidget>(s, "lvLanguage");
        list->setCurrentItem(list->topLevelItem(6));
        child<QCheckBox>(s, "cbDefault")->setChecked(c.makeDefault);
        s.BitBtnCloseClick();
        EXPECT_EQ(base->AreaProduct, c.context);
        EXPECT_EQ(base->Language, "German");
        const sizing::IniFile file(ini);
        EXPECT_EQ(file.ReadInteger("System", "AreaProduct", -1), c.written);
        EXPECT_EQ(file.ReadString("System", "DefaultLanguage", ""), c.makeDefault ? "German" : "English");
        EXPECT_EQ(sizing::RecordSettingsFileTime(ini), remembered);
        // Restores the default language and the file time for the next case.
        sizing::IniFile(ini).WriteString("System", "DefaultLanguage", "English");
        sizing::RestoreSettingsFileTime(ini, remembered);
    }
}

TEST(SettingsStore, RulesOfTheDataAndAnEmptyValueTable)
{
    // Checks each side of two protected ranges: 103 and 110, and 651 and 658, are not protected,
    // while 104, 109, 652 and 657 are.
    for (int rec : {104, 105, 109, 652, 657})
        EXPECT_TRUE(sizing::IsProtectedRecNumber(rec)) << rec;
    for (int rec : {103, 110, 651, 658, 0})
        EXPECT_FALSE(sizing::IsProtectedRecNumber(rec)) << rec;
    const struct {
        int position, count, area;
    } areas[] = {{0, 1, 1}, {2, 3, 3}, {1, 3, 1}, {0, 3, 0}, {3, 4, 3}, {2, 4, 2}};
    // The same mapping the screen uses for the context: position 0 of one item gives 1, position 2
    // of three gives 3, position 1 of three gives 1, and position 0 of three gives 0.
    for (const auto& a : areas)
        EXPECT_EQ(sizing::AreaProductFromPosition(a.position, a.count), a.area)
            << a.position << "/" << a.count;
    // Area 3 names its Series column, and 4 is past the known areas, so it gives an empty name.
    EXPECT_EQ(sizing::AreaColumn(3), "NORTHAMERICA");
    EXPECT_EQ(sizing::AreaColumn(4), "");
    // Only a plain decimal with a point is read; blanks and thousands separators give no value.
    EXPECT_EQ(sizing::ReadUserNumber("1.5"), 1.5);
    EXPECT_EQ(sizing::ReadUserNumber("  "), std::nullopt);
    EXPECT_EQ(sizing::ReadUserNumber("1,000.5"), std::nullopt);

    QTemporaryDir dir;
    ASSERT_TRUE(testsupport::CopyProgramFolder(dir.path()));
    sizing::TDM dm(dir.path());
    ASSERT_TRUE(dm.Connect().has_value());
    // The store runs on its own connection, and Begin opens the transaction that the Rollback
    // below undoes.
    sizing::TSettingsStore store(dm);
    ASSERT_TRUE(store.Begin());
    ASSERT_TRUE(store.Exec("DELETE FROM CommonValue"));
    // On an empty CommonValue the next record number is 0, not 1, and the first insert takes it.
    EXPECT_EQ(store.NextRecNumber(), 0);
    const sizing::TValueList list{1, 10, 1, 0};
    const auto rec = store.InsertValue(list, 1, 5);
    ASSERT_TRUE(rec.has_value());
    EXPECT_EQ(*rec, 0);
    EXPECT_EQ(store.NextRecNumber(), 1);
    // After the insert with arguments 1 and 5, SortNoTaken reports 1 as taken and 2 as free for
    // the same list.
    EXPECT_TRUE(store.SortNoTaken(list, 1));
    EXPECT_FALSE(store.SortNoTaken(list, 2));
    EXPECT_TRUE(store.Rollback());
    // Rollback restores the deleted rows, so the next number climbs back above 100.
    EXPECT_GT(store.NextRecNumber(), 100) << "rolled back";
}

TEST_F(FrmAllSettingTest, GridEditorsTakeNumbersOnly)
{
    AnsweredSetting s;
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    auto* grid = child<QTableView>(s, "dbgUnitItem");
    const struct {
        int column;
        const char* typed;
        const char* shown;
    } cases[] = {{0, "a1.5-x", "15"}, {1, "a-1.5x", "-1.5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const QModelIndex index = grid->model()->index(0, c.column);
        grid->setCurrentIndex(index);
        grid->edit(index);
        auto* editor = grid->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->clear();
        QTest::keyClicks(editor, c.typed);
        EXPECT_EQ(editor->text(), c.shown);
        // Escape cancels the edit so nothing is stored. Sending deferred deletes destroys the
        // closed editor, so the next findChild finds the new one.
        QTest::keyClick(editor, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(s.asked.isEmpty());
}

TEST_F(FrmAllSettingTest, TheAboutPageSaysWhereTheUsersFilesAre)
{
    // Qt's test mode redirects the standard writable locations to test folders, so the package
    // case does not touch the user's real data folder.
    QStandardPaths::setTestModeEnabled(true);
    const struct {
        const char* name;
        bool package;
        // A writable program folder shows its own path; with the package marker, the per-user
        // application data folder is shown instead.
        QString folder;
    } cases[] = {
        {"a program folder the user may write", false, dir.path()},
        {"a package installation", true, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.package) testsupport::writeFile(dir.path(), sizing::PackageMarkerName, "voxa\n");
        AnsweredSetting s;
        s.BitBtnAboutClick();
        auto* caption = child<QLabel>(s, "LblUserFiles");
        auto* folder = child<QLabel>(s, "LblUserFolder");
        ASSERT_TRUE(caption && folder);
        EXPECT_EQ(caption->text(), "Your settings and working files (history, chart pictures) are kept in:")
            << "from the language file";
        // The label shows the path with native separators.
        EXPECT_EQ(folder->text(), QDir::toNativeSeparators(c.folder));
        EXPECT_TRUE(caption->isVisibleTo(&s) && folder->isVisibleTo(&s));
    }
    QFile::remove(dir.filePath(sizing::PackageMarkerName));
    QStandardPaths::setTestModeEnabled(false);
}

TEST(SettingsFile, AReadOnlyProgramFolderSendsWritesToThePerUserCopy)
{
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    ASSERT_TRUE(testsupport::CopyProgramFolder(dir.path()));
    sizing::SetProgramFolder(dir.path());
    const QString program = sizing::ProgramFile("System.ini");
    // While the program folder is writable, reads and writes both use its own file.
    EXPECT_EQ(sizing::SettingsFilePath(), program);
    EXPECT_EQ(sizing::WritableSettingsFilePath(), program);

    const QString user =
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath("System.ini");
    QFile::remove(user);
    // The file becomes read-only and the folder becomes read-and-enter only, so nothing can be
    // written there.
    ASSERT_TRUE(QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Reads stay on the program file until a per-user copy exists.
    EXPECT_EQ(sizing::SettingsFilePath(), program) << "nothing written yet";
    // Asking for a writable path creates the per-user copy from the program folder's file and
    // returns it.
    const QString target = sizing::WritableSettingsFilePath();
    EXPECT_EQ(target, user);
    ASSERT_TRUE(QFileInfo(user).isFile()) << "made from the program folder's file";
    EXPECT_TRUE(sizing::IniFile(user).WriteInteger("System", "AreaProduct", 2));
    EXPECT_EQ(sizing::SettingsFilePath(), user);
    // Once the copy exists, reads follow it, and its Version matches the program file's, which
    // shows it was copied.
    EXPECT_EQ(sizing::IniFile(sizing::SettingsFilePath()).ReadString("System", "Version", ""),
              sizing::IniFile(program).ReadString("System", "Version", "-"));

    // The context reads the copy.
    {
        sizing::TDM dm(dir.path());
        ASSERT_TRUE(dm.Connect().has_value());
        auto base = sizing::TBaseClass::Create(dm);
        ASSERT_TRUE(base.has_value());
        // A context built now reads the area of 2 from the per-user copy.
        EXPECT_EQ((*base)->AreaProduct, 2);
    }
    // Restores write permission on the folder so the temporary directory can delete its files.
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::remove(user);
    QStandardPaths::setTestModeEnabled(false);
}

TEST_F(FrmAllSettingTest, AnItemOfCategory99OffersOnlyItsOwnUnit)
{
    // An item whose category the unit tables do not list, with its own unit name.
    const QString english = dir.filePath("Language/English.xml");
    QFile f(english);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray xml = f.readAll();
    f.close();
    ASSERT_TRUE(xml.contains("<UnitCategory>"));
    // Adds one unit name element under UnitCategory in the English language file.
    xml.replace("<UnitCategory>", "<UnitCategory>\n      <UnitName991>turns</UnitName991>");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(xml);
    f.close();
    // Reopens so the context reloads its translated names from the changed file.
    open();
    // Adds an item of category 99 to the first family; it appears as the first row of the scheme's
    // detail grid.
    exec("INSERT INTO SeriesDetail VALUES (1, 0, 'Turns', 10, 99, 1)");

    AnsweredSetting s;
    s.schemes.push_back({"Mine", "mine"});
    s.BitBtnAddClick();
    auto* detail = child<QTableWidget>(s, "SgUnitGroupDetail");
    ASSERT_EQ(detail->item(0, 1)->text(), "turns");
    ASSERT_EQ(detail->item(0, 2)->text(), "99");
    s.SgUnitGroupDetailSelectCell(1);
    auto* check = child<QComboBox>(s, "CmbCheck");
    EXPECT_FALSE(check->isHidden());
    // For this category the box offers only the item's own unit, already selected.
    ASSERT_EQ(check->count(), 1);
    EXPECT_EQ(check->itemText(0), "turns");
    EXPECT_EQ(check->currentIndex(), 0);
}

TEST_F(FrmAllSettingTest, AnEditStillOpenIsStoredOnItsOwnRowBeforeTheNextStep)
{
    AnsweredSetting s;
    chooseParameter(s, 10);
    chooseUnit(s, 0);
    auto* model = qobject_cast<QStandardItemModel*>(child<QTableView>(s, "dbgUnitItem")->model());
    ASSERT_NE(model, nullptr);
    const int rec = s.ShownValues()[1].recNumber;
    const int size = s.ShownValues().size();
    // The edit ends as Add takes the focus; Add runs before the edit's store was handled.
    model->item(1, 1)->setText("123");
    s.sbAddClick();
    QCoreApplication::processEvents();
    EXPECT_TRUE(s.asked.isEmpty()) << s.asked.join('\n').toStdString();
    EXPECT_EQ(s.ShownValues().size(), size + 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CommonValue WHERE RecNumber=%1 AND NumPopData=123")
                        .arg(rec)),
              1);
    // Only one row holds 123, so the newly added row did not take the pending value.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CommonValue WHERE NumPopData=123"), 1);

    // The same when another unit is chosen before the store was handled.
    model->item(0, 1)->setText("124");
    const int first = s.ShownValues()[0].recNumber;
    // Switching the unit while a store is pending must still write 124 to the first record of the
    // old list.
    chooseUnit(s, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CommonValue WHERE RecNumber=%1 AND NumPopData=124")
                        .arg(first)),
              1);
}
