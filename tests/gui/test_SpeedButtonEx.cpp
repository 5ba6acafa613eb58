/*
 * Tests TSpeedButtonEx, a button bound to a combo box or text field that shows a parameter's unit,
 * converts the shown value when clicked, and checks typed input against the unit's limits. Each
 * test gets a fixture that copies the program folder into a temporary directory, connects a TDM to
 * it, adds one extra parameter by SQL, loads series 1 and shows a window holding a box, the button
 * and a spare line edit. Tests bind with BindComboBox or BindTextField, then drive the button with
 * typing plus ReadInput, NextUnit, the Check methods, SetValue and SetLimits. They compare the
 * shown texts, CurNum and DefNum (both kept in the parameter's default unit) and the messages that
 * SetNonInteractive diverts into a log read by TakeNonInteractiveLog. Only EveryExitIsChecked
 * shows real message boxes and answers them by a timer.
 */
#include "gui/core/AppServices.h"
#include "gui/core/MessageBox.h"
#include "gui/core/ScreenServices.h"
#include "gui/locale/InputServices.h"
#include "gui/locale/SpeedButtonEx.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/DM.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/locale/UnitManage.h"
#include "sizing/locale/UnitText.h"
#include "support/QtEnvironment.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace gui;

namespace {

// Registers the Qt environment for every test in this binary at static initialisation, asking for
// the C locale so numbers are parsed and printed with a dot, as all expected texts assume.
const auto* const env = ::testing::AddGlobalTestEnvironment(
    new testsupport::QtEnvironment(testsupport::QtEnvironment::Locale::C));

// Family 1, parameter 990: grams are the default unit at position 1, kilograms
// the base unit at position 0; one standard value each.
const char* const ExtraParameterSql[] = {
    "INSERT INTO ParaInfo (SeriesID, ParaId, ParaType, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, "
    "Avail_DecPoint, InputMin, InputMax, Confine, LanId, DefNum) VALUES "
    "(1, 990, 0, 4, 0, 0, 2, 0, 100, 3, 1033, 1), (1, 990, 0, 4, 1, 1, 0, 0, 100000, 3, 1033, 1000)",
    "INSERT INTO CommonValue (RecNumber, SeriesID, ParaID, ParaDisName, UnitCategoryID, SubUnitCategoryID, "
    "LanId, SortNo, NumPopData) VALUES (90001, 1, 990, '', 4, 0, 1033, 1, 12.345), "
    "(90002, 1, 990, '', 4, 1, 1033, 1, 12345)",
};

// A context on a copy of the program folder, with the actuator parameters loaded,
// and a shown window with a box, a text field and another field to move the focus to.
class UnitButtonTest : public ::testing::Test {
  protected:
    // The order matters: the folder copy must exist before the TDM opens it, and the extra rows
    // are inserted before the base class loads series 1, so family 1 parameter 990 can be found.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(testsupport::CopyProgramFolder(dir.path()));
        sizing::SetProgramFolder(dir.path());
        dm = std::make_unique<sizing::TDM>(dir.path());
        ASSERT_TRUE(dm->Connect().has_value());
        for (const char* sql : ExtraParameterSql)
            ASSERT_TRUE(dm->Execute(sql)) << dm->lastError().toStdString();
        auto created = sizing::TBaseClass::Create(*dm);
        ASSERT_TRUE(created.has_value()) << created.error().toStdString();
        base = std::move(*created);
        sizing::SetBaseClass(base.get());
        base->LoadTranslatedNames();
        base->UnitManage().LoadSeriesParameters(1);
        // Messages from here on go to the log instead of boxes; taking the log once empties
        // anything written during setup, so each test's checks start from an empty log.
        SetNonInteractive(true);
        TakeNonInteractiveLog();

        // All widgets are children of window, so the window deletes them; tests only keep raw
        // pointers to them.
        auto* layout = new QVBoxLayout(&window);
        box = new QComboBox(&window);
        box->setObjectName("CBStroke");
        box->setEditable(true);
        button = new TSpeedButtonEx(&window);
        button->setObjectName("SBStroke");
        other = new QLineEdit(&window);
        other->setObjectName("Other");
        for (QWidget* w :
             {static_cast<QWidget*>(box), static_cast<QWidget*>(button), static_cast<QWidget*>(other)})
            layout->addWidget(w);
        // The window must be active so that focus moves (focusOther, the focus going back to a
        // refused field) are delivered during the tests; the setup fails if it never becomes
        // active.
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override
    {
        // The global base class pointer is cleared because base is destroyed with the fixture
        // right after this.
        SetNonInteractive(false);
        sizing::SetBaseClass(nullptr);
    }

    // What the user does: type a text and leave the change to ReadInput.
    void type(const QString& text)
    {
        // setEditText alone leaves CurNum unchanged; ReadInput parses the text in the shown unit,
        // stores the value in the default unit and logs a text that is no number.
        box->setEditText(text);
        button->ReadInput();
    }
    sizing::TSinglePara& para(int family, int paraId)
    {
        // A missing parameter is recorded as a failure carrying its id.
        sizing::TSinglePara* p = base->UnitManage().FindParameter(family, paraId);
        EXPECT_NE(p, nullptr) << paraId;
        return *p;
    }
    void focusOther()
    {
        // processEvents delivers the focus change; the assert makes sure later checks that focus
        // went back to a field start from elsewhere.
        other->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), other);
    }

    // Declared before dm and base so the copied folder outlives the database and parameters that
    // use it.
    QTemporaryDir dir;
    std::unique_ptr<sizing::TDM> dm;
    std::unique_ptr<sizing::TBaseClass> base;
    // Declared after base so the window, and with it the button whose Parameter() points into the
    // base class's parameters, is destroyed first.
    QWidget window;
    QComboBox* box = nullptr;
    TSpeedButtonEx* button = nullptr;
    QLineEdit* other = nullptr;
};

