/*
 * Tests the gripper conditions record: reading it from JSON text, refusing bad text with a message
 * that names the key, and checking each field against limits that depend on the series and on the
 * mode. The JSON tests need no database. The limit tests use the GripperLimits fixture, which
 * connects a TDM to the program directory and loads the gripper family's series parameters before
 * each test. So their expected keys, parameter ids and limits come from that data. A round trip
 * through GripperConditionsToJson shows that every field is written, including zero ones.
 */
#include "sizing/core/DM.h"
#include "sizing/gripper/GripperConditions.h"
#include "sizing/locale/UnitManage.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <memory>

using namespace sizing;

// Keys left out of the text come back as zero, empty or false: Grasp, Overhang and Model here, and
// UseFriction for "{}".
TEST(GripperConditionsJson, KeysAreTheRecordFieldsAndMissingOnesAreZero)
{
    const auto c = GripperConditionsFromJsonText(
        R"({"Series":"QDPC","Stroke":8,"UseFriction":true,"Mass":0.4,"Friction":0.15,"GraspPoint":30,"MR_L":12})");
    // error() is only read when the parse failed, so the message is printed only for a failing
    // case.
    ASSERT_TRUE(c.has_value()) << c.error().toStdString();
    EXPECT_EQ(c->Series, "QDPC");
    EXPECT_EQ(c->Stroke, 8);
    EXPECT_TRUE(c->UseFriction);
    EXPECT_EQ(c->Mass, 0.4);
    EXPECT_EQ(c->Friction, 0.15);
    EXPECT_EQ(c->GraspPoint, 30);
    EXPECT_EQ(c->MR_L, 12);
    EXPECT_EQ(c->Grasp, 0);
    EXPECT_EQ(c->Overhang, 0);
    EXPECT_TRUE(c->Model.isEmpty());
    // "{}" is expected to parse, so the result is dereferenced without a check.
    EXPECT_FALSE(GripperConditionsFromJsonText("{}")->UseFriction);

    // Written back, every field is there and reads the same.
    const auto again = GripperConditionsFromJson(GripperConditionsToJson(*c));
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(GripperConditionsToJson(*again), GripperConditionsToJson(*c));
    // The written object has as many keys as GripperConditionFieldNames lists, so fields left at
    // zero are written too.
    EXPECT_EQ(GripperConditionsToJson(*c).keys().size(), GripperConditionFieldNames().size());
}

// Each refusal must contain the key followed by the reason. An array or a cut-off document has no
// key, so only the phrase is checked there. A repeated key is refused rather than one value
// winning, and 1e999 is reported with its text as given.
TEST(GripperConditionsJson, RefusalsNameTheKey)
{
    const struct {
        QByteArray json;
        const char* message;
    } cases[] = {
        {R"({"Seriess":"QDPA"})", "Seriess: unknown key"},
        {R"({"Series":1})", "Series: the value must be a text"},
        {R"({"UseFriction":1})", "UseFriction: the value must be true or false"},
        {R"({"UseFriction":"true"})", "UseFriction: the value must be true or false"},
        {R"({"Mass":"0.5"})", "Mass: the value must be a number"},
        {R"({"Mass":null})", "Mass: the value must be a number"},
        {R"({"Mass":1e999})", "Mass: the value 1e999 is too large"},
        {R"({"Stroke":5,"Stroke":6})", "Stroke: the key is given twice"},
        {R"([1])", "one JSON object"},
        {R"({"Mass":)", "not valid JSON"},
    };
    for (const auto& k : cases) {
        // The JSON text of a failing case is printed with the failure.
        SCOPED_TRACE(k.json.toStdString());
        const auto c = GripperConditionsFromJsonText(k.json);
        ASSERT_FALSE(c.has_value());
        EXPECT_TRUE(c.error().contains(k.message)) << c.error().toStdString();
    }
}

