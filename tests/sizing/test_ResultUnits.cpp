// Units and texts of the actuator result page, on the shipped unit tables
// (default units, and the built-in inch-pound scheme 1).
#include "sizing/core/DM.h"
#include "sizing/locale/UnitManage.h"
#include "sizing/locale/XMLLan.h"
#include "sizing/result/ResultUnits.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace sizing;

namespace {

// The inch-pound scheme number passed as the scheme argument; 0 is the default-unit scheme
// throughout.
constexpr int InchPound = 1;

class ResultUnitsTest : public ::testing::Test {
  protected:
    // Builds the shared objects once per suite. If Connect fails, it returns early and leaves
    // s_units and s_lan null, so each test then stops in SetUp at the first assertion with its
    // hint, rather than dereferencing a null pointer.
    static void SetUpTestSuite()
    {
        s_dm = new TDM(testsupport::programDir());
        if (!s_dm->Connect()) return;
        s_units = new TUnitManage(*s_dm);
        s_units->LoadSeriesParameters(ActuatorFamily);
        s_lan = new TXMLLan(testsupport::programDir() + "/Language/English.xml");
    }
    // Deletes in reverse order of creation, so the TUnitManage built from *s_dm goes before the
    // TDM. The pointers are reset to null afterwards.
    static void TearDownTestSuite()
    {
        delete s_lan;
        delete s_units;
        delete s_dm;
        s_lan = nullptr;
        s_units = nullptr;
        s_dm = nullptr;
    }
    // Guards every test of the fixture. The first assertion covers both a failed connection (null
    // s_units) and an empty parameter table; the second is only reached once s_lan was created.
    void SetUp() override
    {
        ASSERT_TRUE(s_units && s_units->parameterCount() > 0) << "build the program folder first";
        ASSERT_TRUE(s_lan->isLoaded());
    }

    // Shared by all tests of the suite. Tests only read them, so their order does not matter.
    static TDM* s_dm;
    static TUnitManage* s_units;
    static TXMLLan* s_lan;
};

TDM* ResultUnitsTest::s_dm = nullptr;
TUnitManage* ResultUnitsTest::s_units = nullptr;
TXMLLan* ResultUnitsTest::s_lan = nullptr;

// A parameter of length whose default unit is its second (inch), as a data
// set may have it.
struct InchDefault {
    // A unit category with two units: mm at factor 1 and inch at 25.4. So 3.93701 inch converts to
    // about 100.00 mm, as the switches below expect.
    TSingleUnit category{1, {{0, "mm", 1, 0}, {1, "inch", 25.4, 0}}};
    TSinglePara para;
    InchDefault()
    {
        TSinglePop mm;
        // mm shows no decimals, so 100.000054 mm prints as "100".
        mm.Avail_DecPoint = 0;
        mm.Unit = &category.Units[0];
        mm.Category = &category;
        TSinglePop inch;
        // inch shows two places and is flagged as the default, making index 1, not 0, the unit
        // values are stored in.
        inch.Avail_DecPoint = 2;
        inch.IsDefaultUnit = 1;
        inch.Unit = &category.Units[1];
        inch.Category = &category;
        // The parameter id matches the Stroke condition line's list (940) bound further down.
        para.ParaId = 940;
        para.Category = &category;
        // The order here fixes the unit indices: 0 is mm and 1 is inch. The Unit and Category
        // pointers point into this struct's own category member.
        para.Units = {mm, inch};
    }
};

} // namespace