// Returns every entry of the box in order, so whole lists can be compared with ItemNums or
// expected texts.
QStringList items(const QComboBox* box)
{
    QStringList r;
    for (int i = 0; i < box->count(); ++i)
        r << box->itemText(i);
    return r;
}

} // namespace

// Family 1 parameter 10 has mm as its default unit at position 0; binding fills the box with its
// standard values, selects the first, sets CurNum and DefNum to it, and lets ButtonOf find the
// button from the box.
TEST_F(UnitButtonTest, BindingShowsTheDefaultUnitAndTheFirstStandardValue)
{
    button->BindComboBox(1, 10, box);
    EXPECT_EQ(button->text(), "mm");
    EXPECT_EQ(button->toolTip(), "Click to change the unit");
    EXPECT_EQ(button->ItemIndex(), 0);
    EXPECT_EQ(button->DefaultItemIndex(), 0);
    const QStringList strokes{"50", "100", "150", "200", "250", "300", "350", "400"};
    EXPECT_EQ(items(box), strokes);
    EXPECT_EQ(button->ItemNums(), strokes);
    EXPECT_EQ(box->currentText(), "50");
    EXPECT_DOUBLE_EQ(button->CurNum(), 50);
    EXPECT_DOUBLE_EQ(button->DefNum(), 50);
    EXPECT_EQ(TSpeedButtonEx::ButtonOf(box), button);
    EXPECT_EQ(button->Parameter(), &para(1, 10));
}

// Each row binds, types in the default unit and clicks through every unit back to the first.
// Worked values: 100 mm / 25.4 = 3.937 shows as 3.94 with two places in family 1 and as 3.937 in
// family 2; 20 °C * 9/5 + 32 = 68 °F; 3 kg shows as 3000 g, then 6.61 lb.
TEST_F(UnitButtonTest, SwitchingUnitsKeepsTheValueAndShowsEachUnitsDecimals)
{
    const struct {
        int family;
        int paraId;
        const char* typed;
        QStringList texts; // after each click, around to the first unit again
        QStringList captions;
        double curNum;
    } cases[] = {
        {1, 10, "100", {"3.94", "100"}, {"inch", "mm"}, 100},
        {2, 10, "100", {"3.937", "100.0"}, {"inch", "mm"}, 100},
        {1, 20, "20", {"68", "20"}, {"°F", "°C"}, 20},
        {1, 30, "3", {"3000", "6.61", "3.00"}, {"g", "lb", "kg"}, 3},
    };
    for (const auto& c : cases) {
        // SetUp loaded series 1 only, so family 2 needs its own parameters first.
        if (c.family == 2) base->UnitManage().LoadSeriesParameters(2);
        button->BindComboBox(c.family, c.paraId, box);
        type(c.typed);
        for (int i = 0; i < c.texts.size(); ++i) {
            button->NextUnit();
            EXPECT_EQ(box->currentText(), c.texts[i]) << c.paraId << " click " << i + 1;
            EXPECT_EQ(button->text(), c.captions[i]) << c.paraId << " click " << i + 1;
            EXPECT_DOUBLE_EQ(button->CurNum(), c.curNum) << "a switch alone never changes the value";
        }
        // Back at index 0 after the last click shows the cycle wraps to the first unit.
        EXPECT_EQ(button->ItemIndex(), 0);
    }
    // Unit switches alone log nothing.
    EXPECT_TRUE(TakeNonInteractiveLog().isEmpty());
}

// The list shows the standard values in inches cut to two places, not rounded, with trailing zeros
// dropped: 50 / 25.4 = 1.9685 is listed as 1.96, and 150 / 25.4 = 5.905 as 5.9, while a typed 100
// mm shows as the rounded 3.94.
TEST_F(UnitButtonTest, SwitchOffersTheStandardValuesOfTheShownUnit)
{
    button->BindComboBox(1, 10, box);
    button->NextUnit();
    EXPECT_EQ(items(box), QStringList({"1.96", "3.93", "5.9", "7.87", "9.84", "11.81", "13.77", "15.74"}));
    // ItemNums stay those of the default unit.
    EXPECT_EQ(button->ItemNums().first(), "50");
}