namespace {

// Every test here reads real series data, so a failed Connect stops the test in SetUp before any
// limit is looked up.
class GripperLimits : public ::testing::Test {
  protected:
    void SetUp() override
    {
        dm = std::make_unique<TDM>(testsupport::programDir());
        ASSERT_TRUE(dm->Connect().has_value());
        units = std::make_unique<TUnitManage>(*dm);
        // GripperInputs and CheckGripperConditions read their limits through units, so the
        // parameters must be loaded first.
        units->LoadSeriesParameters(GripperFamily);
    }
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TUnitManage> units;
};

// Baseline condition: force from mass and friction, 0.5 kg at 0.2, gripping point 30 mm. The limit
// tests expect it to be accepted for QDPA, QDPB and QDPC.
TGurippaCondition Plain(const char* series)
{
    TGurippaCondition c;
    c.Series = series;
    c.Stroke = 4;
    c.UseFriction = true;
    c.Mass = 0.5;
    c.Friction = 0.2;
    c.Grasp = 0; // not read with the friction
    c.GraspPoint = 30;
    return c;
}

} // namespace

// Each input is shown as Key/ParaId. Friction mode lists Mass and Friction, a direct force lists
// Grasp, and QDPB has no overhang, vertical load or moment inputs. The same key gets a different
// ParaId per series, for example Stroke/10, 11 and 12.
TEST_F(GripperLimits, InputsFollowForceChoiceAndSeries)
{
    auto keys = [&](const TGurippaCondition& c, TGripperMode mode) {
        QStringList k;
        const auto inputs = GripperInputs(*dm, *units, c, mode);
        EXPECT_TRUE(inputs.has_value());
        // value_or keeps the lambda running after a failed call, so a wrong key list is reported
        // as well.
        for (const TGripperInput& i : inputs.value_or(QList<TGripperInput>{}))
            k << QString("%1/%2").arg(i.Key).arg(i.ParaId);
        return k;
    };
    EXPECT_EQ(keys(Plain("QDPA"), TGripperMode::Selection),
              QStringList({"Stroke/10", "Mass/20", "Friction/30", "GraspPoint/50", "Overhang/60", "Fv/70",
                           "MP_F/80", "MP_L/90", "MY_F/100", "MY_H/110", "MR_F/120", "MR_L/130"}));
    TGurippaCondition direct = Plain("QDPC");
    direct.UseFriction = false;
    // Only the first five inputs are compared; the moment inputs after them are not checked here.
    EXPECT_EQ(keys(direct, TGripperMode::Check).mid(0, 5),
              QStringList({"Stroke/11", "Grasp/40", "GraspPoint/51", "Overhang/61", "Fv/71"}));
    EXPECT_EQ(keys(Plain("QDPB"), TGripperMode::Selection),
              QStringList({"Stroke/12", "Mass/20", "Friction/30", "GraspPoint/52"}));
}

