// The result page and `korimo-size actuator result` give the same texts for
// every row (unit, value, allowed range, load factor), for the working values
// and for the times, in the program folder's unit scheme.
#include "gui/actuator/ActuatorFlow.h"
#include "gui/core/AppServices.h"
#include "gui/core/Application.h"
#include "gui/locale/SpeedButtonEx.h"
#include "gui/result/FrmResult.h"
#include "sizing/actuator/ActuatorConditionStr.h"
#include "sizing/actuator/ConditionCase.h"
#include "sizing/actuator/ConditionsJson.h"
#include "sizing/actuator/SelectionEngine.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/ProgramFolder.h"
#include "support/QtEnvironment.h"
#include "support/TestSupport.h"
#include "support/WorkScreens.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using namespace gui;

namespace {

// The command line writes numbers with a point; so does the page in the C locale.
const auto* const env = ::testing::AddGlobalTestEnvironment(
    new testsupport::QtEnvironment(testsupport::QtEnvironment::Locale::C));

// Settings every case shares: Temperature 25, the series and type, a stroke copied into StrokeStd,
// use and mounting narrowed to quint8, and equal a1 and a2 of 1000.
sizing::TConditionJudge Conditions(const char* series, int type, double stroke, int use, int mounting)
{
    sizing::TConditionJudge c;
    c.Temperature = 25;
    c.TypeID = type;
    c.Series = series;
    c.Stroke = c.StrokeStd = stroke;
    c.Use = quint8(use);
    c.Mounting = quint8(mounting);
    c.a1 = c.a2 = 1000;
    return c;
}

// Use 0 with the work mass and speed. Lx, Ly and Lz of 20 are set only for types other than 1.
sizing::TConditionJudge Transfer(const char* series, int type, double stroke, int mounting, double m,
                                 double v)
{
    sizing::TConditionJudge c = Conditions(series, type, stroke, 0, mounting);
    c.m = m;
    c.V = v;
    if (type != 1) c.Lx = c.Ly = c.Lz = 20;
    return c;
}

// Use 1 with the pushing force and jig mass, a Time_Ratio of 30 and a V of 20.
sizing::TConditionJudge Pushing(const char* series, int type, double stroke, int mounting, double f,
                                double jig)
{
    sizing::TConditionJudge c = Conditions(series, type, stroke, 1, mounting);
    c.F = f;
    c.m_jig = jig;
    c.Time_Ratio = 30;
    c.V = 20;
    return c;
}

// Takes c by value and returns the changed copy, so a Cases entry can be built in one expression.
// L defaults to 0.
sizing::TConditionJudge WithGuide(sizing::TConditionJudge c, int guide, double l = 0)
{
    c.Guide = quint8(guide);
    c.L = l;
    return c;
}

sizing::TConditionJudge WithDrive(sizing::TConditionJudge c, int drive)
{
    c.Drive = quint8(drive);
    return c;
}

// json stays an empty object when the standard output is not a JSON object. Compare then fails on
// the row count.
struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QJsonObject json;
};

class ResultRowsCliTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Each test works on its own copy of the program folder, so SetSystemKey edits in one test
        // never reach another.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(testsupport::CopyProgramFolder(dir.path()));
    }
    void TearDown() override
    {
        // Closes the session before turning non-interactive mode off, the reverse of the order in
        // Start.
        session.Close();
        SetNonInteractive(false);
    }

    // The application opened on the copied folder (after its settings were set).
    void Start()
    {
        // The program folder is pointed at the copy before the session opens. An open failure is
        // returned as a message, and an empty message means success.
        sizing::SetProgramFolder(dir.path());
        SetNonInteractive(true);
        const QString failed = session.Open();
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        TakeNonInteractiveLog();
    }

    // The first model the selection engine finds for the conditions, with the
    // motor type the series screen hands on; empty when none is found.
    QString ModelFor(sizing::TConditionJudge& c)
    {
        // Runs SelectByConditions on the base's engine. A nonzero return or an empty QueryResult
        // gives an empty model. On success, MotorTypeID and MotorType are written into c, so the
        // caller's copy carries them to both the page and the command line.
        sizing::TBaseClass* base = sizing::BaseClass();
        sizing::TEngineContext ctx = base->Engine();
        QString filter;
        if (sizing::SelectByConditions(ctx, c, filter) != 0 || base->QueryResult.isEmpty()) return {};
        c.MotorTypeID = quint8(base->QueryResult.asInteger("Motor_type_ID"));
        c.MotorType = sizing::MotorTypeNames()[c.MotorTypeID];
        return base->QueryResult.asString("Model_No");
    }

    // How the page is built and shown for a result: the context's conditions
    // and their display texts as the condition screen leaves them, then the
    // page opened for the model. The one place to change when the page's
    // construction changes.
    TFrmResult* OpenPage(int mode, const sizing::TConditionJudge& c, const QString& model)
    {
        // Each field of the display texts is reset before the fixed placeholders are set, so
        // nothing carries over from the previous case. UseText follows c.Use, and ConditionCase is
        // derived from c itself.
        app->SetWorkMode(mode);
        app->Base().ConditionJudge = c;
        sizing::TActuatorConditionStr& s = app->ActuatorTexts();
        s = sizing::TActuatorConditionStr{};
        s.TypeText = "type";
        s.UseText = c.Use == 1 ? "pushing" : "transfer";
        s.MountingText = "mounting";
        s.GuideText = "guide";
        s.DriveText = "drive";
        s.ConditionCase = sizing::ConditionCase(c);
        TFrmResult* page = flow->OpenResult(model, QPixmap(), s.MountingText);
        // Lets queued events run, so the page's visibility and layout are settled before
        // CompareConditions reads isVisible and positions.
        QCoreApplication::processEvents();
        return page;
    }

    CliRun Cli(int mode, const sizing::TConditionJudge& c, const QString& model)
    {
        // The same conditions, including the motor type set by ModelFor, go to the tool as JSON.
        // --home points at the same copied folder, so both sides read the same settings.
        const QString file = testsupport::writeFile(dir.path(), "conditions.json",
                                                    QJsonDocument(sizing::ConditionsToJson(c)).toJson());
        QProcess p;
        p.start(testsupport::programDir() + "/korimo-size",
                {"--home", dir.path(), "actuator", "result", "--conditions", file, "--model", model, "--mode",
                 QString::number(mode)});
        // Waits up to two minutes. The result is judged only by the exit code and the parsed
        // output.
        p.waitForFinished(120000);
        CliRun r;
        r.exitCode = p.exitCode();
        r.out = p.readAllStandardOutput();
        r.json = QJsonDocument::fromJson(r.out).object();
        return r;
    }

    static QString fieldText(TFrmResult* page, const QString& name)
    {
        // Looks for a line edit first, then a combo box. A name found as neither records a failure
        // but returns an empty string, so the other rows are still compared.
        if (auto* e = page->findChild<QLineEdit*>(name)) return e->text();
        if (auto* b = page->findChild<QComboBox*>(name)) return b->currentText();
        ADD_FAILURE() << "no field " << name.toStdString();
        return {};
    }
    static QString unitText(TFrmResult* page, const QString& name)
    {
        // EXPECT rather than ASSERT, so a missing button records a failure and yields an empty
        // text instead of stopping the comparison.
        auto* b = page->findChild<TSpeedButtonEx*>(name);
        EXPECT_NE(b, nullptr) << name.toStdString();
        return b ? b->text() : QString();
    }

    // Every row, working value and time of the page against the command line's.
    void Compare(TFrmResult* page, const QJsonObject& cli)
    {
        const QJsonArray rows = cli["rows"].toArray();
        // Row n maps to the widgets SBUnitn, RetValuen, RetMaxn, RetRaten and RetMaxnMax. Rows 3,
        // 6 and 9 also have a lower limit in RetMaxnMin.
        ASSERT_EQ(rows.size(), 9);
        // Texts that are there on both sides, not two empty fields.
        ASSERT_FALSE(rows[0].toObject()["value"].toString().isEmpty());
        ASSERT_FALSE(rows[0].toObject()["unit"].toString().isEmpty());
        for (int n = 1; n <= 9; ++n) {
            SCOPED_TRACE(testing::Message() << "row " << n);
            const QJsonObject row = rows[n - 1].toObject();
            const QString num = QString::number(n);
            EXPECT_EQ(unitText(page, "SBUnit" + num), row["unit"].toString());
            EXPECT_EQ(fieldText(page, "RetValue" + num), row["value"].toString());
            EXPECT_EQ(fieldText(page, "RetMax" + num), row["allowed"].toString());
            EXPECT_EQ(fieldText(page, "RetRate" + num), row["rate"].toString());
            EXPECT_EQ(fieldText(page, "RetMax" + num + "Max"), row["upper"].toString());
            if (n == 3 || n == 6 || n == 9) {
                EXPECT_EQ(fieldText(page, "RetMax" + num + "Min"), row["lower"].toString());
            }
        }
        // Each working value links a JSON key to its field and unit button. PushingSpeed maps to
        // the Pressing_speed widgets.
        const struct {
            const char* key;
            const char* box;
            const char* unit;
        } working[] = {{"a1", "CBa1", "SBa1"},
                       {"a2", "CBa2", "SBa2"},
                       {"Stroke", "CBStroke", "SBStroke"},
                       {"V", "CBV", "SBV"},
                       {"StartPoint", "CBStartPoint", "SBStartPoint"},
                       {"PushingSpeed", "CBPressing_speed", "SBPressing_speed"}};
        for (const auto& w : working) {
            SCOPED_TRACE(w.key);
            const QJsonObject o = cli["working"].toObject()[w.key].toObject();
            EXPECT_EQ(fieldText(page, w.box), o["value"].toString());
            EXPECT_EQ(unitText(page, w.unit), o["unit"].toString());
        }
        // The times are read from "timesShown". Each key T maps to RetT and SBT.
        const QJsonObject times = cli["timesShown"].toObject();
        for (const char* t : {"T1", "T2", "T3", "T5", "T"}) {
            SCOPED_TRACE(t);
            const QJsonObject o = times[t].toObject();
            EXPECT_EQ(fieldText(page, QString("Ret") + t), o["value"].toString());
            EXPECT_EQ(unitText(page, QString("SB") + t), o["unit"].toString());
        }
    }

    // The condition block: the lines the command line names, in its order
    // and no others; their values and units where it gives them.
    void CompareConditions(TFrmResult* page, const QJsonArray& lines)
    {
        // Each command-line line name is paired with a line edit and, where there is one, a unit
        // button. A nullptr unit means only the value is compared.
        const struct {
            const char* line;
            const char* field;
            const char* unit;
        } fields[] = {{"Type", "RetType_in", nullptr},
                      {"Application", "RetApplication_in", nullptr},
                      {"Guide", "RetGuide_in", nullptr},
                      {"Drive", "RetDrive_In", nullptr},
                      {"Mounting", "RetMounting_in", nullptr},
                      {"Stroke", "RetStroke_in", "SBStroke_in"},
                      {"Temperature", "RetTemperature_in", "SBTemperature_in"},
                      {"PushingForce", "RetF_in", "SBF_in"},
                      {"JigMass", "Retm_jig", "SBm_jig"},
                      {"DutyRatio", "Retratio_in", "SBratio_in"},
                      {"L", "RetL_in", "SBL_in"},
                      {"WorkMass", "Retm_in", "SBm_in"},
                      {"Speed", "RetV_in", "SBV_in"},
                      {"Lx", "RetLx_in", "SBLx_in"},
                      {"Ly", "RetLy_in", "SBLy_in"},
                      {"Lz", "RetLz_in", "SBLz_in"},
                      {"Acceleration", "Reta1_in", "SBa1_in"},
                      {"Deceleration", "Reta2_in", "SBa2_in"},
                      {"Voltage", "RetVoltage_in", nullptr},
                      {"MotorType", "RetMotor_type_in", nullptr}};
        QStringList named;
        // Starting at -1 lets the first field pass at any y of 0 or more. Each later field must
        // lie strictly lower, so the command line's order must match the page's top-to-bottom
        // order.
        int previous = -1;
        for (const auto& l : lines) {
            const QJsonObject o = l.toObject();
            const QString name = o["line"].toString();
            named << name;
            SCOPED_TRACE(name.toStdString());
            const auto* f = std::find_if(std::begin(fields), std::end(fields),
                                         [&](const auto& x) { return name == x.line; });
            // An unknown line name ends CompareConditions here, because an ASSERT returns from the
            // enclosing function.
            ASSERT_NE(f, std::end(fields));
            auto* field = page->findChild<QLineEdit*>(f->field);
            ASSERT_NE(field, nullptr);
            EXPECT_TRUE(field->isVisible());
            const int y = field->mapTo(page, QPoint()).y();
            EXPECT_GT(y, previous);
            previous = y;
            if (o.contains("value")) {
                EXPECT_EQ(field->text(), o["value"].toString());
            }
            if (f->unit && o.contains("unit")) {
                EXPECT_EQ(unitText(page, f->unit), o["unit"].toString());
            }
        }
        // Every field the command line did not name must still exist on the page and be hidden.
        for (const auto& f : fields)
            if (!named.contains(f.line)) {
                auto* field = page->findChild<QLineEdit*>(f.field);
                ASSERT_NE(field, nullptr) << f.field;
                EXPECT_FALSE(field->isVisible()) << f.line;
            }
    }

    // Members are destroyed in reverse order, so the session closes before the temporary folder is
    // removed.
    QTemporaryDir dir;
    testsupport::ScreenSession session;
    // These references are bound to the session's members, so they see whatever session.Open
    // stores in them.
    std::unique_ptr<TApplication>& app = session.app;
    std::unique_ptr<testsupport::TestHost>& host = session.host;
    std::unique_ptr<TActuatorFlow>& flow = session.flow;
};