// Parameter 990 comes from ExtraParameterSql: grams are flagged default at position 1, so binding
// starts at index 1 with the grams standard value 12345.
TEST_F(UnitButtonTest, BackToADefaultUnitAfterTheBaseUnitUsesFourDigits)
{
    button->BindComboBox(1, 990, box);
    EXPECT_EQ(button->DefaultItemIndex(), 1);
    EXPECT_EQ(button->ItemIndex(), 1);
    EXPECT_EQ(button->text(), "g");
    EXPECT_EQ(box->currentText(), "12345");
    EXPECT_DOUBLE_EQ(button->CurNum(), 12345);

    // In kg with two places, 12345 g shows as 12.35; going back to g from the base unit gives four
    // significant digits, 1.235E4, while CurNum keeps the exact 12345.
    button->NextUnit();
    EXPECT_EQ(button->text(), "kg");
    EXPECT_EQ(box->currentText(), "12.35");
    button->NextUnit();
    EXPECT_EQ(box->currentText(), "1.235E4");
    EXPECT_DOUBLE_EQ(button->CurNum(), 12345);

    // Typed in kilograms, kept in grams.
    button->NextUnit();
    // Text typed in kg is converted to grams: 2.5 kg is 2500 g.
    type("2.5");
    EXPECT_DOUBLE_EQ(button->CurNum(), 2500);
}

// With UnitFreedom off a click changes neither unit, text nor index; turned back on, the same
// click switches 100 mm to 3.94 inch.
TEST_F(UnitButtonTest, UnitFreedomOffKeepsTheUnit)
{
    button->BindComboBox(1, 10, box);
    type("100");
    base->UnitFreedom = false;
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->text(), "mm");
    EXPECT_EQ(box->currentText(), "100");
    EXPECT_EQ(button->ItemIndex(), 0);

    base->UnitFreedom = true;
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->text(), "inch");
    EXPECT_EQ(box->currentText(), "3.94");
}

// The filter sits on the window and records status tips passed up from the button. It returns
// false so the events still reach their target. Two moves are needed so the pointer is seen
// entering and then moving over the button.
TEST_F(UnitButtonTest, HintGoesToTheStatusLineOnlyWhileUnitsMayChange)
{
    struct StatusCatcher : QObject {
        QStringList tips;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::StatusTip) tips << static_cast<QStatusTipEvent*>(e)->tip();
            return false;
        }
    } catcher;
    window.installEventFilter(&catcher);
    button->BindComboBox(1, 10, box);
    QTest::mouseMove(button, QPoint(3, 3));
    QTest::mouseMove(button, QPoint(5, 5));
    ASSERT_FALSE(catcher.tips.isEmpty());
    EXPECT_EQ(catcher.tips.last(), "Click to change the unit");

    catcher.tips.clear();
    base->UnitFreedom = false;
    QTest::mouseMove(button, QPoint(4, 4));
    QTest::mouseMove(button, QPoint(6, 6));
    EXPECT_TRUE(catcher.tips.isEmpty());
}

// DefNum becomes the first standard value not below the typed value: 260 gives 300, 250 gives 250,
// 0 gives 50. A value beyond 400 leaves the previous DefNum.
TEST_F(UnitButtonTest, DefNumIsTheNextStandardValue)
{
    button->BindComboBox(1, 10, box); // 50, 100, ... 400
    const struct {
        const char* typed;
        double defNum;
    } steps[] = {
        {"260", 300},
        {"250", 250},
        {"450", 250}, // beyond the last: unchanged
        {"0", 50},
    };
    for (const auto& s : steps) {
        type(s.typed);
        EXPECT_DOUBLE_EQ(button->DefNum(), s.defNum) << s.typed;
    }
    // Typed in inch, compared in mm: 3.94 inch is 100.076 mm.
    button->NextUnit();
    // 3.94 inch * 25.4 = 100.076 mm, so the next standard value is 150, not 100.
    type("3.94");
    EXPECT_NEAR(button->CurNum(), 100.076, 1e-9);
    EXPECT_DOUBLE_EQ(button->DefNum(), 150);
}

// A non-editable box takes its value from ItemNums at the current index, so after switching to
// inch index 2 still means 150 mm, not 5.9 * 25.4 = 149.86.
TEST_F(UnitButtonTest, FixedListTakesItsValueFromItemNums)
{
    box->setEditable(false);
    button->BindComboBox(1, 10, box);
    box->setCurrentIndex(2);
    button->ReadInput();
    EXPECT_DOUBLE_EQ(button->CurNum(), 150);

    button->NextUnit();
    EXPECT_EQ(box->currentIndex(), 2) << "the list keeps its position";
    EXPECT_EQ(box->currentText(), "5.9");
    button->ReadInput();
    EXPECT_DOUBLE_EQ(button->CurNum(), 150) << "not 5.9 inch = 149.86 mm";
    EXPECT_DOUBLE_EQ(button->DefNum(), 150);
}

// With scheme 1 the box shows inch at index 1 while the default index stays 0. CurNum is the shown
// 1.96 converted back, 49.784 mm, not the stored 50, and ItemNums keep the mm values.
TEST_F(UnitButtonTest, SchemeChoosesTheShownUnit)
{
    base->DefaultSchemeID = 1;
    button->BindComboBox(1, 10, box);
    EXPECT_EQ(button->text(), "inch");
    EXPECT_EQ(button->ItemIndex(), 1);
    EXPECT_EQ(button->DefaultItemIndex(), 0);
    EXPECT_EQ(box->currentText(), "1.96");
    EXPECT_DOUBLE_EQ(button->CurNum(), 1.96 * 25.4);
    EXPECT_EQ(button->ItemNums().first(), "50");
}

