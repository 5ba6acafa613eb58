/*
 * Tests the numeric-entry helpers and the verdict display on real widgets. FilterNumericKey judges
 * one character, clearing the QChar to drop it. InstallNumericFilter attaches that rule to a line
 * edit or an editable combo box, so typed and pasted text both pass through it. SetUnitDecimals
 * narrows the allowed decimals to those of a shown unit. ShowJudgement colours and labels a group
 * of controls by an OK/NG verdict. Cases that depend on the decimal separator either pass a locale
 * or set the default one with DefaultLocale.
 */
#include "gui/core/ScreenServices.h"
#include "support/QtEnvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace gui;

namespace {

// Registering at static initialisation gives every test in this binary its Qt environment before
// any widget is built; the pointer itself is never read.
const auto* const env = ::testing::AddGlobalTestEnvironment(new testsupport::QtEnvironment());

// German writes decimals with a comma and the C locale with a point, so cases switch between the
// two to check separator handling.
const QLocale Comma(QLocale::German, QLocale::Germany);
const QLocale Point = QLocale::c();

// Sets the default locale for one test and puts the old one back.
struct DefaultLocale {
    // Members are built before the constructor body runs, so this captures the current default
    // locale before setDefault replaces it.
    QLocale old;
    explicit DefaultLocale(const QLocale& l) { QLocale::setDefault(l); }
    // Restoring in the destructor keeps one case's locale from leaking into later cases, even when
    // an assertion leaves early.
    ~DefaultLocale() { QLocale::setDefault(old); }
};

// A window with three fields, the middle one disabled: Enter skips it.
struct Form {
    // The window owns the three line edits as their parent; the pointers below do not own them.
    QWidget window;
    QLineEdit* first;
    QLineEdit* disabled;
    QLineEdit* last;
    Form()
    {
        auto* lay = new QVBoxLayout(&window);
        first = new QLineEdit(&window);
        disabled = new QLineEdit(&window);
        disabled->setEnabled(false);
        last = new QLineEdit(&window);
        lay->addWidget(first);
        lay->addWidget(disabled);
        lay->addWidget(last);
        // The window is shown, exposed and activated before focus is set, because focus only moves
        // inside an active, visible window.
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        first->setFocus();
    }
};

} // namespace

// A key passes when FilterNumericKey leaves it non-null. For example, ',' passes only under Comma,
// '.' is dropped even under Point once noDecimal is set, and backspace and escape pass whatever
// the flags are.
TEST(FilterNumericKey, PassesOnlyWhatANumberFieldTakes)
{
    const struct {
        char16_t key;
        bool minus;
        bool noDecimal;
        QLocale locale;
        bool passes;
    } cases[] = {
        {u'7', false, false, Point, true},      {u'0', false, true, Point, true},
        {u'a', false, false, Point, false},     {u'e', true, false, Point, false},
        {u'+', true, false, Point, false},      {u' ', true, false, Point, false},
        {u'\u0663', true, false, Point, false}, // an Arabic-Indic digit
        {u'-', true, false, Point, true},       {u'-', false, false, Point, false},
        {u'.', false, false, Point, true},      {u',', false, false, Point, false},
        {u',', false, false, Comma, true},      {u'.', false, false, Comma, false},
        {u'.', true, true, Point, false},       {u',', true, true, Comma, false},
        {u'\b', false, true, Point, true},      {u'\x1b', false, false, Comma, true},
    };
    for (const auto& c : cases) {
        QChar key(c.key);
        // A null widget leaves no focus to move, which is why no case here uses Enter.
        FilterNumericKey(nullptr, key, c.minus, c.noDecimal, c.locale);
        // A dropped key comes back as a null QChar.
        EXPECT_EQ(!key.isNull(), c.passes)
            << "key U+" << std::hex << int(c.key) << " minus " << c.minus << " noDecimal " << c.noDecimal
            << " locale " << c.locale.name().toStdString();
        if (c.passes) {
            // A passing key must also come back unchanged, not swapped for another character.
            EXPECT_EQ(key, QChar(c.key));
        }
    }
}

TEST(FilterNumericKey, EnterIsDroppedAndMovesTheFocusToTheNextEnabledControl)
{
    Form f;
    // The ASSERT checks the starting point: if focus were not on the first field, the later check
    // would prove nothing.
    ASSERT_EQ(f.window.focusWidget(), f.first);
    QChar key(u'\r');
    FilterNumericKey(&f.window, key, false, false, Point);
    EXPECT_TRUE(key.isNull());
    // Focus skips the disabled middle field and lands on the last one.
    EXPECT_EQ(f.window.focusWidget(), f.last);
}