struct Case {
    const char* name;
    int mode;
    sizing::TConditionJudge conditions;
};

// Thirteen cases cover the QDR, QDS and QDT series, with positioning and pushing, guides, drives
// and mountings, in both wmActuatorSelect and wmActuatorCalculat.
const Case Cases[] = {
    {"rod positioning, selection", wmActuatorSelect, Transfer("QDR", 1, 100, 0, 3, 200)},
    {"rod positioning, check", wmActuatorCalculat, Transfer("QDR", 1, 100, 0, 3, 200)},
    {"rod positioning vertical, check", wmActuatorCalculat, Transfer("QDR", 1, 100, 1, 2, 200)},
    {"rod positioning, second guide, selection", wmActuatorSelect,
     WithGuide(Transfer("QDR", 1, 100, 0, 3, 200), 1, 10)},
    {"rod pushing, selection", wmActuatorSelect, Pushing("QDR", 1, 100, 0, 100, 0.5)},
    {"rod pushing, second guide, check", wmActuatorCalculat,
     WithGuide(Pushing("QDR", 1, 100, 0, 100, 0.5), 1, 10)},
    {"slider positioning, selection", wmActuatorSelect, Transfer("QDS", 2, 300, 0, 5, 500)},
    {"slider positioning vertical, check", wmActuatorCalculat, Transfer("QDS", 2, 300, 2, 2, 200)},
    {"slider second drive, wall, check", wmActuatorCalculat,
     WithDrive(Transfer("QDS", 2, 300, 1, 2, 200), 2)},
    {"slide table positioning, selection", wmActuatorSelect, Transfer("QDT", 3, 50, 0, 1, 100)},
    {"slide table positioning vertical, check", wmActuatorCalculat, Transfer("QDT", 3, 50, 2, 0.5, 100)},
    {"slide table pushing, selection", wmActuatorSelect, Pushing("QDT", 3, 50, 0, 50, 0.2)},
    {"slide table pushing vertical, check", wmActuatorCalculat, Pushing("QDT", 3, 50, 1, 50, 0.2)},
};

} // namespace