// Rebinding without a scheme returns to the default unit; a scheme that names none of the
// parameter's units keeps the unit currently shown.
TEST_F(UnitButtonTest, BindingAgain)
{
    // Without a scheme the default unit is shown again.
    button->BindComboBox(1, 10, box);
    button->NextUnit();
    button->BindComboBox(1, 11, box);
    EXPECT_EQ(button->text(), "mm");
    EXPECT_EQ(button->ParaId(), 11);
    EXPECT_EQ(box->currentText(), "100");
    // A scheme that names no unit of the parameter keeps the one shown.
    base->DefaultSchemeID = 77;
    button->NextUnit();
    button->BindComboBox(1, 10, box);
    EXPECT_EQ(button->text(), "inch");
    EXPECT_EQ(box->currentText(), "1.96");

    // Another box: the first one no longer leads to the button.
    auto* second = new QComboBox(&window);
    second->setEditable(true);
    button->BindComboBox(1, 10, second);
    EXPECT_EQ(TSpeedButtonEx::ButtonOf(box), nullptr);
    EXPECT_EQ(TSpeedButtonEx::ButtonOf(second), button);
    delete button;
    button = nullptr;
    EXPECT_EQ(TSpeedButtonEx::ButtonOf(second), nullptr);
}

// After ReloadParameters the switch still converts the stored 200 mm to 7.87 inch, and the test
// expects parameter 10 of family 1 to be found again afterwards.
TEST_F(UnitButtonTest, SurvivesAReloadOfTheParameters)
{
    button->BindComboBox(1, 10, box);
    type("200");
    base->UnitManage().ReloadParameters(); // only the general parameters are left
    button->NextUnit();
    EXPECT_EQ(box->currentText(), "7.87");
    EXPECT_NE(base->UnitManage().FindParameter(1, 10), nullptr);
}

TEST_F(UnitButtonTest, ConfineRulesOnExit)
{
    button->BindComboBox(1, 10, box);
    // A reference into the bound parameter, so changes to Confine and the limits below apply to
    // the button's next check.
    sizing::TSinglePop& mm = para(1, 10).Units[0];
    mm.InputMin = 0;
    mm.InputMax = 100;
    // Confine codes as the cases show them: 0 excludes both limits, 1 includes the lower, 2
    // includes the upper, 3 includes both, and 7 applies no check. A refused value logs one
    // message naming the label, the limit signs and the unit.
    const struct {
        int confine;
        const char* typed;
        bool within;
        const char* signs; // of the message, when not within
    } cases[] = {
        {0, "0", false, "0< value <100"},
        {0, "50", true, ""},
        {0, "100", false, "0< value <100"},
        {1, "0", true, ""},
        {1, "100", false, "0<= value <100"},
        {2, "0", false, "0< value <=100"},
        {2, "100", true, ""},
        {3, "0", true, ""},
        {3, "100", true, ""},
        {3, "101", false, "0<= value <=100"},
        {7, "100000", true, ""}, // no rule: no test
    };
    for (const auto& c : cases) {
        mm.Confine = c.confine;
        type(c.typed);
        EXPECT_EQ(button->CheckComboInput("Stroke"), c.within) << c.confine << " " << c.typed;
        const QStringList log = TakeNonInteractiveLog();
        if (c.within) {
            EXPECT_TRUE(log.isEmpty()) << c.confine << " " << c.typed;
        }
        else {
            ASSERT_EQ(log.size(), 1);
            EXPECT_EQ(log[0], QString("Stroke: Please enter a value in the range ") + c.signs + "mm.");
        }
    }
}

// On exit the text is rounded to the unit's one decimal place and that shown value becomes CurNum:
// 12.34 becomes 12.3.
TEST_F(UnitButtonTest, ExitShowsTheUnitsDecimals)
{
    button->BindComboBox(1, 70, box); // pushing force, 1 place in N
    type("12.34");
    EXPECT_TRUE(button->CheckComboInput("Pushing force"));
    EXPECT_EQ(box->currentText(), "12.3");
    EXPECT_DOUBLE_EQ(button->CurNum(), 12.3) << "the value taken is the one shown";

    // A unit without a rule leaves the text alone.
    para(1, 70).Units[0].Confine = 9;
    type("12.34");
    EXPECT_TRUE(button->CheckComboInput("Pushing force"));
    EXPECT_EQ(box->currentText(), "12.34");
}

// Each case starts with the focus elsewhere, so the focus returning to the box after a refused
// check can be seen again. The message from reading a text that is no number comes on change; the
// range message comes only on exit. An empty text gives no change message, and a 20-digit text
// parses as a large double that is out of range.
TEST_F(UnitButtonTest, BadInputIsReportedAndTheFocusReturns)
{
    button->BindComboBox(1, 10, box); // 0 < stroke <= 400 mm
    const QString range = "Stroke: Please enter a value in the range 0< value <=400mm.";
    const QString notANumber = "VOXA: abc is not a number.";
    const struct {
        const char* typed;
        double curNum;
        QStringList onChange;
        QStringList onExit;
    } cases[] = {
        {"abc", 0, {notANumber}, {notANumber, range}}, // counts as 0, which is out of range too
        {"", 0, {}, {range}},
        {"12345678901234567890", 12345678901234567890.0, {}, {range}},
        {"500", 500, {}, {range}},
    };
    for (const auto& c : cases) {
        focusOther();
        type(c.typed);
        EXPECT_DOUBLE_EQ(button->CurNum(), c.curNum) << c.typed;
        EXPECT_EQ(TakeNonInteractiveLog(), c.onChange) << c.typed;
        EXPECT_FALSE(button->CheckComboInput("Stroke")) << c.typed;
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), box) << c.typed;
        EXPECT_EQ(TakeNonInteractiveLog(), c.onExit) << c.typed;
        EXPECT_DOUBLE_EQ(button->CurNum(), c.curNum) << "the value taken stays: " << c.typed;
    }
    // A plain "-" is the start of a number, not an error.
    type("-");
    EXPECT_DOUBLE_EQ(button->CurNum(), 0);
    EXPECT_TRUE(TakeNonInteractiveLog().isEmpty());
}