TEST(ResultBindings, EveryFieldOfThePageHasItsItemAndParameter)
{
    // Row n is bound to item 899+n and to list rowLists[n-1]. For example, row 4 gives {903, 920}
    // and row 8 gives {907, 960}.
    const int rowLists[] = {900, 900, 910, 920, 930, 930, 920, 960, 930};
    for (int row = 1; row <= 9; ++row)
        EXPECT_EQ(RowBinding(row), (TUnitBinding{899 + row, rowLists[row - 1]})) << row;
    // Rows outside 1..9 have no binding on either side.
    EXPECT_FALSE(RowBinding(0).IsBound());
    EXPECT_FALSE(RowBinding(10).IsBound());

    const struct {
        TWorkingField field;
        TUnitBinding binding;
    } working[] = {{TWorkingField::Acceleration, {17, 170}}, {TWorkingField::Deceleration, {18, 180}},
                   {TWorkingField::Stroke, {19, 190}},       {TWorkingField::Speed, {20, 200}},
                   {TWorkingField::StartPoint, {21, 210}},   {TWorkingField::PushingSpeed, {22, 220}}};
    for (const auto& w : working)
        EXPECT_EQ(WorkingBinding(w.field), w.binding) << int(w.field);

    using L = TConditionLine;
    const struct {
        L line;
        TUnitBinding binding;
    } lines[] = {{L::Stroke, {909, 940}},      {L::Temperature, {910, 950}}, {L::PushingForce, {911, 930}},
                 {L::JigMass, {912, 920}},     {L::DutyRatio, {913, 960}},   {L::L, {914, 940}},
                 {L::WorkMass, {915, 920}},    {L::Speed, {916, 910}},       {L::Lx, {917, 940}},
                 {L::Ly, {918, 940}},          {L::Lz, {919, 940}},          {L::Acceleration, {920, 900}},
                 {L::Deceleration, {921, 900}}};
    for (const auto& l : lines)
        EXPECT_EQ(ConditionBinding(l.line), l.binding) << ConditionLineName(l.line).toStdString();
    // Text-only lines (type, application, guide and so on) carry no unit and stay unbound.
    for (L text : {L::Type, L::Application, L::Guide, L::Drive, L::Mounting, L::Voltage, L::MotorType})
        EXPECT_FALSE(ConditionBinding(text).IsBound()) << ConditionLineName(text).toStdString();

    // Consecutive items 922..926 go to these five fields in this order, all on list 970; no T4
    // field is listed.
    const TTimeField times[] = {TTimeField::T1, TTimeField::T2, TTimeField::T3, TTimeField::T5,
                                TTimeField::T};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(TimeBinding(times[i]), (TUnitBinding{922 + i, 970})) << i;
}