// Selection mode applies the series limits: QDPA mass up to 2.143, QDPC mass 1.9 refused against
// its 1.837. Check mode applies wider fixed caps: mass 10, grip force 1000, gripping point 500, Fv
// 1000 and MR_L 10000. The grip force floor HD_MIN applies only in selection mode.
TEST_F(GripperLimits, SelectionAndCheckModeLimits)
{
    // The condition is taken by value, so each case changes its own copy of Plain's result.
    auto with = [](TGurippaCondition c, auto change) {
        change(c);
        return c;
    };
    const struct {
        const char* what;
        TGurippaCondition c;
        TGripperMode mode;
        const char* refusal; // nullptr: accepted
    } cases[] = {
        {"plain", Plain("QDPA"), TGripperMode::Selection, nullptr},
        {"mass at the QDPA limit", with(Plain("QDPA"), [](auto& c) { c.Mass = 2.143; }),
         TGripperMode::Selection, nullptr},
        {"mass above it", with(Plain("QDPA"), [](auto& c) { c.Mass = 2.2; }), TGripperMode::Selection,
         "Mass: 2.2"},
        {"the same mass in check mode", with(Plain("QDPA"), [](auto& c) { c.Mass = 2.2; }),
         TGripperMode::Check, nullptr},
        {"mass above 10 in check mode", with(Plain("QDPA"), [](auto& c) { c.Mass = 10.5; }),
         TGripperMode::Check, "Mass: 10.5"},
        {"QDPC mass limit", with(Plain("QDPC"), [](auto& c) { c.Mass = 1.9; }), TGripperMode::Selection,
         "Mass"},
        {"QDPB mass limit", with(Plain("QDPB"), [](auto& c) { c.Mass = 1.99; }), TGripperMode::Selection,
         nullptr},
        {"friction 0", with(Plain("QDPA"), [](auto& c) { c.Friction = 0; }), TGripperMode::Selection,
         "Friction: 0"},
        {"mass 0", with(Plain("QDPA"), [](auto& c) { c.Mass = 0; }), TGripperMode::Check, "Mass: 0"},
        {"force below HD_MIN",
         with(Plain("QDPA"),
              [](auto& c) {
                  // With UseFriction off, Grasp is the force that is checked; 1 N is below QDPA's
                  // HD_MIN in selection mode.
                  c.UseFriction = false;
                  c.Grasp = 1;
              }),
         TGripperMode::Selection, "Grasp: 1"},
        {"the same force in check mode",
         with(Plain("QDPA"),
              [](auto& c) {
                  c.UseFriction = false;
                  c.Grasp = 1;
              }),
         TGripperMode::Check, nullptr},
        {"force above 1000 in check mode",
         with(Plain("QDPA"),
              [](auto& c) {
                  c.UseFriction = false;
                  c.Grasp = 1001;
              }),
         TGripperMode::Check, "Grasp"},
        {"gripping point above 500 in check mode", with(Plain("QDPA"), [](auto& c) { c.GraspPoint = 501; }),
         TGripperMode::Check, "GraspPoint: 501"},
        {"negative overhang", with(Plain("QDPA"), [](auto& c) { c.Overhang = -1; }), TGripperMode::Selection,
         "Overhang: -1"},
        {"vertical load above 1000 in check mode", with(Plain("QDPC"), [](auto& c) { c.Fv = 1000.5; }),
         TGripperMode::Check, "Fv"},
        {"moment arm above 10000 in check mode", with(Plain("QDPA"), [](auto& c) { c.MR_L = 10001; }),
         TGripperMode::Check, "MR_L"},
        {"stroke beyond the parameter", with(Plain("QDPA"), [](auto& c) { c.Stroke = 101; }),
         TGripperMode::Selection, "Stroke: 101"},
        {"QDPB with an overhang", with(Plain("QDPB"), [](auto& c) { c.Overhang = 5; }),
         TGripperMode::Selection, "Overhang: series QDPB"},
        {"QDPB with a moment", with(Plain("QDPB"), [](auto& c) { c.MY_F = 1; }), TGripperMode::Check, "MY_F"},
        {"unknown series", Plain("QDPX"), TGripperMode::Selection, "Series: unknown series \"QDPX\""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const auto r = CheckGripperConditions(*dm, *units, k.c, k.mode);
        if (!k.refusal) {
            EXPECT_TRUE(r.has_value()) << r.error().toStdString();
            continue;
        }
        ASSERT_FALSE(r.has_value());
        // A refusal only has to start with the expected text, for example "Mass: 2.2" before any
        // explanation that follows it.
        EXPECT_TRUE(r.error().startsWith(k.refusal)) << r.error().toStdString();
    }
}

// GripForceLimits reads HD_MIN and HD_MAX for the series and returns an error for an unknown one.
// GripperMassLimits needs no database: for QDPC it gives 0.001 to 1.837 kg when selecting and
// 0.001 to 10 kg when checking.
TEST_F(GripperLimits, ForceLimitsComeFromTheFirstRowOfTheSeries)
{
    const auto limits = GripForceLimits(*dm, "QDPA");
    ASSERT_TRUE(limits.has_value()) << limits.error().toStdString();
    EXPECT_GT(limits->first, 0);
    EXPECT_GT(limits->second, limits->first);
    EXPECT_FALSE(GripForceLimits(*dm, "QDPX").has_value());
    EXPECT_EQ(GripperMassLimits("QDPC", TGripperMode::Selection), std::pair(0.001, 1.837));
    EXPECT_EQ(GripperMassLimits("QDPC", TGripperMode::Check), std::pair(0.001, 10.0));
}
