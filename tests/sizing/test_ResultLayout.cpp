/*
 * Checks the layout rules of the result page's condition block and its row explanations.
 * ConditionLines picks which named lines appear, and in what order, for a condition case and
 * mounting. ConditionLineName and ConditionLineNumber give each line's display name and the
 * numeric field it reads from a TConditionJudge record. ExplanationFor maps a result row number
 * and a record to a message key and a caption flag. The expected orders are built from shared
 * head, middle and tail pieces, so each case states only the parts that differ.
 */
#include "sizing/result/ResultLayout.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace sizing;

namespace {

// Turns lines into their display names, so a failed comparison prints readable lists rather than
// enum values.
QStringList names(const QList<TConditionLine>& lines)
{
    QStringList out;
    for (TConditionLine l : lines)
        out << ConditionLineName(l);
    return out;
}

// Every line of the block in its design order.
const QStringList AllLines{"Type",   "Application",  "Guide",        "Drive",   "Mounting",
                           "Stroke", "Temperature",  "PushingForce", "JigMass", "DutyRatio",
                           "L",      "WorkMass",     "Speed",        "Lx",      "Ly",
                           "Lz",     "Acceleration", "Deceleration", "Voltage", "MotorType"};

} // namespace

TEST(ResultLayout, TheConditionBlockShowsTheLinesOfEachCaseInOrder)
{
    // Every case shares head, middle and tail. The per-case parts fill the guide-or-drive slot
    // after Application and the load slot after Temperature.
    const QStringList head{"Type", "Application"};
    const QStringList middle{"Mounting", "Stroke", "Temperature"};
    const QStringList tail{"Acceleration", "Deceleration", "Voltage", "MotorType"};
    const QStringList pushing{"PushingForce", "JigMass", "DutyRatio"};
    const QStringList overhangs{"Lx", "Ly", "Lz"};
    // guideOrDrive may be empty: cases 7 and 8 show neither a Guide nor a Drive line.
    const struct {
        int conditionCase;
        int mounting;
        QStringList guideOrDrive;
        QStringList load;
    } cases[] = {
        {1, 0, {"Guide"}, {"WorkMass", "Speed"}},
        {1, 1, {"Guide"}, {"WorkMass", "Speed"}},
        // L only for the horizontal rod without guide, after speed...
        {2, 0, {"Guide"}, {"WorkMass", "Speed", "L"}},
        {2, 1, {"Guide"}, {"WorkMass", "Speed"}},
        {3, 0, {"Guide"}, pushing + QStringList{"Speed"}},
        // ...and in pushing before it.
        {4, 0, {"Guide"}, pushing + QStringList{"L", "Speed"}},
        {4, 1, {"Guide"}, pushing + QStringList{"Speed"}},
        {5, 0, {"Drive"}, QStringList{"WorkMass", "Speed"} + overhangs},
        {5, 2, {"Drive"}, QStringList{"WorkMass", "Speed"} + overhangs},
        {7, 1, {}, QStringList{"WorkMass", "Speed"} + overhangs},
        {8, 0, {}, pushing + QStringList{"Speed"}},
        {8, 2, {}, pushing + QStringList{"Speed"}},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE labels every failure inside this loop with its case and mounting.
        SCOPED_TRACE(testing::Message() << "case " << c.conditionCase << " mounting " << c.mounting);
        // For example, case 2 with mounting 0 gives Type, Application, Guide, Mounting, Stroke,
        // Temperature, WorkMass, Speed, L, Acceleration, Deceleration, Voltage, MotorType.
        const QStringList expected = head + c.guideOrDrive + middle + c.load + tail;
        EXPECT_EQ(names(ConditionLines(c.conditionCase, c.mounting)), expected);
    }
}

TEST(ResultLayout, ACaseWithoutLayoutShowsEveryLineInDesignOrder)
{
    // Cases 6, 0, 9 and -1 have no layout of their own, so both mountings fall back to all 20
    // lines in design order. The values 0 and -1 show that out-of-range cases take the same
    // fallback.
    for (int conditionCase : {6, 0, 9, -1})
        for (int mounting : {0, 1})
            EXPECT_EQ(names(ConditionLines(conditionCase, mounting)), AllLines)
                << "case " << conditionCase << " mounting " << mounting;
}

TEST(ResultLayout, EveryLineHasItsOwnName)
{
    // Case 6 returns every line, as the previous test shows, so these checks cover all 20 names.
    const QStringList all = names(ConditionLines(6, 0));
    EXPECT_EQ(all.size(), 20);
    // removeDuplicates works on a copy and returns how many entries it removed, so 0 means every
    // name is distinct.
    EXPECT_EQ(QStringList(all).removeDuplicates(), 0);
    EXPECT_FALSE(all.contains(QString()));
}

