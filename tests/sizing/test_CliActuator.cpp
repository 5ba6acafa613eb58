/*
 * Runs the command-line program as a separate process through runCli and checks the JSON or CSV it
 * prints for the actuator commands select, explain, check and result, and for motion and curve.
 * Conditions are written as files into the fixture's temporary folder and handed over by path.
 * Tests that change settings copy the whole program folder and point the program at the copy with
 * --home, so the shipped folder stays as it is. Across these tests a refused input ends with exit
 * code 2 and an "error" text that names the offending key, column, table or model, and carries
 * none of the answer's keys.
 */
#include "DamagedDatabases.h"
#include "support/CliRun.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::CliRun;
using testsupport::runCli;

// Each test gets its own fresh temporary folder, so files written by one test are never seen by
// another.
class CliActuator : public ::testing::Test {
  protected:
    // Every call writes the same file name, c.json, so it overwrites the file of the previous
    // call; a test that needs two condition files at once writes the second under another name
    // with writeFile.
    QString conditions(const char* json) { return testsupport::writeFile(dir.path(), "c.json", json); }
    QTemporaryDir dir;
};

// A plain rod application that the catalogue covers.
constexpr const char* RodTransfer =
    R"({"Series":"QDR","TypeID":1,"Temperature":25,"Stroke":100,"StrokeStd":100,"Use":0,"Guide":0,"Drive":1,)"
    R"("Mounting":0,"V":200,"m":5,"a1":3000,"a2":3000,"Voltage":"DC24V"})";

} // namespace

TEST_F(CliActuator, SelectListsTheModelsOfTheFinalFilter)
{
    // The filter is checked only for its leading " And ", the form in which it is appended to a
    // query's condition.
    const CliRun r = runCli({"actuator", "select", "--conditions", conditions(RodTransfer)});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_EQ(r.json["code"].toInt(), 0);
    EXPECT_TRUE(r.json["filter"].toString().startsWith(" And "));
    const QJsonArray models = r.json["models"].toArray();
    ASSERT_FALSE(models.isEmpty());
    for (const auto& m : models) {
        const QJsonObject o = m.toObject();
        EXPECT_EQ(o["Series"].toString(), "QDR");
        EXPECT_EQ(o["Stroke"].toDouble(), 100);
        for (const char* k : {"ID", "Model_No", "Size_DB", "Feed_screw_lead", "Motor_type_ID"})
            EXPECT_TRUE(o.contains(k)) << k;
    }

    // Too fast for every rod, yet within the speed field's limits: the speed
    // step's code and no models.
    QByteArray fast = RodTransfer;
    fast.replace("\"V\":200", "\"V\":1000");
    const CliRun none = runCli({"actuator", "select", "--conditions", conditions(fast.constData())});
    // Code 4 with an empty list, yet exit code 0: a failed step is an answer, not a refusal.
    EXPECT_EQ(none.json["code"].toInt(), 4);
    EXPECT_TRUE(none.json["models"].toArray().isEmpty());
}

