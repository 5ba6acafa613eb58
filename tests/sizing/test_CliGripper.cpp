/*
 * Runs the gripper commands of the command-line program through runCli and checks the JSON they
 * print. Each test writes its conditions to c.json in the fixture's temporary folder and builds
 * variants of the Plain conditions with with(). It then checks the exit code, the output fields or
 * the text of the error. Where evaluation needs a model, select runs first, so the evaluated model
 * is whichever one select picks. Each database damage is applied to a fresh copy of the program
 * folder, so every damage is seen on its own.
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

class CliGripper : public ::testing::Test {
  protected:
    // Writes the text to c.json and replaces the previous file. Each run ends before the next case
    // writes, so one name serves every case.
    QString conditions(const QByteArray& json) { return testsupport::writeFile(dir.path(), "c.json", json); }
    QTemporaryDir dir;
};

// Two-finger work conditions that the tests derive from. With them, select exits 0 with code 0, no
// external bit and a model, and evaluate gives six OK rows.
constexpr const char* Plain = R"({"Series":"QDPA","Stroke":6,"UseFriction":true,"Mass":0.3,"Friction":0.2,)"
                              R"("GraspPoint":30,"Overhang":15})";

// The conditions with the keys of `change` set (added or replaced).
QByteArray with(const char* json, const char* change)
{
    QJsonObject o = QJsonDocument::fromJson(json).object();
    // The change is a list of members without braces, so the braces are added before parsing.
    const QJsonObject c = QJsonDocument::fromJson(QByteArray("{") + change + '}').object();
    // Keys of change win over those of json. For example, with(Plain, "GraspPoint":400) keeps
    // Plain's other six keys and sets GraspPoint to 400. Change text that does not parse gives an
    // empty object, so it adds nothing.
    for (auto it = c.begin(); it != c.end(); ++it)
        o[it.key()] = it.value();
    // A QJsonObject keeps one value per key, so conditions with a repeated key cannot come from
    // here and must be written as raw text.
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

TEST_F(CliGripper, SelectGivesCodeBitsAndThePickedModel)
{
    // One row per selection outcome: the expected code and external fields, plus the expected
    // model name. The empty string there means that no model was picked.
    const struct {
        const char* what;
        QByteArray json;
        int code;
        int external;
        const char* model; // nullptr: any model
    } cases[] = {
        {"plain", Plain, 0, 0, nullptr},
        {"three fingers: no load check",
         R"({"Series":"QDPB","Stroke":3,"UseFriction":true,"Mass":0.2,"Friction":0.2,"GraspPoint":15})", 0, 0,
         nullptr},
        {"vertical load no model takes", with(Plain, R"("Fv":900)"), 0, 1, ""},
        {"pitch and roll no model takes", with(Plain, R"("MP_F":1000,"MP_L":100,"MR_F":1000,"MR_L":100)"), 0,
         10, ""},
        {"gripping point beyond every curve", with(Plain, R"("GraspPoint":400)"), 1, 0, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const CliRun r = runCli({"gripper", "select", "--conditions", conditions(k.json)});
        // A selection that finds no model still exits 0; the outcome lies in code, external and
        // model, not in the exit status.
        ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
        // toInt(-1) makes a missing or non-integer field fail against every expected value, 0
        // included.
        EXPECT_EQ(r.json["code"].toInt(-1), k.code);
        EXPECT_EQ(r.json["external"].toInt(-1), k.external);
        // model is a string even when nothing fits, so the empty-name cases are checked for type
        // first.
        ASSERT_TRUE(r.json["model"].isString());
        if (k.model)
            EXPECT_EQ(r.json["model"].toString(), k.model);
        else
            EXPECT_FALSE(r.json["model"].toString().isEmpty());
    }
}

TEST_F(CliGripper, EvaluateGivesTheLoadTableOfThePickedModel)
{
    const QString file = conditions(Plain);
    // The model comes from select, so the test follows whatever the table picks for Plain instead
    // of naming one.
    const QString model = runCli({"gripper", "select", "--conditions", file}).json["model"].toString();
    ASSERT_FALSE(model.isEmpty());
    const CliRun r = runCli({"gripper", "evaluate", "--conditions", file, "--model", model});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_EQ(r.json["model"].toString(), model);
    const QJsonArray rows = r.json["rows"].toArray();
    ASSERT_EQ(rows.size(), 6);
    QStringList names;
    for (const auto& row : rows) {
        const QJsonObject o = row.toObject();
        names << o["row"].toString();
        EXPECT_EQ(o["verdict"].toString(), "OK") << o["row"].toString().toStdString();
    }
    // Six rows in this fixed order, each with verdict OK for Plain.
    EXPECT_EQ(names, QStringList({"force", "span", "vertical", "pitch", "yaw", "roll"}));
    const QJsonObject force = rows[0].toObject();
    // For Plain: 0.3 × 9.8 × 4 / (2 × 0.2) = 11.76 / 0.4 = 29.4.
    EXPECT_NEAR(force["value"].toDouble(), 0.3 * 9.8 * 4 / (2 * 0.2), 1e-9);
    EXPECT_GT(force["allowed"].toDouble(), force["value"].toDouble());
    // The span row carries no rate, so its rate is null.
    EXPECT_TRUE(rows[1].toObject()["rate"].isNull());
    EXPECT_TRUE(r.json["forceAtPoint"].toBool());
    // With friction given, forceAtPoint is true and minimumForce is null. The three-finger case
    // below, with a direct Grasp force, gives minimumForce as a boolean instead.
    EXPECT_TRUE(r.json["minimumForce"].isNull());
    EXPECT_TRUE(r.json["trace"].toArray()[0].toString().startsWith("HAND_JUD_100 = "));

    // A three-finger model has no external-load limits: those rows are empty.
    const QByteArray b = R"({"Series":"QDPB","Stroke":3,"UseFriction":false,"Grasp":3,"GraspPoint":15})";
    const CliRun e =
        runCli({"gripper", "evaluate", "--conditions", conditions(b), "--model", "QDPB10-S03-R3"});
    ASSERT_EQ(e.exitCode, 0) << e.out.toStdString();
    // Row 2 is the vertical row, following the order checked above.
    const QJsonObject vertical = e.json["rows"].toArray()[2].toObject();
    EXPECT_TRUE(vertical["value"].isNull());
    EXPECT_EQ(vertical["verdict"].toString(), "");
    EXPECT_TRUE(e.json["minimumForce"].isBool());
}

TEST_F(CliGripper, RefusedInputNamesItsCause)
{
    // Conditions with the grip force given directly (UseFriction false, Grasp 30); the cases below
    // vary only Grasp.
    const QByteArray direct =
        R"({"Series":"QDPA","Stroke":6,"UseFriction":false,"Grasp":30,"GraspPoint":30})";
    const struct {
        const char* what;
        QStringList args; // "FILE" is replaced by the conditions file
        QByteArray json;
        int exitCode;
        const char* named;
    } cases[] = {
        {"unknown key", {"select"}, R"({"Seriess":"QDPA"})", 2, "Seriess: unknown key"},
        {"duplicate key",
         {"select"},
         R"({"Series":"QDPA","Mass":0.3,"Mass":0.4})",
         2,
         "Mass: the key is given twice"},
        {"wrong type", {"select"}, with(R"({"Series":"QDPA"})", R"("UseFriction":1)"), 2, "UseFriction"},
        {"not finite",
         {"select"},
         R"({"Series":"QDPA","Mass":1e999})",
         2,
         "Mass: the value 1e999 is too large"},
        {"unknown series", {"select"}, R"({"Series":"QDPX","Stroke":2})", 2, "Series: unknown series"},
        {"mass above the selection limit",
         {"select"},
         with(R"({"Series":"QDPA","UseFriction":true})",
              R"("Stroke":4,"Mass":2.2,"Friction":0.2,"GraspPoint":30)"),
         2,
         "Mass: 2.2 is out of range"},
        {"friction 0",
         {"select"},
         with(R"({"Series":"QDPA","UseFriction":true})",
              R"("Stroke":4,"Mass":0.5,"Friction":0,"GraspPoint":30)"),
         2,
         "Friction: 0 is out of range"},
        {"force below the series' smallest", {"select"}, with(direct, R"("Grasp":0.5)"), 2, "Grasp: 0.5"},
        {"overhang for three fingers",
         {"select"},
         R"({"Series":"QDPB","Stroke":3,"UseFriction":true,"Mass":0.2,"Friction":0.2,"Overhang":5})",
         2,
         "Overhang: series QDPB"},
        {"select takes no model", {"select", "--model", "QDPA16-S06-R3"}, Plain, 2, "--conditions only"},
        {"evaluate without model", {"evaluate"}, Plain, 2, "--model is missing"},
        {"model not in the table", {"evaluate", "--model", "QDPA99'--"}, Plain, 2, "QDPA99'--"},
        {"model of another series", {"evaluate", "--model", "QDPC16-S08-R3"}, Plain, 2, "series QDPC"},
        {"stroke beyond the model's",
         {"evaluate", "--model", "QDPA10-S04-R3"},
         Plain,
         2,
         "Stroke: 6 exceeds"},
        {"force above the check limit",
         {"evaluate", "--model", "QDPA16-S06-R3"},
         with(direct, R"("Grasp":1500)"),
         2,
         "Grasp: 1500"},
        {"conditions naming another model",
         {"evaluate", "--model", "QDPA16-S06-R3"},
         with(Plain, R"("Model":"QDPA20-S08-R3")"),
         2,
         "Model:"},
        {"unknown sub-command", {"size"}, Plain, 2, "unknown gripper command"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // The sub-command comes first, then --conditions with the case's file, then the remaining
        // arguments. For example, {"evaluate","--model","X"} runs gripper evaluate --conditions
        // file --model X. Even the unknown sub-command gets a conditions file, so its refusal is
        // about the command alone.
        QStringList args = {"gripper", k.args.first(), "--conditions", conditions(k.json)};
        args += k.args.mid(1);
        const CliRun r = runCli(args);
        // Every refusal here exits 2, and its error need only contain the named text, such as a
        // key and its cause.
        EXPECT_EQ(r.exitCode, k.exitCode) << r.out.toStdString();
        EXPECT_TRUE(r.json["error"].toString().contains(k.named)) << r.out.toStdString();
    }
    // The same mass and force pass in check mode, whose limits are wider.
    const QByteArray heavy = with(R"({"Series":"QDPA","UseFriction":true})",
                                  R"("Stroke":4,"Mass":2.2,"Friction":0.2,"GraspPoint":30)");
    // Mass 2.2, refused by select above, is accepted by evaluate for QDPA32-S20-R3.
    EXPECT_EQ(runCli({"gripper", "evaluate", "--conditions", conditions(heavy), "--model", "QDPA32-S20-R3"})
                  .exitCode,
              0);
    // Grasp 0.5, refused by select above, is accepted by evaluate for QDPA16-S06-R3.
    EXPECT_EQ(runCli({"gripper", "evaluate", "--conditions", conditions(with(direct, R"("Grasp":0.5)")),
                      "--model", "QDPA16-S06-R3"})
                  .exitCode,
              0);
}

TEST_F(CliGripper, ADamagedGripperTableIsRefusedByName)
{
    for (const damaged::Damage& d : damaged::Damages()) {
        // Only damages whose description starts with this prefix are run here.
        if (!QString(d.what).startsWith("Gurippa")) continue;
        SCOPED_TRACE(d.what);
        // A new folder for each damage, so every damage is applied to an unchanged copy and
        // damages never add up.
        QTemporaryDir home;
        ASSERT_TRUE(testsupport::CopyProgramFolder(home.path()));
        // Apply returns an empty string when its SQL ran.
        ASSERT_EQ(damaged::Apply(home.path() + "/data/KRVData.db", d.sql), QString());
        const CliRun r =
            runCli({"--home", home.path(), "gripper", "select", "--conditions", conditions(Plain)});
        // A damaged table exits 1, unlike the refused input above, and the error names every entry
        // of d.named.
        EXPECT_EQ(r.exitCode, 1);
        for (const QString& n : d.named)
            EXPECT_TRUE(r.json["error"].toString().contains(n)) << r.out.toStdString();
    }
}
