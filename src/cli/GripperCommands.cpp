// korimo-size gripper …: the gripper engine without a window.
#include "cli/Commands.h"

#include "cli/ReportOutput.h"

#include "sizing/actuator/ConditionsJson.h"
#include "sizing/core/DM.h"
#include "sizing/core/DataTable.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/core/SystemSettings.h"
#include "sizing/gripper/GripperConditions.h"
#include "sizing/gripper/GripperEngine.h"
#include "sizing/gripper/GripperMotion.h"
#include "sizing/locale/UnitManage.h"
#include "sizing/locale/XMLLan.h"
#include "sizing/report/GripperReport.h"
#include "sizing/report/ReportTitle.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <memory>

namespace cli {

namespace {

// The engine's world for one run: database, shared result, filters, units.
struct GripperRun {
    // Owns the connection that units and ctx are built on.
    std::unique_ptr<sizing::TDM> dm;
    // The shared result table: ctx's queries fill it, and the commands read the model row straight
    // from it.
    sizing::DataTable queryResult;
    std::unique_ptr<sizing::TUnitManage> units;
    std::unique_ptr<sizing::TGripperContext> ctx;
};

// The run lives on the heap and is handed out as a pointer, so dm and queryResult keep their
// addresses once ctx has been made from them.
std::expected<std::unique_ptr<GripperRun>, QString> openRun(const Options& o)
{
    auto run = std::make_unique<GripperRun>();
    run->dm = std::make_unique<sizing::TDM>(sizing::ProgramFolder());
    if (!o.db.isEmpty()) run->dm->setDatabasePath(QFileInfo(o.db).absoluteFilePath());
    if (auto r = run->dm->Connect(); !r) return std::unexpected(r.error());
    // Units need a connected database, so they are created only after Connect succeeds, and they
    // load the gripper family's series parameters.
    run->units = std::make_unique<sizing::TUnitManage>(*run->dm);
    run->units->LoadSeriesParameters(sizing::GripperFamily);
    run->ctx = std::make_unique<sizing::TGripperContext>(*run->dm, run->queryResult);
    return run;
}

// --name value pairs after the sub-command; every option must be known and given once.
std::expected<QHash<QString, QString>, QString> namedOptions(const QStringList& args,
                                                             const QStringList& known)
{
    QHash<QString, QString> out;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Only --name words listed in known are accepted; anything else ends parsing with the word
        // echoed back.
        if (!a.startsWith("--") || !known.contains(a.mid(2)))
            return std::unexpected("unknown argument: " + sizing::EchoText(a));
        if (i + 1 >= args.size()) return std::unexpected(a + " needs a value");
        if (out.contains(a.mid(2))) return std::unexpected(a + " is given twice");
        // The value word is consumed with ++i, so an option's value is never checked as an option
        // name itself.
        out.insert(a.mid(2), args[++i]);
    }
    return out;
}

// The conditions file, checked as the gripper screen of the mode takes its inputs.
std::expected<sizing::TGurippaCondition, QString> readConditions(GripperRun& run, const QString& path,
                                                                 sizing::TGripperMode mode)
{
    // Every failure is returned as text: an unreadable file, then a JSON parse error, then a check
    // against the database in the given mode; the last two are prefixed with the path.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::unexpected("cannot read the conditions file " + path);
    auto c = sizing::GripperConditionsFromJsonText(f.readAll());
    if (!c) return std::unexpected(path + ": " + c.error());
    if (auto valid = sizing::CheckGripperConditions(*run.dm, *run.units, *c, mode); !valid)
        return std::unexpected(path + ": " + valid.error());
    return c;
}

// Output {"code", "external", "model"}. external stays 0 unless selection returned Ok and the
// series has an external-load page, and model stays empty unless both checks passed. The exit code
// is 0 even when no model fits, because the verdict is in the JSON.
int select(GripperRun& run, const QHash<QString, QString>& opts)
{
    if (opts.contains("model")) return Fail("gripper select takes --conditions only", 2);
    auto c = readConditions(run, opts.value("conditions"), sizing::TGripperMode::Selection);
    if (!c) return Fail(c.error(), 2);
    sizing::TGripperContext& ctx = *run.ctx;
    // After each engine call, ctx.Failed() separates an engine failure (exit 1) from a negative
    // result.
    const int code = sizing::SelectGrippers(ctx, *c);
    if (ctx.Failed()) return Fail(ctx.FailureText());
    int external = 0;
    // The three-finger series has no external-load page.
    if (code == sizing::GripCode::Ok && c->Series != QLatin1String("QDPB")) {
        external = sizing::CheckExternalLoads(ctx, *c);
        if (ctx.Failed()) return Fail(ctx.FailureText());
    }
    QString model;
    if (code == sizing::GripCode::Ok && external == 0) {
        model = sizing::PickGripperModel(ctx);
        if (ctx.Failed()) return Fail(ctx.FailureText());
    }
    PrintJson(QJsonObject{{"code", code}, {"external", external}, {"model", model}});
    return 0;
}

// Gives JSON null instead of a number when the value is not meant to be shown.
QJsonValue numberOrNull(double x, bool shown)
{
    return shown ? QJsonValue(x) : QJsonValue(QJsonValue::Null);
}

// Any verdict other than OK or NG is written as an empty string.
const char* verdictText(sizing::TGripVerdict v)
{
    switch (v) {
    case sizing::TGripVerdict::OK: return "OK";
    case sizing::TGripVerdict::NG: return "NG";
    default: return "";
    }
}

// Evaluates one named model. A model named in the conditions must agree with --model, the model
// must exist, and it must belong to the conditions' series; each mismatch is exit code 2.
int evaluate(GripperRun& run, const QHash<QString, QString>& opts)
{
    if (!opts.contains("model")) return Fail("--model is missing", 2);
    const QString model = opts.value("model");
    auto c = readConditions(run, opts.value("conditions"), sizing::TGripperMode::Check);
    if (!c) return Fail(c.error(), 2);
    if (!c->Model.isEmpty() && c->Model != model)
        return Fail("Model: the conditions name the model \"" + sizing::EchoText(c->Model) +
                        "\", --model \"" + sizing::EchoText(model) + "\"",
                    2);
    // From here on the conditions carry the command-line model, whether they named one or not.
    c->Model = model;

    sizing::TGripperContext& ctx = *run.ctx;
    // The failure state is cleared so that a failure left over from earlier does not make this
    // query look failed.
    ctx.ClearFailure();
    if (!ctx.ExecuteQuery(sizing::GripperModelSql(model))) return Fail(ctx.QueryFailure);
    // row is the table the query just filled, so it shows the model's row only until another query
    // refills it.
    sizing::DataTable& row = run.queryResult;
    if (row.eof()) return Fail("--model: no model \"" + sizing::EchoText(model) + "\" in table Gurippa", 2);
    // The check-mode screen lists only the models of the chosen series.
    const QString series = row.asString("SERIES_ID");
    if (series != c->Series)
        return Fail("--model: \"" + sizing::EchoText(model) + "\" is a model of series " + series +
                        "; the conditions are for series " + c->Series,
                    2);
    // The screen does not go on with a stroke beyond the model's (message MSGOUTSTR).
    if (c->Stroke > row.asFloat("STR_ALL"))
        return Fail(QStringLiteral("Stroke: %1 exceeds the stroke %2 of model %3")
                        .arg(c->Stroke)
                        .arg(row.asFloat("STR_ALL"))
                        .arg(sizing::EchoText(model)),
                    2);

    if (auto traced = sizing::TraceGripJudgement(ctx, *c); !traced) return Fail(traced.error());
    const auto e = sizing::EvaluateGripperModel(ctx, *c);
    if (!e) return Fail(e.error());

    // Each evaluation row is labelled by its position, so the first row is "force", the second
    // "span" and so on up to "roll".
    static const char* const names[] = {"force", "span", "vertical", "pitch", "yaw", "roll"};
    QJsonArray rows;
    for (std::size_t i = 0; i < e->Rows.size(); ++i) {
        const sizing::TGripLoadRow& r = e->Rows[i];
        rows.append(QJsonObject{{"row", names[i]},
                                {"value", numberOrNull(r.Value, !r.Empty)},
                                {"allowed", numberOrNull(r.Allowed, !r.Empty && r.Allowed != -1)},
                                {"rate", numberOrNull(r.Rate, !r.Empty && r.Rate != -1)},
                                {"verdict", verdictText(r.Verdict)}});
    }
    // "trace" carries the lines that TraceGripJudgement collected in ctx.GripperTrace.
    QJsonObject out{{"model", model},
                    {"rows", rows},
                    {"forceAtPoint", e->ForceAtPointPassed},
                    {"minimumForce", e->MinimumForcePassed ? QJsonValue(*e->MinimumForcePassed)
                                                           : QJsonValue(QJsonValue::Null)},
                    {"trace", QJsonArray::fromStringList(ctx.GripperTrace)}};
    PrintJson(out);
    return 0;
}

// The report of model for the conditions as the print dialog gets it from the
// result page right after the page was shown, in the default scheme: the
// load groups with a value count as given, the motion section as it starts.
int report(GripperRun& run, const QHash<QString, QString>& opts)
{
    if (!opts.contains("model")) return Fail("--model is missing", 2);
    const QString mode = opts.value("mode", "0");
    if (mode != "0" && mode != "3") return Fail("--mode must be 0 (selection) or 3 (check)", 2);
    const bool check = mode == "3";
    auto request = reportRequest(opts);
    if (!request) return Fail(request.error(), 2);
    const QString model = opts.value("model");
    auto c = readConditions(run, opts.value("conditions"),
                            check ? sizing::TGripperMode::Check : sizing::TGripperMode::Selection);
    if (!c) return Fail(c.error(), 2);
    c->Model = model;

    sizing::TGripperContext& ctx = *run.ctx;
    ctx.ClearFailure();
    if (!ctx.ExecuteQuery(sizing::GripperModelSql(model))) return Fail(ctx.QueryFailure);
    sizing::DataTable& row = run.queryResult;
    if (row.eof()) return Fail("--model: no model \"" + sizing::EchoText(model) + "\" in table Gurippa", 2);
    if (row.asString("SERIES_ID") != c->Series)
        return Fail("--model: \"" + sizing::EchoText(model) + "\" is no model of series " + c->Series, 2);
    // The model texts and motion limits are copied out of row before the judgement runs, since
    // later queries may refill the same table.
    const sizing::TGripperModelTexts texts = sizing::TGripperModelTexts::FromRow(row);
    const sizing::TGripperMotionRow motionRow{row.asFloat("SP_MAX"), row.asFloat("STR_ALL"),
                                              row.asFloat("OA_SP_MIN"), row.asFloat("OA_SP_MAX")};
    if (auto traced = sizing::TraceGripJudgement(ctx, *c); !traced) return Fail(traced.error());
    const auto e = sizing::EvaluateGripperModel(ctx, *c);
    if (!e) return Fail(e.error());

    const sizing::ResultSettings settings =
        sizing::ReadResultSettings(sizing::SystemIniPath(sizing::ProgramFolder()));
    // If the default language file does not load, the report is built with no language and with no
    // work title.
    const sizing::TXMLLan lan(defaultLanguageFile());
    const sizing::TXMLLan* language = lan.isLoaded() ? &lan : nullptr;
    // The selection and check modes map to work modes 2 and 5.
    const int workMode = check ? 5 : 2;
    sizing::TGripperReportSource source;
    source.Lan = language;
    source.Units = run.units.get();
    source.SchemeId = settings.DefaultSchemeID;
    if (language) source.Title = sizing::WorkTitleText(*language, workMode);
    source.Check = check;
    source.Condition = *c;
    // The four flags mark vertical, pitch, yaw and roll loads as given when any of their inputs is
    // nonzero; for example MP_F = 0 with MP_L = 3 marks pitch as given.
    source.LoadsChecked = {c->Fv != 0, c->MP_F != 0 || c->MP_L != 0, c->MY_F != 0 || c->MY_H != 0,
                           c->MR_F != 0 || c->MR_L != 0};
    source.Model = texts;
    source.Evaluation = *e;
    const sizing::TGripperMotionStart start =
        sizing::DefaultGripperMotion(*run.units, source.SchemeId, motionRow);
    source.Motion = start.Input;
    source.MotionTexts = start.Texts;
    // Positioning is computed from the default motion input for the scheme and the model's speed
    // and stroke limits.
    const sizing::TMotionOutcome motion =
        sizing::CalcGripperPositioning(start.Input.V, start.Input.a, start.Input.d, start.Input.S);
    // When the motion calculation fails, MotionResult keeps its default and writeReport receives a
    // null motion.
    if (motion) source.MotionResult = *motion;
    return writeReport(sizing::GripperReportData(source), *request, motion ? &*motion : nullptr, language,
                       QStringLiteral("FrmGurippaSelect"), settings.Version);
}

} // namespace

int Gripper(const Options& o)
{
    // The option list depends on the sub-command: report also takes --mode and the report options,
    // while select and evaluate take only --conditions and --model.
    QStringList args = o.rest;
    if (args.isEmpty()) return Fail("gripper needs select, evaluate or report", 2);
    const QString sub = args.takeFirst();
    if (sub != "select" && sub != "evaluate" && sub != "report")
        return Fail("unknown gripper command: " + sizing::EchoText(sub), 2);
    auto opts = sub == "report"
                    ? namedOptions(args, QStringList{"conditions", "model", "mode"} + ReportOptionNames)
                    : namedOptions(args, {"conditions", "model"});
    if (!opts) return Fail(opts.error(), 2);
    // All three sub-commands need a conditions file.
    if (!opts->contains("conditions")) return Fail("--conditions is missing", 2);
    // The run is opened only after the arguments have passed, so a bad command line is refused
    // without connecting to the database.
    auto run = openRun(o);
    if (!run) return Fail(run.error());
    if (sub == "report") return report(**run, *opts);
    return sub == "select" ? select(**run, *opts) : evaluate(**run, *opts);
}

} // namespace cli