// Every row of the series at the stroke, with the check that stops it and the
// largest values it takes; numbers a row has none of are null, never NaN.
TEST_F(CliActuator, ExplainListsEveryRowWithItsFirstFailureAndLargestValues)
{
    // 90 kg is far beyond the mass any rod at this stroke carries, so explain must report a
    // failing check for each row.
    QByteArray heavy = RodTransfer;
    heavy.replace("\"m\":5", "\"m\":90");
    const CliRun r = runCli({"actuator", "explain", "--conditions", conditions(heavy.constData())});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("nan")) << r.out.toStdString();
    EXPECT_EQ(r.json["code"].toInt(), 6);
    const QJsonArray models = r.json["models"].toArray();
    // 18 is the number of QDR rows at stroke 100 in the shipped catalogue; a change to the
    // catalogue changes this count.
    ASSERT_EQ(models.size(), 18);
    for (const auto& v : models) {
        const QJsonObject m = v.toObject();
        EXPECT_FALSE(m["passes"].toBool());
        const QJsonObject f = m["first_failure"].toObject();
        for (const char* k : {"code", "check", "value", "limit", "limit_kind", "load_factor"})
            EXPECT_TRUE(f.contains(k)) << k;
        const QJsonObject max = m["max"].toObject();
        // The expected list is in sorted order, where uppercase V comes before lowercase a,
        // because QJsonObject returns its keys sorted.
        EXPECT_EQ(max.keys(), (QStringList{"V", "a", "m"}));
        EXPECT_TRUE(max["V"].isNull()); // 90 kg stops every speed
    }
    const QJsonObject first = models[0].toObject();
    // The rows come in catalogue order, and the first one fails on mass against a maximum, yet
    // still reports a positive largest mass it would take.
    EXPECT_EQ(first["first_failure"].toObject()["check"].toString(), "m");
    EXPECT_EQ(first["first_failure"].toObject()["limit_kind"].toString(), "max");
    EXPECT_GT(first["max"].toObject()["m"].toDouble(), 0);

    const CliRun fits = runCli({"actuator", "explain", "--conditions", conditions(RodTransfer)});
    const CliRun selected = runCli({"actuator", "select", "--conditions", conditions(RodTransfer)});
    EXPECT_EQ(fits.json["code"].toInt(), 0);
    // Explain and select must agree: the rows explain marks as passing are exactly as many as the
    // models select lists, and none of them carries a first failure.
    int passing = 0;
    for (const auto& v : fits.json["models"].toArray()) {
        // A bool adds as 0 or 1, so this counts the passing rows.
        passing += v.toObject()["passes"].toBool();
        if (v.toObject()["passes"].toBool()) EXPECT_TRUE(v.toObject()["first_failure"].isNull());
    }
    EXPECT_EQ(passing, selected.json["models"].toArray().size());

    // A model number that is not among the listed rows ends with exit code 2 rather than an empty
    // answer.
    EXPECT_EQ(
        runCli({"actuator", "explain", "--conditions", conditions(RodTransfer), "--model", "X"}).exitCode, 2);
    QByteArray bad = RodTransfer;
    bad.replace("\"V\":200", "\"V\":-3");
    // Explain checks its input as select does: a negative speed is refused before any row is
    // judged, and the error names V.
    const CliRun refused = runCli({"actuator", "explain", "--conditions", conditions(bad.constData())});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.json["error"].toString().contains("V")) << refused.out.toStdString();
}