TEST(ResultLayout, NumericLinesShowTheirFieldOfTheRecord)
{
    // Each numeric field gets a distinct value, so a line that reads the wrong field shows up as a
    // mismatch.
    TConditionJudge c;
    c.Stroke = 1;
    c.Temperature = 2;
    c.F = 3;
    c.m_jig = 4;
    c.L = 5;
    c.m = 6;
    c.V = 7;
    c.Lx = 8;
    c.Ly = 9;
    c.Lz = 10;
    c.a1 = 11;
    c.a2 = 12;
    // Time_Ratio is set too, yet DutyRatio is expected among the lines that give no number.
    c.Time_Ratio = 13;
    using L = TConditionLine;
    const struct {
        L line;
        double value;
    } numbers[] = {{L::Stroke, 1}, {L::Temperature, 2}, {L::PushingForce, 3},  {L::JigMass, 4},
                   {L::L, 5},      {L::WorkMass, 6},    {L::Speed, 7},         {L::Lx, 8},
                   {L::Ly, 9},     {L::Lz, 10},         {L::Acceleration, 11}, {L::Deceleration, 12}};
    for (const auto& n : numbers) {
        const auto x = ConditionLineNumber(n.line, c);
        // ASSERT ends this test here rather than dereferencing an empty optional on the next line.
        ASSERT_TRUE(x.has_value()) << ConditionLineName(n.line).toStdString();
        EXPECT_EQ(*x, n.value) << ConditionLineName(n.line).toStdString();
    }
    // These lines show text, so they must give no number even though every numeric field is
    // filled.
    for (L text :
         {L::Type, L::Application, L::Guide, L::Drive, L::Mounting, L::DutyRatio, L::Voltage, L::MotorType})
        EXPECT_FALSE(ConditionLineNumber(text, c).has_value()) << ConditionLineName(text).toStdString();
}

TEST(ResultLayout, EachRowExplainsItselfWithTheKeyOfItsCase)
{
    // Builds a record that sets only type, use, mounting, motor type and series; the quint8 casts
    // match the record's field types.
    const auto record = [](int type, int use, int mounting, int motor, const char* series) {
        TConditionJudge c;
        c.TypeID = type;
        c.Use = quint8(use);
        c.Mounting = quint8(mounting);
        c.MotorTypeID = quint8(motor);
        c.Series = series;
        return c;
    };
    // An empty key means the row has no explanation for that record.
    const struct {
        const char* name;
        int row;
        TConditionJudge record;
        const char* key;
        bool generalCaption;
    } cases[] = {
        {"acceleration", 1, record(1, 0, 0, 0, "QDR"), "MSGExplaintion1", false},
        {"deceleration", 2, record(2, 0, 0, 0, "QDS"), "MSGExplaintion2", false},
        {"speed", 3, record(3, 1, 0, 0, "QDT"), "MSGExplaintion3", false},
        // Row 4 where a curve limits the mass: by motor type.
        {"rod vertical, motor 0", 4, record(1, 0, 1, 0, "QDR"), "MSGExplaintion4", false},
        {"rod vertical, motor 1", 4, record(1, 0, 1, 1, "QDR"), "MSGExplaintion5", false},
        {"rod vertical, motor 2", 4, record(1, 0, 1, 2, "QDR"), "", false},
        {"slider horizontal, motor 0", 4, record(2, 0, 0, 0, "QDS"), "MSGExplaintion4", false},
        {"slider, motor 2", 4, record(2, 0, 2, 2, "QDS"), "", false},
        {"table vertical, motor 0", 4, record(3, 0, 2, 0, "QDT"), "MSGExplaintion4", false},
        {"table vertical, motor 2", 4, record(3, 0, 2, 2, "QDT"), "", false},
        // Everywhere else row 4 gives the same text, whatever the motor.
        {"rod horizontal, motor 0", 4, record(1, 0, 0, 0, "QDR"), "MSGExplaintion5", false},
        {"rod horizontal, motor 2", 4, record(1, 0, 0, 2, "QDR"), "MSGExplaintion5", false},
        {"table wall, motor 0", 4, record(3, 0, 1, 0, "QDT"), "MSGExplaintion5", false},
        {"rod pushing vertical, motor 0", 4, record(1, 1, 1, 0, "QDR"), "MSGExplaintion5", false},
        {"table pushing mounting 2", 4, record(3, 1, 2, 2, "QDT"), "MSGExplaintion5", false},
        {"rod-end load, transfer", 5, record(1, 0, 0, 0, "QDR"), "MSGExplaintion6", false},
        {"rod-end load, pushing", 5, record(1, 1, 0, 0, "QDR"), "MSGExplaintion7", false},
        {"pushing force", 6, record(1, 1, 0, 0, "QDR"), "MSGExplaintion8", false},
        {"jig mass", 7, record(1, 1, 0, 0, "QDR"), "MSGExplaintion10", false},
        {"moment, slider", 8, record(2, 0, 0, 0, "QDS"), "MSGExplaintion11", false},
        {"moment, table", 8, record(3, 0, 0, 0, "QDT"), "MSGExplaintion12", true},
        // The series code decides, not the type.
        {"moment, slider type with table code", 8, record(2, 0, 0, 0, "QDT"), "MSGExplaintion12", true},
        {"required force, horizontal", 9, record(3, 1, 0, 0, "QDT"), "MSGExplaintion8", false},
        {"required force, vertical", 9, record(3, 1, 1, 0, "QDT"), "MSGExplaintion9", false},
        {"required force, other vertical", 9, record(3, 1, 2, 0, "QDT"), "MSGExplaintion9", false},
        {"no row 0", 0, record(1, 0, 0, 0, "QDR"), "", false},
        {"no row 10", 10, record(1, 0, 0, 0, "QDR"), "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Across the cases, row 4's key depends on type, use, mounting and motor type together,
        // and row 8's key depends on the series. Rows 0 and 10 lie outside 1 to 9 and give an
        // empty key.
        const TExplanation e = ExplanationFor(c.row, c.record);
        EXPECT_EQ(e.Key, c.key);
        EXPECT_EQ(e.GeneralCaption, c.generalCaption);
    }
}
