/*
 * Runs the gripper motion positioning and pushing commands through runCli. It checks the times,
 * the speed and position series and the chart axes they print, then the refusals of bad options.
 * expectShape checks the fields every successful answer carries, and expectPair checks one
 * two-number pair to within 1e-9. The refusal table builds each bad command line from a good one
 * by replacing or dropping a single option.
 */
#include "support/CliRun.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using testsupport::CliRun;
using testsupport::runCli;

// ASSERT_EQ inside this void helper returns from the helper only, so the calling test goes on
// checking.
void expectPair(const QJsonValue& v, double a, double b, const char* what)
{
    const QJsonArray pair = v.toArray();
    ASSERT_EQ(pair.size(), 2) << what;
    EXPECT_NEAR(pair[0].toDouble(), a, 1e-9) << what;
    EXPECT_NEAR(pair[1].toDouble(), b, 1e-9) << what;
}

// All five times must be numbers, both series lists of two-element pairs and each axis a pair. No
// error key may be present.
void expectShape(const QJsonObject& o)
{
    for (const char* k : {"T1", "T2", "T3", "T5", "T"})
        EXPECT_TRUE(o[k].isDouble()) << k;
    for (const char* k : {"speed", "position"}) {
        EXPECT_TRUE(o[k].isArray()) << k;
        for (const QJsonValue& p : o[k].toArray())
            EXPECT_EQ(p.toArray().size(), 2) << k;
    }
    const QJsonObject axes = o["axes"].toObject();
    for (const char* k : {"left", "right", "bottom"})
        EXPECT_EQ(axes[k].toArray().size(), 2) << k;
    EXPECT_FALSE(o.contains("error"));
}

} // namespace