TEST_F(CliActuator, CheckAndResultJudgeOneModel)
{
    const QString file = conditions(RodTransfer);
    // The model is taken from select's own answer, so check and result below are judged on a row
    // the catalogue really holds for this application.
    const QString model = runCli({"actuator", "select", "--conditions", file})
                              .json["models"]
                              .toArray()[0]
                              .toObject()["Model_No"]
                              .toString();
    ASSERT_FALSE(model.isEmpty());
    // A model that select chose must pass check with code 0.
    EXPECT_EQ(runCli({"actuator", "check", "--conditions", file, "--model", model}).json["code"].toInt(), 0);
    // No model number is refused, as the screen refuses it before any engine call.
    const CliRun empty = runCli({"actuator", "check", "--conditions", file, "--model", ""});
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_TRUE(empty.json["error"].toString().contains("model")) << empty.out.toStdString();

    // Mode 3 is passed as given; the result always has nine rows, and only the rows marked as
    // applying are required to carry a value and a rate.
    const CliRun r = runCli({"actuator", "result", "--conditions", file, "--model", model, "--mode", "3"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    const QJsonArray rows = r.json["rows"].toArray();
    ASSERT_EQ(rows.size(), 9);
    int applying = 0;
    for (const auto& row : rows) {
        const QJsonObject o = row.toObject();
        if (!o["applies"].toBool()) continue;
        ++applying;
        EXPECT_FALSE(o["value"].toString().isEmpty());
        EXPECT_TRUE(o["rate"].toString() == "-" || o["rate"].toString().endsWith('%'));
    }
    EXPECT_GT(applying, 2);
    EXPECT_EQ(r.json["verdict"].toString(), "OK");
    const QJsonObject times = r.json["times"].toObject();
    // The total time must lie within 0.5 s of the sum of its three parts.
    EXPECT_NEAR(times["T"].toDouble(),
                times["T1"].toDouble() + times["T2"].toDouble() + times["T3"].toDouble(), 0.5);

    // A model number carrying quotes and an always-true condition must still end as an unknown
    // model, with an error that names it, not as an answer for some row.
    const CliRun missing =
        runCli({"actuator", "result", "--conditions", file, "--model", "NO-SUCH' OR '1'='1"});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_TRUE(missing.json["error"].toString().contains("NO-SUCH"));
}

TEST_F(CliActuator, ResultRowsCarryTheirUnitsAndTheTextsOfTheDefaultScheme)
{
    const QString file = conditions(RodTransfer);
    const QString model = runCli({"actuator", "select", "--conditions", file})
                              .json["models"]
                              .toArray()[0]
                              .toObject()["Model_No"]
                              .toString();
    ASSERT_FALSE(model.isEmpty());
    const CliRun r = runCli({"actuator", "result", "--conditions", file, "--model", model});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    // Without a scheme setting, the result is given in scheme 0.
    EXPECT_EQ(r.json["scheme"].toInt(), 0);
    const QJsonArray rows = r.json["rows"].toArray();
    ASSERT_EQ(rows.size(), 9);
    // Units of the shipped language; bounds with the decimals of their unit,
    // values with the row's own in the default unit.
    const struct {
        int row;
        const char* unit;
        const char* value;
        const char* allowed;
        const char* rate;
    } expected[] = {
        {1, "mm/s²", "3000", "0 - 3000", "100.0%"},
        {2, "mm/s²", "3000", "0 - 3000", "100.0%"},
        {3, "mm/s", "200", "5 - 500", "40.0%"},
        {4, "kg", "5.00", "0 - 6.00", "83.3%"},
        {5, "N", "49.0", "0 - 0.0", ""},
        {8, "-", "0.00", "0 - 1", ""}, // a ratio against an allowable 1: dimensionless,
        {9, "N", "0.00", "0.0 - 0.0", ""},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.row);
        // Rows are looked up by position and must carry their own number, so the array is ordered
        // 1 to 9.
        const QJsonObject o = rows[e.row - 1].toObject();
        EXPECT_EQ(o["row"].toInt(), e.row);
        EXPECT_EQ(o["unit"].toString(), QString::fromUtf8(e.unit));
        EXPECT_EQ(o["value"].toString(), e.value);
        EXPECT_EQ(o["allowed"].toString(), e.allowed);
        EXPECT_EQ(o["rate"].toString(), e.rate);
    }
    // In a transfer, row 4 is shown in place 4 and row 5 in place 0; the pushing test below
    // expects other places for the same rows.
    EXPECT_EQ(rows[3].toObject()["place"].toInt(), 4);
    EXPECT_EQ(rows[4].toObject()["place"].toInt(), 0);

    // Working values and times as their fields show them.
    const QJsonObject working = r.json["working"].toObject();
    // The start point is the stroke times the StartPointModulus setting: 100 mm × 0.8 = 80 mm by
    // default, as the next test varies.
    EXPECT_EQ(working["Stroke"].toObject(), (QJsonObject{{"value", "100"}, {"unit", "mm"}}));
    EXPECT_EQ(working["StartPoint"].toObject(), (QJsonObject{{"value", "80"}, {"unit", "mm"}}));
    const QJsonObject shownTimes = r.json["timesShown"].toObject();
    const QJsonObject times = r.json["times"].toObject();
    EXPECT_EQ(shownTimes["T"].toObject()["unit"].toString(), "s");
    // A shown time is the computed time with three decimals, e.g. 0.5 s is shown as "0.500".
    EXPECT_EQ(shownTimes["T"].toObject()["value"].toString(), QString::number(times["T"].toDouble(), 'f', 3));
    EXPECT_EQ(shownTimes["T5"].toObject()["value"].toString(), "") << "a transfer has no pushing time";

    // The condition block of case 1, top to bottom.
    QStringList lines;
    for (const auto& l : r.json["conditions"].toArray())
        lines << l.toObject()["line"].toString();
    EXPECT_EQ(lines,
              (QStringList{"Type", "Application", "Guide", "Mounting", "Stroke", "Temperature", "WorkMass",
                           "Speed", "Acceleration", "Deceleration", "Voltage", "MotorType"}));
    // Index 6 is the seventh line, WorkMass, shown with two decimals.
    const QJsonObject mass = r.json["conditions"].toArray()[6].toObject();
    EXPECT_EQ(mass["value"].toString(), "5.00");
    EXPECT_EQ(mass["unit"].toString(), "kg");
}

TEST_F(CliActuator, ResultFollowsTheSettingsOfTheProgramFolder)
{
    // A copy of the program folder whose settings the test may change; the shipped folder is never
    // written.
    QTemporaryDir home;
    ASSERT_TRUE(testsupport::CopyProgramFolder(home.path()));
    const QString file = conditions(RodTransfer);
    const QString model = runCli({"actuator", "select", "--conditions", file})
                              .json["models"]
                              .toArray()[0]
                              .toObject()["Model_No"]
                              .toString();
    ASSERT_FALSE(model.isEmpty());

    const struct {
        const char* modulus;
        const char* scheme;
        const char* startPoint;
        const char* startUnit;
        const char* row1Unit;
        const char* row1Value;
        const char* row1Allowed;
    } cases[] = {
        {"0.8", "0", "80", "mm", "mm/s²", "3000", "0 - 3000"},
        {"0.5", "0", "50", "mm", "mm/s²", "3000", "0 - 3000"},
        // The inch-pound scheme: the start point of 100 mm × 0.25 in inch.
        {"0.25", "1", "0.98", "inch", "inch/s²", "118.1", "0 - 118.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.modulus << " scheme " << c.scheme);
        // Both keys are written for each case, so each case runs with only its own pair of
        // settings.
        testsupport::SetSystemKey(home.path(), "StartPointModulus", c.modulus);
        testsupport::SetSystemKey(home.path(), "DefaultSchemeID", c.scheme);
        const CliRun r =
            runCli({"--home", home.path(), "actuator", "result", "--conditions", file, "--model", model});
        ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
        const QJsonObject start = r.json["working"].toObject()["StartPoint"].toObject();
        EXPECT_EQ(start["value"].toString(), c.startPoint);
        EXPECT_EQ(start["unit"].toString(), c.startUnit);
        const QJsonObject row1 = r.json["rows"].toArray()[0].toObject();
        EXPECT_EQ(row1["unit"].toString(), QString::fromUtf8(c.row1Unit));
        EXPECT_EQ(row1["value"].toString(), c.row1Value);
        EXPECT_EQ(row1["allowed"].toString(), c.row1Allowed);
        EXPECT_EQ(row1["rate"].toString(), "100.0%");
    }

    // A language setting that is no language of the program (here a path that
    // leads to one) reads no file: the database's unit names are shown.
    testsupport::SetSystemKey(home.path(), "DefaultSchemeID", "0");
    // A value shaped like a relative path is not followed, so the unit falls back to the
    // database's plain "mm/s2" instead of the language file's "mm/s²", while the bounds stay the
    // same.
    testsupport::SetSystemKey(home.path(), "DefaultLanguage", "../Language/English");
    const CliRun r =
        runCli({"--home", home.path(), "actuator", "result", "--conditions", file, "--model", model});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_EQ(r.json["rows"].toArray()[0].toObject()["unit"].toString(), "mm/s2");
    EXPECT_EQ(r.json["rows"].toArray()[0].toObject()["allowed"].toString(), "0 - 3000");
}

TEST_F(CliActuator, ResultOfAPushingApplicationShowsItsPushingLines)
{
    // Rod, pushing, second guide choice, horizontal: case 4 with distance L.
    const QString file = conditions(
        R"({"Series":"QDR","TypeID":1,"Temperature":25,"Stroke":100,"StrokeStd":100,"Use":1,"Guide":1,)"
        R"("Drive":1,"Mounting":0,"V":20,"F":100,"m_jig":0.5,"Time_Ratio":30,"L":10,"a1":1000,"a2":1000})");
    const CliRun s = runCli({"actuator", "select", "--conditions", file});
    ASSERT_EQ(s.json["code"].toInt(), 0) << s.out.toStdString();
    const QString model = s.json["models"].toArray()[0].toObject()["Model_No"].toString();
    const CliRun r = runCli({"actuator", "result", "--conditions", file, "--model", model, "--mode", "3"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    QStringList lines;
    for (const auto& l : r.json["conditions"].toArray())
        lines << l.toObject()["line"].toString();
    EXPECT_EQ(lines, (QStringList{"Type", "Application", "Guide", "Mounting", "Stroke", "Temperature",
                                  "PushingForce", "JigMass", "DutyRatio", "L", "Speed", "Acceleration",
                                  "Deceleration", "Voltage", "MotorType"}));
    // Index 8 is DutyRatio, shown in percent as given.
    const QJsonObject ratio = r.json["conditions"].toArray()[8].toObject();
    EXPECT_EQ(ratio["value"].toString(), "30");
    EXPECT_EQ(ratio["unit"].toString(), "%");
    // Pushing force fourth, the rod-end load fifth.
    const QJsonArray rows = r.json["rows"].toArray();
    // rows[5] is row 6, the pushing force at place 4: the given 100 N with one decimal and "-" in
    // place of a rate; row 5 moves to place 5.
    EXPECT_EQ(rows[5].toObject()["place"].toInt(), 4);
    EXPECT_EQ(rows[5].toObject()["value"].toString(), "100.0");
    EXPECT_EQ(rows[5].toObject()["rate"].toString(), "-");
    EXPECT_EQ(rows[4].toObject()["place"].toInt(), 5);
    // Unlike the transfer above, a pushing application has a pushing time T5 to show.
    EXPECT_FALSE(r.json["timesShown"].toObject()["T5"].toObject()["value"].toString().isEmpty());
}

TEST_F(CliActuator, MotionGivesTimesSeriesAndAxesOrAClearRefusal)
{
    // With V 200 mm/s and 3000 mm/s² each ramp takes 200 / 3000 = 0.0667 s and covers 6.67 mm, so
    // the constant part covers 100 − 13.33 = 86.67 mm in 0.4333 s.
    const CliRun t =
        runCli({"motion", "transfer", "--V", "200", "--S", "100", "--a1", "3000", "--a2", "3000"});
    ASSERT_EQ(t.exitCode, 0);
    // Trapezoid: 200/3000 s to speed and back, the rest at 200 mm/s.
    EXPECT_NEAR(t.json["T1"].toDouble(), 200.0 / 3000, 1e-12);
    EXPECT_NEAR(t.json["T2"].toDouble(), (100 - 200.0 * 200 / 3000) / 200, 1e-12);
    EXPECT_GT(t.json["speed"].toArray().size(), 2);
    EXPECT_EQ(t.json["axes"].toObject()["right"].toArray(), (QJsonArray{120, 30}));

    // Each refusal must mention its word, matched without case; a missing --a2 is refused as
    // firmly as a NaN in --a1, and the pushing case with P 0 is refused with a message key.
    const struct {
        QStringList args;
        const char* error;
    } refused[] = {
        {{"motion", "transfer", "--V", "0", "--S", "100", "--a1", "3000", "--a2", "3000"}, "speed"},
        {{"motion", "transfer", "--V", "200", "--S", "-1", "--a1", "3000", "--a2", "3000"}, "stroke"},
        {{"motion", "transfer", "--V", "200", "--S", "100", "--a1", "nan", "--a2", "3000"}, "--a1"},
        {{"motion", "transfer", "--V", "200", "--S", "100", "--a1", "3000"}, "--a2"},
        {{"motion", "pushing", "--Vp", "10", "--P", "0", "--S", "100", "--V", "200", "--a1", "3000", "--a2",
          "3000"},
         "MSGPRESSSPEED"},
    };
    for (const auto& c : refused) {
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.json["error"].toString().contains(c.error, Qt::CaseInsensitive))
            << c.args.join(' ').toStdString() << ": " << r.json["error"].toString().toStdString();
    }
}

TEST_F(CliActuator, CurveValuesAndFailures)
{
    // A known picture and curve gives Failed 0 and a positive Y; an unknown picture gives Failed 1
    // in the JSON, and its exit code is not checked.
    const CliRun ok = runCli({"curve", "--series", "QDR", "--picture", "1", "--curve", "1", "--x", "100"});
    ASSERT_EQ(ok.exitCode, 0);
    EXPECT_EQ(ok.json["Failed"].toInt(), 0);
    EXPECT_GT(ok.json["Y"].toDouble(), 0);
    const CliRun none = runCli({"curve", "--series", "QDR", "--picture", "99", "--curve", "1", "--x", "100"});
    EXPECT_EQ(none.json["Failed"].toInt(), 1);
}

TEST_F(CliActuator, BadConditionsAreRefusedNamingTheKey)
{
    // In turn, an unknown key, a text where a number belongs, and a number beyond the range of a
    // double are each refused with the key followed by a colon.
    const struct {
        const char* json;
        const char* key;
    } cases[] = {{R"({"Speed":1})", "Speed"}, {R"({"V":"fast"})", "V"}, {R"({"m":1e999})", "m"}};
    for (const auto& c : cases) {
        const CliRun r = runCli({"actuator", "select", "--conditions", conditions(c.json)});
        EXPECT_EQ(r.exitCode, 2) << c.json;
        EXPECT_TRUE(r.json["error"].toString().contains(QString(c.key) + ":"))
            << r.json["error"].toString().toStdString();
    }
}

TEST_F(CliActuator, CsvSizesManyApplicationsOneLineEach)
{
    // Blank lines count: the header is line 3, the refused lines are 6, 8 and 9.
    const QString csv =
        testsupport::writeFile(dir.path(), "apps.csv",
                               "\n"
                               "  \n"
                               " Series , TypeID,Temperature,Stroke,StrokeStd,Use,Mounting,V,m,a1,a2,Drive\n"
                               "QDR,1,25,100,100,0,0,200,5,3000,3000,1\n"
                               "QDR , 1 , 25 , 100 , 100 , 0 , 0 , 1000 , 5 , 3000 , 3000 , 1\n"
                               "QDR,1,25,100,100,0,0,fast,5,3000,3000,1\n"
                               "\n"
                               "QDX,1,25,100,100,0,0,200,5,3000,3000,1\n"
                               "QDR,1,25,100,100,0,0,200,-50,3000,3000,1\n"
                               "\"QDR \",1,80,100,100,0,0,200,5,3000,3000,1\n");
    const CliRun r = runCli({"actuator", "select", "--csv", csv});
    // Refused lines do not stop the run: the exit code stays 0 and each refusal becomes an "error"
    // line naming its file line and key.
    EXPECT_EQ(r.exitCode, 0) << "the file was read whole: " << r.out.toStdString();
    // Trimming drops the final newline, so splitting gives exactly the seven lines.
    const QStringList lines = QString::fromUtf8(r.out).trimmed().split('\n');
    ASSERT_EQ(lines.size(), 7) << r.out.toStdString();
    EXPECT_EQ(lines[0], "code,models,first_model");
    EXPECT_TRUE(lines[1].startsWith("0,")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains("QDR")) << lines[1].toStdString();
    const struct {
        int at;
        const char* starts;
        const char* line;
        const char* key;
    } expected[] = {
        {2, "4,0,", nullptr, nullptr}, // cells trimmed, texts as numbers
        {3, "error,0,", "line 6:", "V:"},
        {4, "error,0,", "line 8:", "Series:"},
        {5, "error,0,", "line 9:", "m:"},
        {6, "1,0,", nullptr, nullptr}, // temperature stays the engine's code
    };
    for (const auto& e : expected) {
        const QString l = lines[e.at];
        EXPECT_TRUE(l.startsWith(e.starts)) << l.toStdString();
        if (e.line) {
            EXPECT_TRUE(l.contains(e.line) && l.contains(e.key)) << l.toStdString();
        }
    }
}

// Unlike data lines, a fault in the header ends the whole run with exit code 2.
TEST_F(CliActuator, CsvHeaderFaultsEndTheRunNamingTheColumn)
{
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"\nSeries,V,m, V\nQDR,1,2,3\n", "line 2: V:"},
        {"Series,Speed\nQDR,1\n", "line 1: Speed:"},
    };
    for (const auto& c : cases) {
        const CliRun r =
            runCli({"actuator", "select", "--csv", testsupport::writeFile(dir.path(), "h.csv", c.text)});
        EXPECT_EQ(r.exitCode, 2) << c.text;
        EXPECT_TRUE(r.json["error"].toString().contains(c.says)) << r.out.toStdString();
    }
    // A file that does not exist ends with a nonzero exit code and an error.
    const CliRun missing = runCli({"actuator", "select", "--csv", dir.path() + "/none.csv"});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_TRUE(missing.json.contains("error"));
}

TEST_F(CliActuator, ConditionsKeepTheLimitsOfTheConditionScreen)
{
    // The model comes from a valid run, so check and result below reach their input checks with a
    // real model.
    const QString file = conditions(RodTransfer);
    const QString model = runCli({"actuator", "select", "--conditions", file})
                              .json["models"]
                              .toArray()[0]
                              .toObject()["Model_No"]
                              .toString();
    ASSERT_FALSE(model.isEmpty());
    const struct {
        const char* from;
        const char* to;
        const char* key;
        const char* range;
    } cases[] = {
        {"\"m\":5", "\"m\":-50", "m", "0 < m <= 100 kg"},
        {"\"m\":5", "\"m\":0", "m", "0 < m <= 100 kg"},
        {"\"V\":200", "\"V\":2000", "V", "1800"},
        {"\"a1\":3000", "\"a1\":30000", "a1", "20000"},
        {"\"Stroke\":100", "\"Stroke\":500", "Stroke", "400"},
    };
    for (const auto& c : cases) {
        QByteArray json = RodTransfer;
        json.replace(c.from, c.to);
        const QString f = conditions(json.constData());
        for (const QStringList& command :
             {QStringList{"actuator", "select", "--conditions", f},
              QStringList{"actuator", "check", "--conditions", f, "--model", model},
              QStringList{"actuator", "result", "--conditions", f, "--model", model, "--mode", "3"}}) {
            const CliRun r = runCli(command);
            EXPECT_EQ(r.exitCode, 2) << c.to << ' ' << command[1].toStdString() << ": "
                                     << r.out.toStdString();
            const QString error = r.json["error"].toString();
            EXPECT_TRUE(error.contains(QString(c.key) + ":") && error.contains(c.range))
                << c.to << ' ' << command[1].toStdString() << ": " << error.toStdString();
        }
    }

    // Temperature and duty ratio keep the engine's codes; a field the screen
    // hides for this application is not read.
    const struct {
        const char* from;
        const char* to;
        int code;
    } engine[] = {
        {"\"Temperature\":25", "\"Temperature\":80", 1},
        {"\"m\":5", "\"m\":5,\"L\":-5,\"F\":-1", 0},
        {"\"Use\":0", "\"Use\":1,\"F\":50,\"m_jig\":0.5,\"Time_Ratio\":150", 10},
    };
    for (const auto& c : engine) {
        QByteArray json = RodTransfer;
        json.replace(c.from, c.to);
        const CliRun r = runCli({"actuator", "select", "--conditions", conditions(json.constData())});
        EXPECT_EQ(r.exitCode, 0) << c.to << ": " << r.out.toStdString();
        EXPECT_EQ(r.json["code"].toInt(), c.code) << c.to << ": " << r.out.toStdString();
    }
}

TEST_F(CliActuator, SeriesAndModelMustBeOfTheCatalogue)
{
    const QString rod = conditions(RodTransfer);
    // A slider application of series QDS, written under its own file name so that c.json can keep
    // the rod conditions.
    const QString sliderFile = testsupport::writeFile(
        dir.path(), "slider.json",
        R"({"Series":"QDS","TypeID":2,"Temperature":25,"Stroke":300,"StrokeStd":300,"Drive":1,"Mounting":0,)"
        R"("V":500,"m":5,"Lx":20,"Ly":20,"Lz":20,"a1":1000,"a2":1000})");
    const CliRun sliders = runCli({"actuator", "select", "--conditions", sliderFile});
    ASSERT_EQ(sliders.json["code"].toInt(), 0) << sliders.out.toStdString();
    const QString sliderModel = sliders.json["models"].toArray()[0].toObject()["Model_No"].toString();
    ASSERT_FALSE(sliderModel.isEmpty());

    QByteArray unknownSeries = RodTransfer;
    unknownSeries.replace("QDR", "QDX");
    QByteArray otherType = RodTransfer;
    // A rod series given with the slider's type is refused on Series, just like a series the
    // catalogue lacks.
    otherType.replace("\"TypeID\":1", "\"TypeID\":2");
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"actuator", "select", "--conditions", testsupport::writeFile(dir.path(), "x.json", unknownSeries)},
         "Series:"},
        {{"actuator", "select", "--conditions", testsupport::writeFile(dir.path(), "t.json", otherType)},
         "Series:"},
        {{"actuator", "check", "--conditions", rod, "--model", "NOSUCHMODEL"}, "NOSUCHMODEL"},
        {{"actuator", "check", "--conditions", rod, "--model", sliderModel}, "QDS"},
        {{"actuator", "result", "--conditions", rod, "--model", sliderModel, "--mode", "3"}, "QDS"},
        {{"actuator", "check", "--conditions", sliderFile, "--model", "QDR16AS-0100-M-R3-N-DC24"}, "QDR"},
    };
    for (const auto& c : cases) {
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args.join(' ').toStdString() << ": " << r.out.toStdString();
        EXPECT_TRUE(r.json["error"].toString().contains(c.says))
            << c.args.join(' ').toStdString() << ": " << r.out.toStdString();
        // A refusal carries no "code", so a caller never confuses it with an engine answer.
        EXPECT_FALSE(r.json.contains("code")) << c.args.join(' ').toStdString();
    }
    // The slider model passes when judged against its own slider conditions.
    EXPECT_EQ(runCli({"actuator", "check", "--conditions", sliderFile, "--model", sliderModel})
                  .json["code"]
                  .toInt(),
              0);
}