TEST_F(UnitButtonTest, TextFieldBinding)
{
    auto* label = new QLabel("Duty ratio", &window);
    auto* field = new QTextEdit(&window);
    window.layout()->addWidget(label);
    window.layout()->addWidget(field);
    // The box is not used here; the button reads from a QTextEdit, and the test looks up the
    // parameter as family 1, id 100.
    button->BindTextField(1, 10, field, 100); // %, standard values from 10, limits 0..100 (3)
    EXPECT_EQ(button->text(), "%");
    EXPECT_EQ(TSpeedButtonEx::ButtonOf(field), button);
    const double first = para(1, 100).Units[0].PopValues.first();
    EXPECT_EQ(field->toPlainText(), sizing::FormatGeneral(first, 4));
    EXPECT_DOUBLE_EQ(button->CurNum(), first);

    // The check cuts the text to six decimal places and takes the cut value: 33.3333333333 becomes
    // 33.333333.
    field->setPlainText("33.3333333333");
    button->ReadInput();
    EXPECT_DOUBLE_EQ(button->CurNum(), 33.3333333333);
    EXPECT_TRUE(button->CheckTextInput(label));
    EXPECT_EQ(field->toPlainText(), "33.333333");
    EXPECT_DOUBLE_EQ(button->CurNum(), 33.333333);

    // 150 is above the upper limit of 100, so the check logs the label's text with the limits and
    // puts the focus back into the field.
    focusOther();
    field->setPlainText("150");
    button->ReadInput();
    EXPECT_FALSE(button->CheckTextInput(label));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(TakeNonInteractiveLog(),
              QStringList{"Duty ratio: Please enter a value in the range 0<= value <=100%."});

    // A text that is no number is reported and changes nothing.
    field->setPlainText("x1");
    button->ReadInput();
    EXPECT_DOUBLE_EQ(button->CurNum(), 150);
    EXPECT_EQ(TakeNonInteractiveLog(), QStringList{"VOXA: x1 is not a number."});
}

// SetValue takes a value in the default unit and shows it in the shown unit: 9806.65 mm/s2 with no
// places is 9807, and the same value in G is 1.00. CurNum keeps the exact value given.
TEST_F(UnitButtonTest, SetValueShowsComputedValuesInTheShownUnit)
{
    auto* field = new QLineEdit(&window);
    button->BindTextField(1, 90, field, 900); // acceleration: mm/s2 (0 places), G (2), inch/s2 (1)
    button->SetValue(9806.65);
    EXPECT_EQ(field->text(), "9807");
    button->NextUnit();
    EXPECT_EQ(button->text(), "G");
    EXPECT_EQ(field->text(), "1.00");
    button->SetValue(2 * 9806.65);
    EXPECT_EQ(field->text(), "2.00");
    EXPECT_DOUBLE_EQ(button->CurNum(), 2 * 9806.65);

    // Default unit away from position 0.
    button->BindComboBox(1, 990, box);
    button->SetValue(1500);
    EXPECT_EQ(box->currentText(), "1500");
    button->NextUnit();
    button->SetValue(1500);
    EXPECT_EQ(box->currentText(), "1.50");
}

TEST_F(UnitButtonTest, SetLimitsNarrowsEveryUnit)
{
    // The static SetLimits converts the limits given in the default unit into each unit: inch gets
    // 1 / 25.4 and 300 / 25.4. Each limit changes only when its flag is true.
    sizing::TSinglePara& stroke = para(1, 190); // mm default at 0, inch at 1
    TSpeedButtonEx::SetLimits(stroke, true, 1, 300, true);
    EXPECT_DOUBLE_EQ(stroke.Units[0].InputMin, 1);
    EXPECT_DOUBLE_EQ(stroke.Units[0].InputMax, 300);
    EXPECT_DOUBLE_EQ(stroke.Units[1].InputMin, 1 / 25.4);
    EXPECT_DOUBLE_EQ(stroke.Units[1].InputMax, 300 / 25.4);

    TSpeedButtonEx::SetLimits(stroke, false, 5, 200, true);
    EXPECT_DOUBLE_EQ(stroke.Units[0].InputMin, 1) << "lower not flagged";
    EXPECT_DOUBLE_EQ(stroke.Units[0].InputMax, 200);
    EXPECT_DOUBLE_EQ(stroke.Units[1].InputMin, 1 / 25.4);

    // Default unit (g) at position 1: the base unit (kg) follows in its own unit.
    button->BindComboBox(1, 990, box);
    button->SetLimits(true, 1000, 5000, true);
    const sizing::TSinglePara& mass = para(1, 990);
    EXPECT_DOUBLE_EQ(mass.Units[1].InputMin, 1000);
    EXPECT_DOUBLE_EQ(mass.Units[1].InputMax, 5000);
    EXPECT_DOUBLE_EQ(mass.Units[0].InputMin, 1);
    EXPECT_DOUBLE_EQ(mass.Units[0].InputMax, 5);
}

