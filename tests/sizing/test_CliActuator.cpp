#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QJsonObject json;
};

CliRun runCli(const QStringList& args)
{
    QProcess p;
    p.start(testsupport::programDir() + "/korimo-size", args);
    p.waitForFinished(120000);
    CliRun r;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.json = QJsonDocument::fromJson(r.out).object();
    return r;
}

class CliActuator : public ::testing::Test {
protected:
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
        for (const char* k : {"ID", "Model_No", "Size_DB", "Feed_screw_lead", "Motor_type_ID"}) EXPECT_TRUE(o.contains(k)) << k;
    }

    // Too fast for every rod: the speed step's code and no models.
    QByteArray fast = RodTransfer;
    fast.replace("\"V\":200", "\"V\":5000");
    const CliRun none = runCli({"actuator", "select", "--conditions", conditions(fast.constData())});
    EXPECT_EQ(none.json["code"].toInt(), 4);
    EXPECT_TRUE(none.json["models"].toArray().isEmpty());
}

TEST_F(CliActuator, CheckAndResultJudgeOneModel)
{
    const QString file = conditions(RodTransfer);
    const QString model = runCli({"actuator", "select", "--conditions", file})
                              .json["models"].toArray()[0].toObject()["Model_No"].toString();
    ASSERT_FALSE(model.isEmpty());
    EXPECT_EQ(runCli({"actuator", "check", "--conditions", file, "--model", model}).json["code"].toInt(), 0);
    EXPECT_EQ(runCli({"actuator", "check", "--conditions", file, "--model", ""}).json["code"].toInt(), -1);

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
    EXPECT_NEAR(times["T"].toDouble(), times["T1"].toDouble() + times["T2"].toDouble() + times["T3"].toDouble(), 0.5);

    const CliRun missing = runCli({"actuator", "result", "--conditions", file, "--model", "NO-SUCH' OR '1'='1"});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_TRUE(missing.json["error"].toString().contains("NO-SUCH"));
}

TEST_F(CliActuator, MotionGivesTimesSeriesAndAxesOrAClearRefusal)
{
    const CliRun t = runCli({"motion", "transfer", "--V", "200", "--S", "100", "--a1", "3000", "--a2", "3000"});
    ASSERT_EQ(t.exitCode, 0);
    // Trapezoid: 200/3000 s to speed and back, the rest at 200 mm/s.
    EXPECT_NEAR(t.json["T1"].toDouble(), 200.0 / 3000, 1e-12);
    EXPECT_NEAR(t.json["T2"].toDouble(), (100 - 200.0 * 200 / 3000) / 200, 1e-12);
    EXPECT_GT(t.json["speed"].toArray().size(), 2);
    EXPECT_EQ(t.json["axes"].toObject()["right"].toArray(), (QJsonArray{120, 30}));

    const struct {
        QStringList args;
        const char* error;
    } refused[] = {
        {{"motion", "transfer", "--V", "0", "--S", "100", "--a1", "3000", "--a2", "3000"}, "speed"},
        {{"motion", "transfer", "--V", "200", "--S", "-1", "--a1", "3000", "--a2", "3000"}, "stroke"},
        {{"motion", "transfer", "--V", "200", "--S", "100", "--a1", "nan", "--a2", "3000"}, "--a1"},
        {{"motion", "transfer", "--V", "200", "--S", "100", "--a1", "3000"}, "--a2"},
        {{"motion", "pushing", "--Vp", "10", "--P", "0", "--S", "100", "--V", "200", "--a1", "3000", "--a2", "3000"},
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
    const CliRun ok = runCli({"curve", "--series", "QDR", "--picture", "1", "--curve", "1", "--x", "100"});
    ASSERT_EQ(ok.exitCode, 0);
    EXPECT_EQ(ok.json["Failed"].toInt(), 0);
    EXPECT_GT(ok.json["Y"].toDouble(), 0);
    const CliRun none = runCli({"curve", "--series", "QDR", "--picture", "99", "--curve", "1", "--x", "100"});
    EXPECT_EQ(none.json["Failed"].toInt(), 1);
}

TEST_F(CliActuator, BadConditionsAreRefusedNamingTheKey)
{
    const struct {
        const char* json;
        const char* key;
    } cases[] = {{R"({"Speed":1})", "Speed"}, {R"({"V":"fast"})", "V"}, {R"({"m":1e999})", "m"}};
    for (const auto& c : cases) {
        const CliRun r = runCli({"actuator", "select", "--conditions", conditions(c.json)});
        EXPECT_EQ(r.exitCode, 2) << c.json;
        EXPECT_TRUE(r.json["error"].toString().contains(QString(c.key) + ":")) << r.json["error"].toString().toStdString();
    }
}

TEST_F(CliActuator, CsvSizesManyApplicationsOneLineEach)
{
    const QString csv = testsupport::writeFile(
        dir.path(), "apps.csv",
        "Series,TypeID,Temperature,Stroke,StrokeStd,Use,Mounting,V,m,a1,a2,Drive\n"
        "QDR,1,25,100,100,0,0,200,5,3000,3000,1\n"
        "QDR,1,25,100,100,0,0,5000,5,3000,3000,1\n"
        "QDR,1,25,100,100,0,0,fast,5,3000,3000,1\n"
        "\n"
        "QDX,1,25,100,100,0,0,200,5,3000,3000,1\n");
    const CliRun r = runCli({"actuator", "select", "--csv", csv});
    EXPECT_EQ(r.exitCode, 1) << "a refused line makes the run fail";
    const QStringList lines = QString::fromUtf8(r.out).trimmed().split('\n');
    ASSERT_EQ(lines.size(), 5) << r.out.toStdString();
    EXPECT_EQ(lines[0], "code,models,first_model");
    EXPECT_TRUE(lines[1].startsWith("0,")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains("QDR")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("4,0,")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith("error,0,") && lines[3].contains("line 4") && lines[3].contains("V:"))
        << lines[3].toStdString();
    EXPECT_TRUE(lines[4].startsWith("-1,0,")) << lines[4].toStdString();
}