TEST(CliGripperMotion, PositioningGivesTimesSeriesAndAxes)
{
    const CliRun r =
        runCli({"gripper", "motion", "positioning", "--V", "100", "--a", "2000", "--d", "2000", "--S", "10"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    expectShape(r.json);
    // With V 100 and a 2000, T1 = 100/2000 = 0.05 s over 2.5 mm, and stopping takes the same 2.5
    // mm. That leaves 10 − 5 = 5 mm at 100 mm/s, so T2 = 0.05 and T = 0.15 with no push (T5 0).
    EXPECT_NEAR(r.json["T1"].toDouble(), 0.05, 1e-12);
    EXPECT_NEAR(r.json["T2"].toDouble(), 0.05, 1e-12);
    EXPECT_NEAR(r.json["T3"].toDouble(), 0.05, 1e-12);
    EXPECT_EQ(r.json["T5"].toDouble(), 0);
    EXPECT_NEAR(r.json["T"].toDouble(), 0.15, 1e-12);
    const QJsonArray speed = r.json["speed"].toArray();
    // Five speed points: point 1 is full speed at the end of acceleration, and point 4 is rest at
    // T.
    ASSERT_EQ(speed.size(), 5);
    expectPair(speed[1], 0.05, 100, "speed reached");
    expectPair(speed[4], 0.15, 0, "at rest");
    const QJsonArray position = r.json["position"].toArray();
    // 203 position samples, running from (0, 0) to (T, S).
    ASSERT_EQ(position.size(), 203);
    expectPair(position[0], 0, 0, "start");
    expectPair(position[202], 0.15, 10, "end");
    const QJsonObject axes = r.json["axes"].toObject();
    expectPair(axes["left"], 120, 40, "left");
    expectPair(axes["right"], 20, 5, "right");
    expectPair(axes["bottom"], 0.15, 0.05, "bottom");
}

TEST(CliGripperMotion, PushingGivesThePushingTime)
{
    const CliRun r = runCli({"gripper", "motion", "pushing", "--V", "100", "--a", "2000", "--d", "2000",
                             "--S", "20", "--Vp", "20", "--Sp", "10"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    expectShape(r.json);
    // With S 20 and Sp 10 the push starts at 10 mm. Acceleration takes 2.5 mm, and slowing from
    // 100 to 20 mm/s takes T3 = 80/2000 = 0.04 s over 2.4 mm. So 10 − 2.5 − 2.4 = 5.1 mm at 100
    // mm/s gives T2 = 0.051. Pushing 10 mm at 20 mm/s gives T5 = 0.5, and T = 0.05 + 0.051 + 0.04
    // + 0.5 = 0.641.
    EXPECT_NEAR(r.json["T2"].toDouble(), 0.051, 1e-12);
    EXPECT_NEAR(r.json["T3"].toDouble(), 0.04, 1e-12);
    EXPECT_NEAR(r.json["T5"].toDouble(), 0.5, 1e-12);
    EXPECT_NEAR(r.json["T"].toDouble(), 0.641, 1e-12);
    const QJsonArray speed = r.json["speed"].toArray();
    ASSERT_EQ(speed.size(), 5);
    // The last speed point holds the pushing speed at T.
    expectPair(speed[4], 0.641, 20, "pushing");
    const QJsonArray position = r.json["position"].toArray();
    ASSERT_EQ(position.size(), 203);
    // The last two samples are the start of the push (0.141 s, 10 mm) and its end at S.
    expectPair(position[201], 0.141, 10, "start of the push");
    expectPair(position[202], 0.641, 20, "end");
    const QJsonObject axes = r.json["axes"].toObject();
    expectPair(axes["left"], 120, 40, "left");
    expectPair(axes["right"], 40, 10, "right");
    expectPair(axes["bottom"], 0.8, 0.2, "bottom");
}

TEST(CliGripperMotion, RefusedArgumentsNameTheOption)
{
    const QStringList pos{"gripper", "motion", "positioning"};
    const QStringList push{"gripper", "motion", "pushing"};
    const QStringList posArgs{"--V", "100", "--a", "2000", "--d", "2000", "--S", "10"};
    const QStringList pushArgs = posArgs + QStringList{"--Vp", "20", "--Sp", "5"};
    // The arguments with one option's value replaced, or the option dropped (value empty).
    auto with = [](QStringList args, const QString& option, const QString& value) {
        // args is taken by value, so each call edits its own copy. The option must be present,
        // since indexOf returns -1 otherwise.
        const qsizetype i = args.indexOf(option);
        if (value.isEmpty())
            args.remove(i, 2);
        else
            args[i + 1] = value;
        return args;
    };
    // Each row is a command line and text its error must contain. Limits lie between refused and
    // accepted values: --V 4.9 and --S 0.4 are refused while the base values 100 and 10 pass. With
    // S 10, --Sp 9.6 leaves 0.4 mm before the push, and that error names --S, not --Sp.
    const struct {
        QStringList args;
        const char* error;
    } refused[] = {
        {pos + with(posArgs, "--V", ""), "--V is missing"},
        {pos + with(posArgs, "--S", ""), "--S is missing"},
        {push + with(pushArgs, "--Sp", ""), "--Sp is missing"},
        {push + with(pushArgs, "--Vp", ""), "--Vp is missing"},
        {pos + with(posArgs, "--V", "fast"), "--V: not a finite number"},
        {pos + with(posArgs, "--a", "nan"), "--a: not a finite number"},
        {pos + with(posArgs, "--d", "inf"), "--d: not a finite number"},
        {pos + with(posArgs, "--S", "1e999"), "--S: not a finite number"},
        {push + with(pushArgs, "--Vp", "-inf"), "--Vp: not a finite number"},
        {pos + with(posArgs, "--V", "0"), "--V:"},
        {pos + with(posArgs, "--V", "4.9"), "--V:"},
        {pos + with(posArgs, "--a", "0"), "--a:"},
        {pos + with(posArgs, "--d", "-2000"), "--d:"},
        {pos + with(posArgs, "--S", "0"), "--S:"},
        {pos + with(posArgs, "--S", "0.4"), "--S:"},
        {push + with(pushArgs, "--Vp", "0"), "--Vp:"},
        {push + with(pushArgs, "--Sp", "-1"), "--Sp:"},
        {push + with(pushArgs, "--Sp", "9.6"), "--S:"},
        // Positioning takes no pushing options; an option is given once.
        {pos + posArgs + QStringList{"--Vp", "20"}, "unknown argument: --Vp"},
        {pos + posArgs + QStringList{"--V", "50"}, "--V is given twice"},
        {pos + QStringList{"--V"}, "--V needs a value"},
        {QStringList{"gripper", "motion", "transfer"} + posArgs, "unknown gripper motion command"},
        {QStringList{"gripper", "motion"}, "needs positioning or pushing"},
        // The push cannot start: 20 mm/s is reached only after 0.1 mm.
        {push + with(with(pushArgs, "--V", "50"), "--Sp", "0.099"), "MSGPRESSSPEED"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun r = runCli(c.args);
        // Every refusal exits 2.
        EXPECT_EQ(r.exitCode, 2);
        ASSERT_TRUE(r.json["error"].isString()) << r.out.toStdString();
        EXPECT_TRUE(r.json["error"].toString().contains(c.error)) << r.json["error"].toString().toStdString();
        // The error object holds the error key and nothing else, so no partial times are printed.
        EXPECT_EQ(r.json.size(), 1);
    }
    // The unreachable start is the message key alone.
    const CliRun r = runCli(push + with(with(pushArgs, "--V", "50"), "--Sp", "0.05"));
    // 20²/(2 × 2000) = 0.1 mm is needed to reach the pushing speed. With Sp 0.05 below that, the
    // error is exactly the key with nothing appended.
    EXPECT_EQ(r.json["error"].toString(), "MSGPRESSSPEED");
}