TEST(NumericFilter, TypedKeysGoThroughTheFilter)
{
    // InstallNumericFilter takes no locale argument here, so the default is fixed to Point to make
    // '.' the separator.
    DefaultLocale point(Point);
    const struct {
        const char* typed;
        bool minus;
        bool noDecimal;
        const char* expected;
    } cases[] = {
        {"12a.5x", false, false, "12.5"},
        {"-3", false, false, "3"},
        {"-3", true, false, "-3"},
        {"2.5,1", false, true, "251"},
    };
    for (const auto& c : cases) {
        QLineEdit edit;
        InstallNumericFilter(&edit, c.minus, c.noDecimal);
        QTest::keyClicks(&edit, c.typed);
        EXPECT_EQ(edit.text(), c.expected) << c.typed;
    }

    // Editing keys without text and shortcuts still work.
    QLineEdit edit;
    InstallNumericFilter(&edit, false, false);
    // "123", then Backspace gives "12", Home and Delete give "2", and Ctrl+A must still select the
    // text rather than being swallowed.
    QTest::keyClicks(&edit, "123");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), "2");
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(edit.selectedText(), "2");

    // An editable drop-down box filters its line edit.
    QComboBox combo;
    combo.setEditable(true);
    // The filter is installed on the combo box, not on its line edit, yet must still govern the
    // line edit.
    InstallNumericFilter(&combo, false, false);
    QTest::keyClicks(combo.lineEdit(), "4x0");
    EXPECT_EQ(combo.currentText(), "40");
    // Keys typed into the box itself (where the focus is) are filtered too.
    combo.clearEditText();
    // Minus is off and 'x' is dropped, so "-1x2.5" becomes "12.5".
    QTest::keyClicks(&combo, "-1x2.5");
    EXPECT_EQ(combo.currentText(), "12.5");
}

TEST(NumericFilter, AShownUnitTakesItsOwnDecimals)
{
    DefaultLocale point(Point);
    const struct {
        bool noDecimal;
        int unitDecimals; // -1: the field's own rule
        const char* typed;
        const char* pasted; // over the whole text afterwards, or null
        const char* expected;
    } cases[] = {
        {true, -1, "2.5", nullptr, "25"},         // an integer field in its default unit
        {true, 2, "0.355", nullptr, "0.35"},      // in G
        {true, 1, "11.85", nullptr, "11.8"},      // in inch/s2
        {true, 2, "1.5", nullptr, "1.5"},         // in inch
        {false, -1, "12.345", nullptr, "12.345"}, // a decimal field keeps its rule
        {false, 0, "2.5", nullptr, "25"},         // in a unit without decimals
        {true, 2, "", "0.35", "0.35"},
        {true, 2, "", "0.355", ""},
        {true, -1, "", "0.35", ""},
    };
    for (const auto& c : cases) {
        // Each case runs on a plain line edit and on an editable combo box, so the unit rule must
        // reach the box's inner line edit too.
        for (const bool combo : {false, true}) {
            QComboBox box;
            box.setEditable(true);
            QLineEdit plain;
            QWidget* field = combo ? static_cast<QWidget*>(&box) : &plain;
            QLineEdit* edit = combo ? box.lineEdit() : &plain;
            InstallNumericFilter(field, false, c.noDecimal);
            SetUnitDecimals(field, c.unitDecimals);
            // UnitDecimals reads back exactly what was set, including -1.
            EXPECT_EQ(UnitDecimals(field), c.unitDecimals);
            QTest::keyClicks(field, c.typed);
            if (c.pasted) {
                // Selecting everything makes the paste replace the whole text, so it is judged as
                // a complete value.
                edit->selectAll();
                QGuiApplication::clipboard()->setText(c.pasted);
                QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            }
            EXPECT_EQ(edit->text(), c.expected)
                << c.typed << " / " << (c.pasted ? c.pasted : "") << " with " << c.unitDecimals
                << (combo ? " in a box" : " in a line edit");
        }
    }
    // Back to the field's own rule.
    QLineEdit edit;
    InstallNumericFilter(&edit, false, true);
    SetUnitDecimals(&edit, 2);
    // Setting -1 returns to the field's own rule, noDecimal here, so "1.5" types as "15".
    SetUnitDecimals(&edit, -1);
    QTest::keyClicks(&edit, "1.5");
    EXPECT_EQ(edit.text(), "15");
    // IsNumericFieldText judges a whole text. With 2 unit decimals, "1.234" has one digit too
    // many; with -1, the unit sets no limit.
    EXPECT_FALSE(IsNumericFieldText("1.234", false, 2, Point));
    EXPECT_TRUE(IsNumericFieldText("1.23", false, 2, Point));
    EXPECT_TRUE(IsNumericFieldText("1.23456", false, -1, Point));
}