TEST_F(CliActuator, RepeatedKeysAndHugeTextsAreRefusedShortly)
{
    const struct {
        QByteArray json;
        const char* says;
    } cases[] = {
        {R"({"Series":"QDR","TypeID":1,"m":5,"m":-50})", "m: the key is given twice"},
        {"{\"" + QByteArray(1000000, 'k') + "\":1}", "unknown key"},
        {"{\"Series\":\"" + QByteArray(1000000, 'Q') + "\",\"TypeID\":1}", "Series:"},
    };
    for (const auto& c : cases) {
        const CliRun r = runCli(
            {"actuator", "select", "--conditions", testsupport::writeFile(dir.path(), "d.json", c.json)});
        EXPECT_EQ(r.exitCode, 2) << c.says;
        EXPECT_TRUE(r.json["error"].toString().contains(c.says)) << r.out.left(300).toStdString();
        // The output stays under 400 bytes, so a million-character key or series is never echoed
        // whole in the error.
        EXPECT_LT(r.out.size(), 400) << c.says;
    }
}

TEST_F(CliActuator, AHugeSettingIsNotEchoedWhole)
{
    QTemporaryDir home;
    ASSERT_TRUE(testsupport::CopyProgramFolder(home.path()));
    // A language setting of 10 MiB must neither fail the run nor be copied into its output.
    testsupport::SetSystemKey(home.path(), "DefaultLanguage", QString(10 * 1024 * 1024, 'L'));
    const QString file = conditions(RodTransfer);
    QProcess p;
    p.start(testsupport::programDir() + "/korimo-size",
            {"--home", home.path(), "actuator", "result", "--conditions", file, "--model",
             "QDR16AS-0100-M-R3-N-DC24"});
    // Waits up to 120 seconds for the program to finish.
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_LT(p.readAllStandardError().size(), 1000);
    EXPECT_LT(p.readAllStandardOutput().size(), 20000);
}