TEST_F(ResultUnitsTest, AFieldShowsItsValueInTheSchemesUnitWithThatUnitsDecimals)
{
    // Each case gives the expected unit and text in scheme 0 and in the inch-pound scheme. For
    // example, 3000 mm/s² / 25.4 = 118.11, shown with one decimal as "118.1", and 25 °C shows as
    // 77 °F. Rows 8 and the total time keep the same unit in both schemes.
    const struct {
        const char* name;
        TUnitBinding binding;
        double x;
        const char* unit0;
        const char* value0;
        const char* unit1;
        const char* value1;
    } cases[] = {
        {"row 1", RowBinding(1), 3000, "mm/s²", "3000", "inch/s²", "118.1"},
        {"row 4", RowBinding(4), 5, "kg", "5.00", "lb", "11.02"},
        {"row 6", RowBinding(6), 100, "N", "100.0", "lbf", "22.48"},
        {"row 8", RowBinding(8), 0.5, "%", "0.50", "%", "0.50"},
        {"working stroke", WorkingBinding(TWorkingField::Stroke), 100, "mm", "100", "inch", "3.94"},
        {"pushing speed", WorkingBinding(TWorkingField::PushingSpeed), 10, "mm/s", "10", "inch/s", "0.39"},
        {"temperature", ConditionBinding(TConditionLine::Temperature), 25, "°C", "25", "°F", "77"},
        {"work mass", ConditionBinding(TConditionLine::WorkMass), 5, "kg", "5.00", "lb", "11.02"},
        {"total time", TimeBinding(TTimeField::T), 0.5, "s", "0.500", "s", "0.500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // QLocale::c() pins the decimal point, so the expected strings do not depend on the
        // machine's locale.
        const auto in0 = ShownText(*s_units, s_lan, 0, c.binding, c.x, QLocale::c());
        ASSERT_TRUE(in0.has_value());
        EXPECT_EQ(in0->Unit, QString::fromUtf8(c.unit0));
        EXPECT_EQ(in0->Value, c.value0);
        const auto in1 = ShownText(*s_units, s_lan, InchPound, c.binding, c.x, QLocale::c());
        ASSERT_TRUE(in1.has_value());
        EXPECT_EQ(in1->Unit, QString::fromUtf8(c.unit1));
        EXPECT_EQ(in1->Value, c.value1);
    }
}

TEST_F(ResultUnitsTest, AnotherUnitOfTheParameterCanBeAskedFor)
{
    // Row 1's units: mm/s², G, inch/s²; the default stays mm/s².
    const struct {
        int index;
        const char* unit;
        const char* value;
    } cases[] = {{0, "mm/s²", "1000"}, {1, "G", "0.10"}, {2, "inch/s²", "39.4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        const auto b = BoundUnit(*s_units, 0, RowBinding(1), c.index);
        ASSERT_TRUE(b.has_value());
        // Asking for another unit never moves the parameter's default index.
        EXPECT_EQ(b->Index.Default, 0);
        // An explicit index overrides the scheme: even under InchPound, index 0 still gives mm/s².
        const auto shown = ShownText(*s_units, s_lan, InchPound, RowBinding(1), 1000, QLocale::c(), c.index);
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(shown->Unit, QString::fromUtf8(c.unit));
        EXPECT_EQ(shown->Value, c.value);
    }
    // Indices past the last unit (row 1 has three) or below zero yield no unit.
    EXPECT_FALSE(BoundUnit(*s_units, 0, RowBinding(1), 3).has_value());
    EXPECT_FALSE(BoundUnit(*s_units, 0, RowBinding(1), -1).has_value());
    // No such parameter, no field without button.
    EXPECT_FALSE(BoundUnit(*s_units, 0, TUnitBinding{900, 12345}).has_value());
    // A field bound to nothing, like the voltage line, produces no text at all.
    EXPECT_FALSE(ShownText(*s_units, s_lan, 0, ConditionBinding(TConditionLine::Voltage), 24).has_value());
}

TEST_F(ResultUnitsTest, UnitCaptionsComeFromTheLanguageElseFromTheDatabase)
{
    // In the inch-pound scheme, row 1 starts in inch/s², so Shown() is that unit.
    const auto b = BoundUnit(*s_units, InchPound, RowBinding(1));
    ASSERT_TRUE(b.has_value());
    // With a language, the caption comes from it, with a superscript 2. Without one, the database
    // caption "inch/s2" is used.
    EXPECT_EQ(UnitCaption(*b->Shown(), s_lan), QString::fromUtf8("inch/s²"));
    EXPECT_EQ(UnitCaption(*b->Shown(), nullptr), "inch/s2");
    // A language that lacks the unit still names it.
    const TXMLLan bare = TXMLLan::fromBytes(
        "<?xml version=\"1.0\"?><Language><Forms/><Messages/><Data><UnitCategory/></Data></Language>");
    EXPECT_EQ(UnitCaption(*b->Shown(), &bare), "inch/s2");
    // A default-constructed unit has no caption in either source.
    EXPECT_EQ(UnitCaption(TSinglePop{}, s_lan), "");
}

TEST_F(ResultUnitsTest, AUnitSwitchWritesWhatTheButtonWrites)
{
    // List 900 is row 1's acceleration parameter, with units mm/s², G and inch/s².
    const TSinglePara* acceleration = s_units->FindParameter(ActuatorFamily, 900);
    ASSERT_NE(acceleration, nullptr);
    // Switching from index 0 to index 1 turns 1000 mm/s² into "0.10". Switching to the same unit
    // keeps "1000". Index 5 does not exist and gives an empty text.
    EXPECT_EQ(SwitchedValueText(*acceleration, 1, 0, 1000, QLocale::c()), "0.10");
    EXPECT_EQ(SwitchedValueText(*acceleration, 0, 0, 1000, QLocale::c()), "1000");
    EXPECT_EQ(SwitchedValueText(*acceleration, 5, 0, 1000, QLocale::c()), "");

    // A default unit that is not the first: back in it the text is general
    // with 4 digits, elsewhere fixed in the unit's places.
    const InchDefault d;
    // Here the default index is 1 (inch), as set in InchDefault.
    EXPECT_EQ(SwitchedValueText(d.para, 1, 1, 3.93701, QLocale::c()), "3.937");
    EXPECT_EQ(SwitchedValueText(d.para, 0, 1, 3.93701, QLocale::c()), "100");
    // ShownValueText uses the unit's own decimals even in the default unit, unlike the switch
    // above: "3.94" rather than "3.937".
    EXPECT_EQ(ShownValueText(d.para, 1, 1, 3.93701, QLocale::c()), "3.94");
    EXPECT_EQ(ShownValueText(d.para, 0, 1, 3.93701, QLocale::c()), "100");
    // Index 2 is past the two units, so the text is empty.
    EXPECT_EQ(ShownValueText(d.para, 2, 1, 1, QLocale::c()), "");
    // The locale's separator.
    EXPECT_EQ(ShownValueText(d.para, 1, 1, 3.93701, QLocale(QLocale::German)), "3,94");
}

TEST_F(ResultUnitsTest, ARowShownInAnotherUnitConvertsValueAndRangeAndKeepsItsLoadFactor)
{
    // The units each row starts in under scheme 0. units[n-1] belongs to row n, so units[2] is row
    // 3 (speed).
    const TRowUnits units = SchemeRowUnits(*s_units, 0);
    TResultRow row;
    row.Row = 3;
    row.Applies = true;
    row.Value = 200;
    row.ValueAvailable = true;
    row.Lower = 5;
    row.Upper = 500;
    row.BoundsSet = true;
    // The load factor is judged once, in the default unit, from value 200 with bounds 5..500. Each
    // shown unit below must carry the same "40.0%" unchanged.
    JudgeResultRow(row, units[2], " - ", QLocale::c());
    ASSERT_EQ(row.RateText, "40.0%");

    const struct {
        int index;
        const char* unit;
        const char* value;
        const char* allowed;
    } cases[] = {{0, "mm/s", "200", "5 - 500"}, {1, "inch/s", "7.87", "0.20 - 19.69"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        const auto b = BoundUnit(*s_units, 0, RowBinding(3), c.index);
        ASSERT_TRUE(b.has_value());
        const TShownRow shown = ShownRow(row, *b, s_lan, " - ", QLocale::c());
        EXPECT_EQ(shown.Unit, c.unit);
        EXPECT_EQ(shown.Value, c.value);
        EXPECT_EQ(shown.Allowed, c.allowed);
        EXPECT_EQ(shown.Rate, "40.0%");
        EXPECT_EQ(shown.Verdict, TVerdict::OK);
    }

    // A cleared row stays empty in any unit.
    TResultRow cleared = row;
    // Clear empties value and bounds. The unit caption is still shown for the chosen unit.
    cleared.Clear();
    const TShownRow empty = ShownRow(cleared, *BoundUnit(*s_units, 0, RowBinding(3), 1), s_lan, " - ");
    EXPECT_EQ(empty.Value, "");
    EXPECT_EQ(empty.Allowed, "");
    EXPECT_EQ(empty.Unit, "inch/s");
}

TEST_F(ResultUnitsTest, TheRowsStartInTheSchemesUnits)
{
    const TRowUnits plain = SchemeRowUnits(*s_units, 0);
    const TRowUnits inch = SchemeRowUnits(*s_units, InchPound);
    // In scheme 0, every row shows its default unit, which is the first unit of the row's list
    // parameter.
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        const TRowUnit& p = plain[std::size_t(n - 1)];
        ASSERT_NE(p.Shown, nullptr);
        EXPECT_TRUE(p.IsDefault());
        EXPECT_EQ(p.Default, &s_units->FindParameter(ActuatorFamily, ResultRowUnitList(n))->Units[0]);
    }
    // Accelerations, speed, masses and forces go to inch-pound units; the
    // load factor has only its one unit.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 9})
        EXPECT_FALSE(inch[std::size_t(n - 1)].IsDefault()) << n;
    // inch[7] is row 8, the load factor, whose only unit is also its default.
    EXPECT_TRUE(inch[7].IsDefault());
    // FromDefault divides by the inch factor: 2540 mm/s² / 25.4 = 100 inch/s².
    EXPECT_DOUBLE_EQ(inch[0].FromDefault(2540), 100);
}

TEST_F(ResultUnitsTest, TheConditionBlockIsFilledLineByLineInTheSchemesUnits)
{
    // Rod pushing with the second guide choice, horizontal: case 4 with L.
    TConditionJudge c;
    // Pushing (Use 1) on the QDR series with Guide 1 and Mounting 0 brings the L line into the
    // block.
    c.TypeID = 1;
    c.Series = "QDR";
    c.Use = 1;
    c.Guide = 1;
    c.Mounting = 0;
    c.Stroke = 100;
    c.Temperature = 25;
    c.F = 100;
    c.m_jig = 0.5;
    c.Time_Ratio = 12.5;
    c.L = 10;
    c.V = 20;
    c.a1 = 1000;
    c.a2 = 2000;
    c.Voltage = "DC24V";
    c.MotorType = "Step";
    // Display texts for the text-only lines. Voltage and MotorType come from the conditions
    // themselves, not from this struct.
    TActuatorConditionStr texts;
    texts.TypeText = "Rod";
    texts.UseText = "Pushing";
    texts.GuideText = "None";
    texts.DriveText = "Screw";
    texts.MountingText = "Horizontal";

    struct Line {
        const char* line;
        const char* value; // nullptr: no value
        const char* unit;
    };
    // Fifteen lines in this exact order. No Drive line is expected even though DriveText is set.
    const std::vector<Line> plain{
        {"Type", "Rod", ""},
        {"Application", "Pushing", ""},
        {"Guide", "None", ""},
        {"Mounting", "Horizontal", ""},
        {"Stroke", "100", "mm"},
        {"Temperature", "25", "°C"},
        {"PushingForce", "100.0", "N"},
        {"JigMass", "0.50", "kg"},
        {"DutyRatio", "12.5", "%"},
        {"L", "10", "mm"},
        {"Speed", "20", "mm/s"},
        {"Acceleration", "1000", "mm/s²"},
        {"Deceleration", "2000", "mm/s²"},
        {"Voltage", "DC24V", ""},
        {"MotorType", "Step", ""},
    };
    // Only the lines with convertible units change. The duty ratio at index 8 stays in %. For
    // example, 0.5 kg becomes "1.10" lb and 2000 mm/s² becomes "78.7" inch/s².
    std::vector<Line> inch = plain;
    inch[4] = {"Stroke", "3.94", "inch"};
    inch[5] = {"Temperature", "77", "°F"};
    inch[6] = {"PushingForce", "22.48", "lbf"};
    inch[7] = {"JigMass", "1.10", "lb"};
    inch[9] = {"L", "0.39", "inch"};
    inch[10] = {"Speed", "0.79", "inch/s"};
    inch[11] = {"Acceleration", "39.4", "inch/s²"};
    inch[12] = {"Deceleration", "78.7", "inch/s²"};
    // Without display texts, the first four lines exist but have no value. Voltage and MotorType
    // keep theirs, since they come from c.
    std::vector<Line> untold = plain;
    for (int i : {0, 1, 2, 3})
        untold[std::size_t(i)].value = nullptr;

    const struct {
        const char* name;
        int scheme;
        const TActuatorConditionStr* texts;
        const std::vector<Line>& expected;
    } cases[] = {{"default units", 0, &texts, plain},
                 {"inch-pound", InchPound, &texts, inch},
                 {"no display texts", 0, nullptr, untold}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const QList<TShownLine> lines =
            ShownConditionLines(*s_units, s_lan, k.scheme, c, k.texts, QLocale::c());
        // Both the count and the order of lines must match, so a missing or extra line fails here
        // before any per-line check.
        ASSERT_EQ(lines.size(), qsizetype(k.expected.size()));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const Line& e = k.expected[std::size_t(i)];
            SCOPED_TRACE(e.line);
            EXPECT_EQ(ConditionLineName(lines[i].Line), e.line);
            // A value is present exactly when the expectation gives one.
            EXPECT_EQ(lines[i].Value.has_value(), e.value != nullptr);
            if (e.value) {
                EXPECT_EQ(*lines[i].Value, QString::fromUtf8(e.value));
            }
            EXPECT_EQ(lines[i].Unit, QString::fromUtf8(e.unit));
        }
    }
}