TEST(NumericFilter, EnterInAFieldMovesOn)
{
    Form f;
    InstallNumericFilter(f.first, false, false);
    QTest::keyClicks(f.first, "5");
    QTest::keyClick(f.first, Qt::Key_Return);
    // Enter must not add to the text, and it moves focus the same way the bare FilterNumericKey
    // call does.
    EXPECT_EQ(f.first->text(), "5");
    EXPECT_EQ(f.window.focusWidget(), f.last);
}

TEST(NumericFilter, PastedTextGoesInWholeOrNotAtAll)
{
    const struct {
        const char* before;
        int cursor; // -1: all selected
        const char* pasted;
        bool minus;
        bool noDecimal;
        QLocale locale;
        const char* after;
    } cases[] = {
        {"", 0, "12.5", false, false, Point, "12.5"},     {"", 0, "  42\n", false, false, Point, "42"},
        {"", 0, "abc", false, false, Point, ""},          {"1", 1, "2x", false, false, Point, "1"},
        {"1.5", 3, ".2", false, false, Point, "1.5"},     {"1.5", 3, "25", false, false, Point, "1.525"},
        {"", 0, "-3", false, false, Point, ""},           {"", 0, "-3", true, false, Point, "-3"},
        {"12", 2, "-3", true, false, Point, "12"},        {"5", 0, "-", true, false, Point, "-5"},
        {"1.5", -1, "2.25", false, false, Point, "2.25"}, {"", 0, "2.5", false, true, Point, ""},
        {"", 0, "25", false, true, Point, "25"},          {"", 0, "1,5", false, false, Comma, "1,5"},
        {"", 0, "1.5", false, false, Comma, ""},
    };
    for (const auto& c : cases) {
        // The locale is restored at the end of each iteration, when this goes out of scope.
        DefaultLocale locale(c.locale);
        QLineEdit edit(c.before);
        InstallNumericFilter(&edit, c.minus, c.noDecimal);
        if (c.cursor < 0)
            edit.selectAll();
        else
            edit.setCursorPosition(c.cursor);
        QGuiApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit.text(), c.after) << "'" << c.before << "' + '" << c.pasted << "'";
    }
}

TEST(ShowJudgement, ColoursCaptionAndEnabledFollowTheVerdict)
{
    for (const bool ng : {true, false}) {
        QWidget form;
        auto* label = new QLabel("Load", &form);
        auto* result = new QLineEdit(&form);
        auto* unit = new QToolButton(&form);
        auto* t1 = new QLineEdit(&form);
        auto* t2 = new QLabel(&form);
        auto* t3 = new QLineEdit(&form);
        auto* button = new QPushButton(&form);
        // The button first gets the opposite verdict, so the checks below prove the final call
        // overwrites the earlier state. Slots that a call does not use are passed as null.
        ShowJudgement(!ng, nullptr, button, nullptr, nullptr, nullptr, nullptr); // the opposite first
        ShowJudgement(ng, label, result, unit, t1, t2, t3);
        ShowJudgement(ng, nullptr, button, nullptr, nullptr, nullptr, nullptr);

        // NG shows red, the caption "NG" and enabled controls; OK shows black, "OK" and disabled
        // controls.
        const QColor expected = ng ? QColor(Qt::red) : QColor(Qt::black);
        EXPECT_EQ(label->palette().color(QPalette::Active, QPalette::WindowText), expected) << ng;
        EXPECT_EQ(result->palette().color(QPalette::Active, QPalette::Text), expected) << ng;
        EXPECT_EQ(unit->palette().color(QPalette::Active, QPalette::ButtonText), expected) << ng;
        // t1 is read in the Inactive colour group, so the colour must be set beyond the active
        // group alone.
        EXPECT_EQ(t1->palette().color(QPalette::Inactive, QPalette::Text), expected) << ng;
        EXPECT_EQ(t2->palette().color(QPalette::Active, QPalette::WindowText), expected) << ng;
        EXPECT_EQ(t3->palette().color(QPalette::Active, QPalette::Text), expected) << ng;
        EXPECT_EQ(result->text(), ng ? "NG" : "OK");
        EXPECT_EQ(result->isEnabled(), ng);
        EXPECT_EQ(button->text(), ng ? "NG" : "OK");
        EXPECT_EQ(button->isEnabled(), ng);
        EXPECT_EQ(button->palette().color(QPalette::Active, QPalette::ButtonText), expected) << ng;
    }
}