namespace {

// A vertical rod: its allowable mass comes from the curves of table Exp.
constexpr const char* RodVertical =
    R"({"Series":"QDR","TypeID":1,"Temperature":25,"Stroke":100,"StrokeStd":100,"Use":0,"Guide":0,"Drive":1,)"
    R"("Mounting":1,"V":200,"m":%1,"a1":3000,"a2":3000,"Voltage":"DC24V"})";
// The model the result and check commands judge; the copy without damage must list it among the
// vertical rods.
constexpr const char* RodVerticalModel = "QDR16AS-0100-M-R3-N-DC24";

} // namespace

TEST_F(CliActuator, EveryCommandRefusesADamagedDatabaseNamingTableAndColumn)
{
    const QString shipped = testsupport::programDir() + "/data/KRVData.db";
    // The hash is taken first so that the last check can prove no run changed the shipped
    // database.
    const QByteArray shippedHash = damaged::Hash(shipped);
    const QString light = conditions(QByteArray(RodVertical).replace("%1", "1"));
    // Written under its own name because conditions() would overwrite c.json, which holds the
    // light conditions.
    const QString heavy =
        testsupport::writeFile(dir.path(), "heavy.json", QByteArray(RodVertical).replace("%1", "50"));
    const struct {
        const char* command;
        QStringList args;
    } commands[] = {
        {"select", {"actuator", "select", "--conditions", light}},
        {"explain", {"actuator", "explain", "--conditions", light}},
        {"check", {"actuator", "check", "--conditions", heavy, "--model", RodVerticalModel}},
        {"result", {"actuator", "result", "--mode", "3", "--conditions", heavy, "--model", RodVerticalModel}},
        {"curve", {"curve", "--series", "QDR", "--picture", "1", "--curve", "1", "--x", "200"}},
    };

    QTemporaryDir home;
    ASSERT_TRUE(testsupport::CopyProgramFolder(home.path()));
    // The whole copy: the vertical rods the catalogue has, and the mass beyond the curve NG.
    const CliRun s = runCli(QStringList{"--home", home.path()} + commands[0].args);
    ASSERT_EQ(s.exitCode, 0) << s.out.toStdString();
    EXPECT_EQ(s.json["code"].toInt(), 0);
    EXPECT_EQ(s.json["models"].toArray().size(), 12);
    const CliRun r = runCli(QStringList{"--home", home.path()} + commands[3].args);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_EQ(r.json["rows"].toArray()[3].toObject()["verdict"].toString(), "NG");
    EXPECT_EQ(r.json["verdict"].toString(), "NG");

    // Each damage is applied to a fresh copy of the program folder, so one damage never carries
    // over to the next.
    for (const damaged::Damage& d : damaged::Damages()) {
        QTemporaryDir copy;
        ASSERT_TRUE(testsupport::CopyProgramFolder(copy.path()));
        // Apply returns an empty text on success, or the reason it failed.
        ASSERT_EQ(damaged::Apply(copy.path() + "/data/KRVData.db", d.sql), QString()) << d.what;
        for (const auto& c : commands) {
            SCOPED_TRACE(testing::Message() << d.what << ", " << c.command);
            const CliRun run = runCli(QStringList{"--home", copy.path()} + c.args);
            EXPECT_NE(run.exitCode, 0) << run.out.toStdString();
            const QString error = run.json["error"].toString();
            // The error must name every table and column the damage touched, and no answer key may
            // appear beside it.
            for (const QString& n : d.named)
                EXPECT_TRUE(error.contains(n)) << run.out.toStdString();
            for (const char* answer : {"code", "rows", "verdict", "models", "Y"})
                EXPECT_FALSE(run.json.contains(answer)) << answer;
        }
    }
    // The shipped database is byte for byte unchanged after all the runs.
    EXPECT_EQ(damaged::Hash(shipped), shippedHash);
}