// Disabling greys the Base colour, disables the bound button too and, when the last argument is
// true, empties the text. Enabling restores the application's Base colour and shows the default
// value of the shown unit, here 1.96 inch, taken again as CurNum.
TEST_F(UnitButtonTest, SetInputEnabledGreysAndRestores)
{
    const QColor grey(212, 208, 200);
    button->BindComboBox(1, 10, box);
    button->NextUnit(); // inch: its default value is 1.96
    SetInputEnabled(box, false, &window, true);
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(box->palette().color(QPalette::Base), grey);
    EXPECT_EQ(box->currentText(), "");

    SetInputEnabled(box, true, &window, true);
    EXPECT_TRUE(box->isEnabled());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(box->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(box->currentText(), "1.96");
    EXPECT_DOUBLE_EQ(button->CurNum(), 1.96 * 25.4);

    // Without a unit button the first entry is chosen; without clearing the text stays.
    auto* plain = new QComboBox(&window);
    plain->addItems({"a", "b"});
    plain->setCurrentIndex(1);
    SetInputEnabled(plain, false, &window, false);
    EXPECT_EQ(plain->currentText(), "b");
    SetInputEnabled(plain, true, &window, false);
    EXPECT_EQ(plain->currentIndex(), 0);

    // Text set while disabled stays until a disable with clearing; enabling without clearing only
    // restores state and colour.
    SetInputEnabled(other, false, &window, false);
    other->setText("kept");
    EXPECT_FALSE(other->isEnabled());
    EXPECT_EQ(other->palette().color(QPalette::Base), grey);
    SetInputEnabled(other, false, &window, true);
    EXPECT_EQ(other->text(), "");
    SetInputEnabled(other, true, &window, false);
    EXPECT_TRUE(other->isEnabled());
    EXPECT_EQ(other->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
}

// Each click is followed by a check and a read, as on a screen, yet CurNum stays exact: 12345 g
// shows as 12.35 kg and then 1.235E4 g, but is never read back as 12350. EXPECT_EQ compares the
// doubles exactly for that reason.
TEST_F(UnitButtonTest, LeavingAFieldAfterASwitchKeepsTheValue)
{
    const struct {
        int paraId;
        const char* typed;
        QStringList texts; // after each click and leaving the field, around to the first unit
        double curNum;
    } cases[] = {
        {50, "2000", {"0.20", "78.7", "2000"}, 2000},
        {50, "3000", {"0.31", "118.1", "3000"}, 3000},
        {10, "400", {"15.75", "400"}, 400}, // 15.75 inch lies above the unit's own 15.74
        {20, "21", {"70", "21"}, 21},
        {30, "3", {"3000", "6.61", "3.00"}, 3},
        {990, "12345", {"12.35", "1.235E4"}, 12345},
    };
    for (const auto& c : cases) {
        button->BindComboBox(1, c.paraId, box);
        type(c.typed);
        ASSERT_TRUE(button->CheckComboInput("Value"));
        for (int i = 0; i < c.texts.size(); ++i) {
            button->NextUnit();
            EXPECT_TRUE(button->CheckComboInput("Value")) << c.paraId << " click " << i + 1;
            button->ReadInput(); // what a screen does after the check
            EXPECT_EQ(box->currentText(), c.texts[i]) << c.paraId << " click " << i + 1;
            EXPECT_EQ(button->CurNum(), c.curNum) << c.paraId << " click " << i + 1;
        }
        EXPECT_EQ(TakeNonInteractiveLog(), QStringList()) << c.paraId;
    }
}

// InstallNumericFilter's last argument applies in the default unit only. With it set, the dot is
// refused there, so typing 2.5 gives 25. After a switch the shown unit's places cap the typed
// text: 0.355 becomes 0.35 and 11.85 becomes 11.8. Without the flag, the default unit kg accepts
// 2.505 unchanged.
TEST_F(UnitButtonTest, AFieldTakesTheDecimalsOfItsShownUnit)
{
    const struct {
        int paraId;
        bool noDecimal; // the field's own rule, kept in the default unit
        int clicks;
        const char* typed;
        const char* shown;
    } cases[] = {
        {50, true, 0, "2.5", "25"},  {50, true, 1, "0.355", "0.35"},   {50, true, 2, "11.85", "11.8"},
        {50, true, 3, "2.5", "25"},  {10, true, 1, "1.5", "1.5"},      {40, true, 1, "11.8", "11.8"},
        {30, false, 1, "2.5", "25"}, {30, false, 0, "2.505", "2.505"},
    };
    // Without the completer the typed keys are not completed from the standard values, so the text
    // is exactly what was typed.
    box->setCompleter(nullptr); // as the screens have it: no completion from the standard values
    for (const auto& c : cases) {
        InstallNumericFilter(box, false, c.noDecimal);
        button->BindComboBox(1, c.paraId, box);
        for (int i = 0; i < c.clicks; ++i)
            button->NextUnit();
        box->clearEditText();
        QTest::keyClicks(box, c.typed);
        EXPECT_EQ(box->currentText(), c.shown) << c.paraId << " after " << c.clicks << " clicks";
    }
}

// The signal blocker keeps the box from reporting the typed text, so only NextUnit takes it. It
// reads the text in the unit typed before converting: 2000 mm/s2 shows as 0.20 G and 250 mm as
// 9.84 inch. A parameter with one unit leaves the text as it is.
TEST_F(UnitButtonTest, TypedTextIsTakenBeforeASwitch)
{
    // The screens need not have read the text: the switch reads it in the unit it was typed in.
    auto* edit = new QLineEdit(&window);
    const struct {
        bool inBox;
        int paraId;
        const char* typed;
        const char* shown; // after the click
        double curNum;
    } cases[] = {
        {false, 100, "45", "45", 45}, // one unit only: the text stays
        {false, 900, "2000", "0.20", 2000},
        {true, 10, "250", "9.84", 250},
    };
    for (const auto& c : cases) {
        if (c.inBox)
            button->BindComboBox(1, c.paraId, box);
        else
            button->BindTextField(1, c.paraId / 10, edit, c.paraId);
        {
            const QSignalBlocker quiet(box);
            if (c.inBox)
                box->setEditText(c.typed);
            else
                edit->setText(c.typed);
        }
        button->NextUnit();
        EXPECT_EQ(c.inBox ? box->currentText() : edit->text(), c.shown) << c.paraId;
        EXPECT_DOUBLE_EQ(button->CurNum(), c.curNum) << c.paraId;
    }
    EXPECT_DOUBLE_EQ(button->DefNum(), 250);

    // Nothing typed yet: nothing to convert, the field stays as it is.
    box->setEditText("");
    button->NextUnit();
    EXPECT_EQ(button->text(), "mm");
    EXPECT_EQ(box->currentText(), "");
    EXPECT_TRUE(TakeNonInteractiveLog().isEmpty());
}

// Texts that may still become numbers make ReadInput return false without a message; checking them
// on exit refuses them. The two range messages appear in the order of the two checks.
TEST_F(UnitButtonTest, NoMessageWhileANumberIsOnItsWay)
{
    auto* label = new QLabel("Duty ratio", &window);
    auto* field = new QLineEdit(&window);
    TSpeedButtonEx* second = new TSpeedButtonEx(&window);
    button->BindComboBox(1, 120, box);        // 0 <= Lx <= 1000
    second->BindTextField(1, 10, field, 100); // 0 <= duty ratio <= 100
    for (const char* text : {"", ".", "-", "-."}) {
        box->setEditText(text);
        EXPECT_FALSE(button->ReadInput()) << '"' << text << '"';
        field->setText(text);
        EXPECT_FALSE(second->ReadInput()) << '"' << text << '"';
        EXPECT_EQ(TakeNonInteractiveLog(), QStringList()) << "while typing \"" << text << '"';
        // Left so, or read for Next, it is no value.
        EXPECT_FALSE(button->CheckComboInput("Lx")) << '"' << text << '"';
        EXPECT_FALSE(second->CheckInput(label->text())) << '"' << text << '"';
        EXPECT_EQ(TakeNonInteractiveLog(),
                  QStringList({"Lx: Please enter a value in the range 0<= value <=1000mm.",
                               "Duty ratio: Please enter a value in the range 0<= value <=100%."}))
            << '"' << text << '"';
    }
    // A disabled field takes no input: nothing to refuse.
    box->setEditText("");
    box->setEnabled(false);
    EXPECT_TRUE(button->CheckInput("Lx"));
    EXPECT_TRUE(TakeNonInteractiveLog().isEmpty());
}

// After a valid 5 has been read, emptying the box without reading it must still make CheckInput
// refuse it. Otherwise a zero could pass silently for parameters whose range includes 0.
TEST_F(UnitButtonTest, AnEmptiedFieldIsNeverASilentZero)
{
    // Fields where 0 is a valid value: emptied, they are refused where they are read.
    auto* field = new QTextEdit(&window);
    TSpeedButtonEx* ratio = new TSpeedButtonEx(&window);
    ratio->BindTextField(1, 10, field, 100);
    const struct {
        int paraId;
        const char* message;
    } cases[] = {
        {120, "Value: Please enter a value in the range 0<= value <=1000mm."},
        {20, "Value: Please enter a value in the range 0<= value <=40°C."},
    };
    for (const auto& c : cases) {
        button->BindComboBox(1, c.paraId, box);
        type("5");
        ASSERT_TRUE(button->CheckInput("Value"));
        box->setEditText(""); // the screens do not read an emptied field
        EXPECT_FALSE(button->CheckInput("Value")) << c.paraId;
        EXPECT_EQ(TakeNonInteractiveLog(), QStringList{c.message});
    }
    field->setPlainText("");
    EXPECT_FALSE(ratio->CheckTextInput("Duty ratio"));
    EXPECT_EQ(TakeNonInteractiveLog(),
              QStringList{"Duty ratio: Please enter a value in the range 0<= value <=100%."});
}

// Limits of 1..3000 mm/s2 are compared as shown in G: 3000 / 9806.65 = 0.306 shows as 0.31 and is
// accepted. A typed 0.31 is taken as the limit 3000 itself, and 0 is taken as the lower limit 1.
// 0.32 and 0.5 are refused with the limits in G.
TEST_F(UnitButtonTest, ShownValuesAndLimitsAsTheUnitShowsThem)
{
    // The result page narrows the acceleration to 1 .. 3000 mm/s2.
    button->BindComboBox(1, 170, box);
    button->SetLimits(true, 1, 3000, true);
    type("3000");
    ASSERT_TRUE(button->CheckComboInput("a1"));
    button->NextUnit();
    EXPECT_EQ(button->text(), "G");
    EXPECT_EQ(box->currentText(), "0.31");
    EXPECT_TRUE(button->CheckComboInput("a1")) << "a shown value is never refused";
    EXPECT_EQ(button->CurNum(), 3000);
    EXPECT_TRUE(TakeNonInteractiveLog().isEmpty());

    const struct {
        const char* typed;
        bool within;
        double curNum; // when within
    } cases[] = {
        {"0.5", false, 0},
        {"0.31", true, 3000}, // equal to the limit as shown: the limit itself
        {"0.3", true, 0.3 * 9806.65},
        {"0", true, 1},
        {"0.32", false, 0},
    };
    for (const auto& c : cases) {
        type(c.typed);
        EXPECT_EQ(button->CheckComboInput("a1"), c.within) << c.typed;
        if (c.within) {
            EXPECT_DOUBLE_EQ(button->CurNum(), c.curNum) << c.typed;
            EXPECT_TRUE(TakeNonInteractiveLog().isEmpty()) << c.typed;
        }
        else {
            EXPECT_EQ(TakeNonInteractiveLog(),
                      QStringList{"a1: Please enter a value in the range 0<= value <=0.31G."})
                << c.typed;
        }
    }

    // A unit whose own limit is the default unit's, rounded: typed as shown, it is that limit.
    button->BindComboBox(1, 30, box); // 0 < m <= 100 kg; lb up to 220.46
    // Two clicks from kg pass g and reach lb; 220.46 lb, the lb limit rounded, is taken as exactly
    // 100 kg and shows as 100.00 back in kg.
    button->NextUnit();
    button->NextUnit();
    ASSERT_EQ(button->text(), "lb");
    type("220.46");
    EXPECT_TRUE(button->CheckComboInput("m"));
    EXPECT_EQ(button->CurNum(), 100);
    button->NextUnit();
    EXPECT_EQ(box->currentText(), "100.00");
}

// With UnitFreedom off, binding leaves no tooltip and a help event shows none. After the flag is
// turned on, an Enter event is enough to set the hint.
TEST_F(UnitButtonTest, TheHintShowsOnlyWhileUnitsMayChange)
{
    base->UnitFreedom = false;
    button->BindComboBox(1, 10, box);
    EXPECT_EQ(button->toolTip(), "");
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(button, &help);
    EXPECT_FALSE(QToolTip::isVisible());

    base->UnitFreedom = true;
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(button, &enter);
    EXPECT_EQ(button->toolTip(), "Click to change the unit");
}

TEST_F(UnitButtonTest, EveryExitIsChecked)
{
    // With the program's own message boxes, answered as a user would.
    SetNonInteractive(false);
    QStringList said;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&said] {
        if (auto* m = qobject_cast<TMessageBox*>(QApplication::activeModalWidget())) {
            said << m->textLabel()->text();
            m->button(mbOK)->click();
        }
    });
    answer.start(10);
    // The screens check a field when it is left.
    struct ExitCheck : QObject {
        TSpeedButtonEx* button;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::FocusOut) {
                const auto reason = static_cast<QFocusEvent*>(e)->reason();
                if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                    button->CheckComboInput("Value");
            }
            return false;
        }
    } check;
    check.button = button;
    box->installEventFilter(&check);
    InstallNumericFilter(box, false, true);

    const struct {
        int paraId;
        const char* refused;
        const char* corrected;
        const char* refusedAgain;
    } cases[] = {
        {40, "5000", "100", "88888"},
        {10, "500", "100", "12345678901234567890123"},
    };
    // Select-all and Delete empty the box before the keys are typed. The ReadInput takes the text
    // before Tab leaves the field, and the 50 ms wait lets the focus-out check, any message box
    // and the timer's answer run.
    const auto typeAndLeave = [&](const char* text) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "the keyboard has nowhere to go";
        ASSERT_EQ(focus, box);
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(focus, Qt::Key_Delete);
        QTest::keyClicks(focus, text);
        button->ReadInput();
        QTest::keyClick(focus, Qt::Key_Tab);
        QTest::qWait(50);
    };
    // Per case: a refused value gives one message and keeps the focus in the box, a corrected one
    // gives none and lets Tab reach the spare field, and after clicking back in a refused value
    // gives a second message with the focus kept in the box.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paraId);
        button->BindComboBox(1, c.paraId, box);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus(Qt::MouseFocusReason);
        said.clear();
        typeAndLeave(c.refused);
        EXPECT_EQ(said.size(), 1);
        typeAndLeave(c.corrected);
        EXPECT_EQ(said.size(), 1);
        EXPECT_EQ(QApplication::focusWidget(), other);
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
        typeAndLeave(c.refusedAgain);
        EXPECT_EQ(said.size(), 2);
        EXPECT_EQ(QApplication::focusWidget(), box);
    }
    box->removeEventFilter(&check);
    SetNonInteractive(true);
}