TEST_F(ResultRowsCliTest, ThePageAndTheCommandLineShowTheSameRowsInTheDefaultUnits)
{
    Start();
    ASSERT_NE(flow, nullptr);
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        sizing::TConditionJudge conditions = c.conditions;
        // The model is found before the page is opened, and the command line gets the same mode,
        // conditions and model.
        const QString model = ModelFor(conditions);
        ASSERT_FALSE(model.isEmpty()) << "no model for the conditions";
        TFrmResult* page = OpenPage(c.mode, conditions, model);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->HasModel());
        const CliRun cli = Cli(c.mode, conditions, model);
        ASSERT_EQ(cli.exitCode, 0) << cli.out.toStdString();
        Compare(page, cli.json);
        CompareConditions(page, cli.json["conditions"].toArray());
    }
}

TEST_F(ResultRowsCliTest, BothFollowTheInchPoundSchemeAndTheStartPointModulusOfSystemIni)
{
    // The keys are written into the copied folder before Start, so both the page and the tool read
    // them.
    testsupport::SetSystemKey(dir.path(), "DefaultSchemeID", "1");
    testsupport::SetSystemKey(dir.path(), "StartPointModulus", "0.5");
    Start();
    ASSERT_NE(flow, nullptr);
    // A subset: rod positioning check, rod pushing with the second guide, slider vertical check
    // and slide table pushing selection.
    for (const Case& c : {Cases[1], Cases[5], Cases[7], Cases[11]}) {
        SCOPED_TRACE(c.name);
        sizing::TConditionJudge conditions = c.conditions;
        const QString model = ModelFor(conditions);
        ASSERT_FALSE(model.isEmpty());
        TFrmResult* page = OpenPage(c.mode, conditions, model);
        ASSERT_NE(page, nullptr);
        const CliRun cli = Cli(c.mode, conditions, model);
        ASSERT_EQ(cli.exitCode, 0) << cli.out.toStdString();
        EXPECT_EQ(cli.json["scheme"].toInt(), 1);
        // Under scheme 1, the first row's unit must be inch/s², which shows the scheme was
        // actually applied.
        EXPECT_EQ(cli.json["rows"].toArray()[0].toObject()["unit"].toString(), QString::fromUtf8("inch/s²"));
        Compare(page, cli.json);
        CompareConditions(page, cli.json["conditions"].toArray());
    }
}
