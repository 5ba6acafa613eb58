// korimo-size actuator …, motion …, curve …: the actuator engine without a window.
#include "cli/Commands.h"

#include "cli/CommandOptions.h"
#include "cli/ReportOutput.h"

#include "sizing/actuator/ActuatorCatalogue.h"
#include "sizing/actuator/ConditionRules.h"
#include "sizing/actuator/ConditionsJson.h"
#include "sizing/actuator/Curves.h"
#include "sizing/actuator/EngineContext.h"
#include "sizing/actuator/Explain.h"
#include "sizing/actuator/ResultCodes.h"
#include "sizing/actuator/SelectionEngine.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/DM.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/core/SystemSettings.h"
#include "sizing/locale/UnitManage.h"
#include "sizing/locale/XMLLan.h"
#include "sizing/report/ActuatorReport.h"
#include "sizing/report/ReportTitle.h"
#include "sizing/result/MotionTimes.h"
#include "sizing/result/ResultLayout.h"
#include "sizing/result/ResultModel.h"
#include "sizing/result/ResultUnits.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLocale>
#include <QSet>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

namespace cli {

namespace {

// The engine's world for one run: database, shared result, curve reader; no
// diagnostic window (the CLI never shows one).
struct Engine {
    // Constructed on the program folder and connected in openEngine before any other member uses
    // it.
    std::unique_ptr<sizing::TDM> dm;
    // The shared table that the engine's queries fill; after a successful select, modelsOf reads
    // the suitable rows from it.
    sizing::DataTable queryResult;
    std::unique_ptr<sizing::TCurveReader> curves;
    // Created lazily on the first check, with the series parameters of ActuatorFamily loaded.
    std::unique_ptr<sizing::TUnitManage> units;
    // The copy of table Actuator a CSV batch and an explanation judge from.
    std::unique_ptr<sizing::TActuatorCatalogue> catalogue;
    QSet<QString> knownSeries; // type and series found in the catalogue, for a long CSV file
    // The context refers to dm, queryResult and curves, so it is valid only while this Engine
    // lives and after openEngine has set dm and curves.
    sizing::TEngineContext ctx()
    {
        return sizing::TEngineContext{*dm, queryResult, *curves, {}, {}, catalogue.get()};
    }

    // The conditions as the condition screen would take them: offered
    // choices, a series of the catalogue, every shown input within its limits
    // (sizing::CheckConditions, with the catalogue asked once per series).
    std::expected<void, QString> check(const sizing::TConditionJudge& c)
    {
        // Loading the unit tables only when conditions are first checked spares the curve command
        // and CSV header errors that cost.
        if (!units) {
            units = std::make_unique<sizing::TUnitManage>(*dm);
            units->LoadSeriesParameters(sizing::ActuatorFamily);
        }
        // The checks run in this order: choices, then the series in the catalogue, then limits.
        // The first failure is returned and the later checks do not run.
        if (auto r = sizing::CheckConditionChoices(c); !r) return r;
        // The key joins type and series; type 3 with series "AB" gives "3 AB". Only a series that
        // passed is cached, so a failing series is asked about again on every line.
        const QString series = QString::number(c.TypeID) + ' ' + c.Series;
        if (!knownSeries.contains(series)) {
            if (auto r = sizing::CheckSeriesInCatalogue(*dm, c); !r) return r;
            knownSeries.insert(series);
        }
        return sizing::CheckConditionLimits(*units, c);
    }
};

// A --db path is made absolute before use. A failed connection returns its error and no engine.
std::expected<std::unique_ptr<Engine>, QString> openEngine(const Options& o)
{
    auto e = std::make_unique<Engine>();
    e->dm = std::make_unique<sizing::TDM>(sizing::ProgramFolder());
    if (!o.db.isEmpty()) e->dm->setDatabasePath(QFileInfo(o.db).absoluteFilePath());
    if (auto r = e->dm->Connect(); !r) return std::unexpected(r.error());
    e->curves = std::make_unique<sizing::TCurveReader>(*e->dm);
    e->catalogue = std::make_unique<sizing::TActuatorCatalogue>(*e->dm);
    return e;
}

// Errors from parsing the JSON carry the file path in front, so the caller can show them as they
// are.
std::expected<sizing::TConditionJudge, QString> readConditions(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::unexpected("cannot read the conditions file " + path);
    auto c = sizing::ConditionsFromJsonText(f.readAll());
    if (!c) return std::unexpected(path + ": " + c.error());
    return c;
}

// Every motion error exits with 2. An unreachable start point reports its MessageKey. Other errors
// report Text, or Input when Text is empty.
int motionOutcome(const sizing::TMotionOutcome& r)
{
    if (!r) {
        if (r.error().kind == sizing::TMotionError::Kind::StartPointUnreachable)
            return Fail(r.error().MessageKey, 2);
        return Fail(r.error().Text.isEmpty() ? r.error().Input : r.error().Text, 2);
    }
    PrintJson(motionJson(*r));
    return 0;
}

// Any verdict other than OK or NG gives an empty string in the JSON.
const char* verdictText(sizing::TVerdict v)
{
    switch (v) {
    case sizing::TVerdict::OK: return "OK";
    case sizing::TVerdict::NG: return "NG";
    default: return "";
    }
}

// The rows of the last query, as the series screen lists them.
QJsonArray modelsOf(const sizing::DataTable& t)
{
    // Numeric columns keep the JSON type of their variant, while Model_No and Series are always
    // written as strings.
    QJsonArray models;
    for (int r = 0; r < t.rowCount(); ++r) {
        auto num = [&](const char* c) { return QJsonValue::fromVariant(t.value(r, c)); };
        models.append(QJsonObject{{"ID", num("ID")},
                                  {"Model_No", t.value(r, "Model_No").toString()},
                                  {"Series", t.value(r, "Series").toString()},
                                  {"Size_DB", num("Size_DB")},
                                  {"Feed_screw_lead", num("Feed_screw_lead")},
                                  {"Motor_type_ID", num("Motor_type_ID")},
                                  {"Stroke", num("Stroke")}});
    }
    return models;
}

// One application per line; a refused line gets its reason in its own output
// line and the run goes on. Only a file or header that cannot be read fails
// the run. Line numbers count every line of the file, blank ones too.
// The language file of a language name; a name that is none of the
// program's languages (a path, say) names no file.
QString languageFile(const QString& language)
{
    if (!sizing::LanguageNames.contains(language)) return {};
    return sizing::TBaseClass::LanguageFilePath(language);
}

// What the result page is shown with besides the numbers: the settings of
// the program folder, the program's language (unit names, range separator)
// and the unit tables with the default unit scheme.
struct ResultView {
    sizing::ResultSettings settings;
    sizing::TXMLLan lan;
    sizing::TUnitManage units;

    // Settings come from the system ini of the program folder. A DefaultLanguage that is not in
    // LanguageNames gives an empty language file path.
    explicit ResultView(sizing::TDM& dm)
        : settings(sizing::ReadResultSettings(sizing::SystemIniPath(sizing::ProgramFolder()))),
          lan(languageFile(settings.DefaultLanguage)), units(dm)
    {
        units.LoadSeriesParameters(sizing::ActuatorFamily);
    }
    // Without a usable language file the database's unit names are shown.
    const sizing::TXMLLan* language() const { return lan.isLoaded() ? &lan : nullptr; }
    // With a loaded language the MSGLianJie text is used when it exists. Otherwise, or without a
    // language, the default separator of TResultOptions is used.
    QString rangeSeparator() const
    {
        const QString fallback = sizing::TResultOptions{}.RangeSeparator;
        return lan.isLoaded() ? lan.TryMessageText("MSGLianJie").value_or(fallback) : fallback;
    }
    int scheme() const { return settings.DefaultSchemeID; }
};

// Declared ahead so selectCsv can call lineReport, which is defined after the report record.
struct ActuatorReport;
std::expected<ActuatorReport, QString> actuatorReport(Engine& e, const sizing::TConditionJudge& c,
                                                      const QString& model, int workMode,
                                                      const ResultView& view);
// The selection report of one sized CSV line, written into folder; the file.
std::expected<QString, QString> lineReport(Engine& e, const sizing::TConditionJudge& c, const QString& model,
                                           int lineNo, const QString& folder, const ResultView& view);

// Without a report folder the output has no pdf column and no ResultView is built. File and header
// problems exit with 2; a query or report failure ends the run through Fail's default code.
int selectCsv(Engine& e, const QString& path, const QString& pdfDir)
{
    std::unique_ptr<ResultView> view;
    if (!pdfDir.isEmpty()) {
        // An existing folder is used as it is; only a missing one is created.
        if (!QFileInfo(pdfDir).isDir() && !QDir().mkpath(pdfDir))
            return Fail("cannot make the folder " + pdfDir + " for the reports");
        view = std::make_unique<ResultView>(*e.dm);
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return Fail("cannot read the CSV file " + path, 2);
    QTextStream in(&f);
    int lineNo = 0;
    QString headerLine;
    // Leading blank lines are skipped but counted, so a header error names the header's real line
    // in the file.
    while (!in.atEnd() && headerLine.trimmed().isEmpty()) {
        headerLine = in.readLine();
        ++lineNo;
    }
    if (headerLine.trimmed().isEmpty()) return Fail(path + ": no header line", 2);
    const auto header = sizing::ConditionsCsvHeader(sizing::SplitCsvLine(headerLine));
    if (!header)
        return Fail(QStringLiteral("%1: line %2: %3").arg(path, QString::number(lineNo), header.error()), 2);
    QTextStream out(stdout);
    // With reports, every row, error rows included, has the extra pdf field, so all rows keep the
    // same column count.
    out << "code,models,first_model" << (view ? ",pdf" : "") << '\n';
    // Doubles inner quotes, as CSV requires: a"b becomes "a""b".
    auto quoted = [](QString s) { return '"' + s.replace('"', "\"\"") + '"'; };
    // One context serves the whole file, so a query failure of any line stays in QueryFailure and
    // is checked after each selection.
    sizing::TEngineContext ctx = e.ctx();
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNo;
        if (line.trimmed().isEmpty()) continue;
        auto c = sizing::ConditionsFromCsv(*header, sizing::SplitCsvLine(line));
        if (c) {
            // A line that parses but fails a check is reported the same way as a line that does
            // not parse.
            if (auto valid = e.check(*c); !valid) c = std::unexpected(valid.error());
        }
        if (!c) {
            out << "error,0," << quoted(QStringLiteral("line %1: %2").arg(lineNo).arg(c.error()))
                << (view ? "," : "") << '\n';
            continue;
        }
        // Judged on the copy of the catalogue held in memory: the answers of the
        // statements, without a statement per line.
        const sizing::TCatalogueSelection selection = sizing::SelectFromCatalogue(ctx, *c);
        const int code = selection.Code;
        // A statement that failed makes every answer of this database doubtful: the run ends.
        if (!ctx.QueryFailure.isEmpty()) {
            out.flush();
            return Fail(QStringLiteral("line %1: %2").arg(lineNo).arg(ctx.QueryFailure));
        }
        // The count and the first model are set only for code 0; any other code gives 0 and an
        // empty quoted field.
        const int count = code == 0 ? int(selection.ModelNos.size()) : 0;
        const QString first = count > 0 ? selection.ModelNos.first() : QString();
        out << code << ',' << count << ',' << quoted(first);
        if (view) {
            QString file;
            // A report is written only for a sized line (code 0). Other lines get an empty pdf
            // field.
            if (code == 0) {
                const auto written = lineReport(e, *c, first, lineNo, pdfDir, *view);
                if (!written) {
                    // Ends the partly written row before failing, so stdout holds only whole
                    // lines.
                    out << '\n';
                    out.flush();
                    return Fail(QStringLiteral("line %1: %2").arg(lineNo).arg(written.error()));
                }
                file = *written;
            }
            out << ',' << quoted(file);
        }
        out << '\n';
    }
    out.flush();
    // A read error also ends the loop through atEnd, so the stream status tells a complete file
    // from a cut-off one. The rows already printed stay.
    if (in.status() != QTextStream::Ok)
        return Fail(QStringLiteral("%1: reading stopped after line %2").arg(path, QString::number(lineNo)),
                    2);
    return 0;
}

// A value and its unit caption as a field of the result page shows them.
QJsonObject shownJson(const ResultView& view, sizing::TUnitBinding binding, double x)
{
    // When ShownText gives no text, both value and unit are JSON null rather than missing.
    const auto shown =
        sizing::ShownText(view.units, view.language(), view.scheme(), binding, x, QLocale::c());
    if (!shown) return QJsonObject{{"value", QJsonValue::Null}, {"unit", QJsonValue::Null}};
    return QJsonObject{{"value", shown->Value}, {"unit", shown->Unit}};
}

QJsonArray conditionLinesJson(const ResultView& view, const sizing::TConditionJudge& c)
{
    // The condition screen's display texts (type, application, guide, drive,
    // mounting) are translated choices this tool does not have: those lines
    // come without value.
    QJsonArray lines;
    // The texts argument is null, which leaves the translated choice lines without a value.
    for (const sizing::TShownLine& l :
         sizing::ShownConditionLines(view.units, view.language(), view.scheme(), c, nullptr, QLocale::c())) {
        QJsonObject o{{"line", sizing::ConditionLineName(l.Line)}};
        // Keys are added only when there is something to show: value when present, unit when not
        // empty.
        if (l.Value) o["value"] = *l.Value;
        if (!l.Unit.isEmpty()) o["unit"] = l.Unit;
        lines.append(o);
    }
    return lines;
}

// The settings and language are read again on each call. The C locale keeps decimal points the
// same on any system.
int result(Engine& e, const sizing::TConditionJudge& c, const QString& model, int workMode)
{
    const ResultView view(*e.dm);
    sizing::TResultOptions options;
    options.WorkMode = workMode;
    options.Locale = QLocale::c();
    options.StartPointModulus = view.settings.StartPointModulus;
    options.StartSelectModulus = view.settings.StartSelectModulus;
    options.RangeSeparator = view.rangeSeparator();
    sizing::TEngineContext ctx = e.ctx();
    sizing::TResultModel result(ctx, options);
    // An Open that fails is reported as a query failure when the context recorded one; otherwise
    // the model is simply not in the database.
    if (!result.Open(model)) {
        if (!ctx.QueryFailure.isEmpty()) return Fail(ctx.QueryFailure);
        return Fail("no model " + sizing::EchoText(model) + " in the database");
    }
    // The rows are judged in the units they are shown in, as on the page.
    result.SetRowUnits(sizing::SchemeRowUnits(view.units, view.scheme()));
    result.FillResultRows(c);
    // Filling the rows can itself fail on a query, and then no partial result is printed.
    if (!result.QueryFailure().isEmpty()) return Fail(result.QueryFailure());
    const sizing::TWorkingValues working = result.InitialWorkingValues(c);
    // Pushing times are computed when c.Use is 1, transfer times otherwise.
    const sizing::TMotionOutcome& motion = result.CalcMotionTimes(working, c.Use == 1);

    QJsonArray rows;
    for (const sizing::TResultRow& r : result.Rows()) {
        // A parameter the tables lack leaves the row in its default unit, without caption.
        const auto unit = sizing::BoundUnit(view.units, view.scheme(), sizing::RowBinding(r.Row));
        const sizing::TShownRow shown = sizing::ShownRow(
            r, unit.value_or(sizing::TBoundUnit{}), view.language(), options.RangeSeparator, options.Locale);
        rows.append(QJsonObject{{"row", r.Row},
                                {"applies", r.Applies},
                                {"place", r.Place},
                                {"unit", shown.Unit},
                                {"value", shown.Value},
                                {"lower", shown.Lower},
                                {"upper", shown.Upper},
                                {"allowed", shown.Allowed},
                                {"rate", shown.Rate},
                                {"verdict", verdictText(shown.Verdict)}});
    }
    // The overall verdict comes from the result model, not from the rows printed here.
    QJsonObject out{{"model", model}, {"rows", rows}, {"verdict", verdictText(result.Overall())}};
    out["scheme"] = view.scheme();

    using W = sizing::TWorkingField;
    out["working"] = QJsonObject{
        {"a1", shownJson(view, sizing::WorkingBinding(W::Acceleration), working.a1)},
        {"a2", shownJson(view, sizing::WorkingBinding(W::Deceleration), working.a2)},
        {"Stroke", shownJson(view, sizing::WorkingBinding(W::Stroke), working.Stroke)},
        {"V", shownJson(view, sizing::WorkingBinding(W::Speed), working.V)},
        {"StartPoint", shownJson(view, sizing::WorkingBinding(W::StartPoint), working.StartPoint)},
        {"PushingSpeed", shownJson(view, sizing::WorkingBinding(W::PushingSpeed), working.PushingSpeed)},
    };
    if (motion) {
        // Raw times are given as numbers, and timesShown gives the same times converted into the
        // page's units with captions.
        out["times"] = QJsonObject{
            {"T1", motion->T1}, {"T2", motion->T2}, {"T3", motion->T3}, {"T5", motion->T5}, {"T", motion->T}};
        using T = sizing::TTimeField;
        QJsonObject t5 = shownJson(view, sizing::TimeBinding(T::T5), motion->T5);
        // A transfer has no pushing time: its field stays empty.
        if (!motion->HasT5) t5["value"] = QString();
        out["timesShown"] = QJsonObject{{"T1", shownJson(view, sizing::TimeBinding(T::T1), motion->T1)},
                                        {"T2", shownJson(view, sizing::TimeBinding(T::T2), motion->T2)},
                                        {"T3", shownJson(view, sizing::TimeBinding(T::T3), motion->T3)},
                                        {"T5", t5},
                                        {"T", shownJson(view, sizing::TimeBinding(T::T), motion->T)}};
    }
    else {
        out["times"] = QJsonValue::Null;
        out["timesShown"] = QJsonValue::Null;
        // The message key is preferred; the error text is used only when the key is empty.
        out["timesError"] =
            motion.error().MessageKey.isEmpty() ? motion.error().Text : motion.error().MessageKey;
    }
    out["conditions"] = conditionLinesJson(view, c);
    // The controller key is added only when the result model names one.
    if (const auto controller = result.Controller()) out["controller"] = *controller;
    PrintJson(out);
    return 0;
}

// The report record of model for c as the print dialog gets it from the
// result page right after the page was shown, in the default scheme.
struct ActuatorReport {
    sizing::TPrintPara para;
    std::optional<sizing::TMotionResult> motion;
    QString version;
};

std::expected<ActuatorReport, QString> actuatorReport(Engine& e, const sizing::TConditionJudge& c,
                                                      const QString& model, int workMode,
                                                      const ResultView& view)
{
    // The model is built with the same steps as in result, so the report matches what the result
    // page would show for the same conditions and mode.
    sizing::TResultOptions options;
    options.WorkMode = workMode;
    options.StartPointModulus = view.settings.StartPointModulus;
    options.StartSelectModulus = view.settings.StartSelectModulus;
    options.RangeSeparator = view.rangeSeparator();
    sizing::TEngineContext ctx = e.ctx();
    sizing::TResultModel result(ctx, options);
    if (!result.Open(model)) {
        if (!ctx.QueryFailure.isEmpty()) return std::unexpected(ctx.QueryFailure);
        return std::unexpected("no model " + sizing::EchoText(model) + " in the database");
    }
    result.SetRowUnits(sizing::SchemeRowUnits(view.units, view.scheme()));
    result.FillResultRows(c);
    if (!result.QueryFailure().isEmpty()) return std::unexpected(result.QueryFailure());
    const sizing::TWorkingValues working = result.InitialWorkingValues(c);
    result.CalcMotionTimes(working, c.Use == 1);

    sizing::TActuatorReportSource source;
    source.Lan = view.language();
    source.Units = &view.units;
    source.SchemeId = view.scheme();
    // Title and condition texts exist only with a loaded language; without one these fields keep
    // their defaults.
    if (source.Lan) {
        source.Title = sizing::WorkTitleText(*source.Lan, workMode);
        source.Texts = sizing::ActuatorConditionTexts(*source.Lan, c);
    }
    source.WorkMode = workMode;
    source.Condition = c;
    // Points at the local result model, so ActuatorReportData must run before this function
    // returns, which it does.
    source.Model = &result;
    source.Device = sizing::ActuatorDeviceTexts(result.ModelRecord(), result.Controller().value_or(QString()),
                                                options.RangeSeparator, source.Lan);
    source.RangeSeparator = options.RangeSeparator;
    source.Working = working;
    source.PagePushing = c.Use == 1;
    ActuatorReport out;
    out.para = sizing::ActuatorReportData(source);
    // The motion is copied only when Motion() yields something and that holds a computed result; a
    // failed motion leaves the report without times.
    if (result.Motion() && *result.Motion()) out.motion = **result.Motion();
    out.version = view.settings.Version;
    return out;
}

std::expected<QString, QString> lineReport(Engine& e, const sizing::TConditionJudge& c, const QString& model,
                                           int lineNo, const QString& folder, const ResultView& view)
{
    // CSV lines are always reported in mode 0, the selection mode.
    auto r = actuatorReport(e, c, model, 0, view);
    if (!r) return std::unexpected(r.error());
    // A model number names the file only with the characters a file name may hold.
    QString name = model;
    for (QChar& ch : name)
        if (!ch.isLetterOrNumber() && ch != '-' && ch != '_') ch = '_';
    ReportRequest request;
    request.date = QDate::currentDate().toString("yyyy-MM-dd");
    request.pdf = QDir(folder).filePath(QStringLiteral("line%1-%2.pdf").arg(lineNo).arg(name));
    // Returns the path that writeReportFile gives, or its error.
    return writeReportFile(r->para, request, r->motion ? &*r->motion : nullptr, view.language(),
                           QStringLiteral("FrmResult"), r->version);
}

// A number of the explanation; JSON has no NaN or infinity.
QJsonValue finiteOrNull(double x)
{
    return std::isfinite(x) ? QJsonValue(x) : QJsonValue(QJsonValue::Null);
}

int explain(Engine& e, const sizing::TConditionJudge& c)
{
    // The explanation is built first and checked for a query failure afterwards, so a failed
    // statement prints no models at all.
    sizing::TEngineContext ctx = e.ctx();
    const sizing::TSeriesExplanation x = sizing::ExplainConditions(ctx, c);
    if (!ctx.QueryFailure.isEmpty()) return Fail(ctx.QueryFailure);
    QJsonArray models;
    for (const sizing::TModelExplanation& m : x.Models) {
        QJsonValue failure(QJsonValue::Null);
        if (m.FirstFailure) {
            const sizing::TCheckFailure& f = *m.FirstFailure;
            // limit_kind is "choice" when the failure is a choice, else "min" for a lower limit,
            // else "max".
            failure = QJsonObject{{"code", f.Code},
                                  {"check", f.Quantity},
                                  {"value", finiteOrNull(f.Value)},
                                  {"limit", finiteOrNull(f.Limit)},
                                  {"limit_kind", f.Choice       ? "choice"
                                                 : f.LowerLimit ? "min"
                                                                : "max"},
                                  {"load_factor", finiteOrNull(f.LoadFactor)}};
        }
        QJsonObject largest;
        QJsonArray capped;
        for (const sizing::TLargestValue& v : m.Largest) {
            // A parameter without a largest value gets null. One that stopped at an input limit is
            // also listed in max_at_input_limit.
            largest[v.Parameter] = v.Value ? QJsonValue(*v.Value) : QJsonValue(QJsonValue::Null);
            if (v.Capped) capped.append(v.Parameter);
        }
        models.append(QJsonObject{{"ID", m.ID},
                                  {"Model_No", m.ModelNo},
                                  {"passes", m.Passes},
                                  {"first_failure", failure},
                                  {"max", largest},
                                  {"max_at_input_limit", capped}});
    }
    PrintJson(QJsonObject{{"code", x.Code}, {"models", models}});
    return 0;
}

int report(Engine& e, const sizing::TConditionJudge& c, const QString& model, int workMode,
           const ReportRequest& request)
{
    // Builds the report record with the caller's mode, unlike a CSV line, and writes it through
    // writeReport as the request asks.
    const ResultView view(*e.dm);
    auto r = actuatorReport(e, c, model, workMode, view);
    if (!r) return Fail(r.error());
    return writeReport(r->para, request, r->motion ? &*r->motion : nullptr, view.language(),
                       QStringLiteral("FrmResult"), r->version);
}

} // namespace

int Actuator(const Options& o)
{
    // The first word picks the subcommand and the rest are named options.
    QStringList args = o.rest;
    if (args.isEmpty()) return Fail("actuator needs select, explain, check or result", 2);
    const QString sub = args.takeFirst();
    auto opts =
        namedOptions(args, QStringList{"conditions", "model", "mode", "csv", "pdf-dir"} + ReportOptionNames);
    if (!opts) return Fail(opts.error(), 2);
    // The database is opened before the subcommand is known, so an unknown subcommand still needs
    // a working database to be reported.
    auto engine = openEngine(o);
    if (!engine) return Fail(engine.error());
    Engine& e = **engine;
    sizing::TEngineContext ctx = e.ctx();

    if (sub == "select" && opts->contains("csv")) {
        const bool pdfs = opts->contains("pdf-dir");
        // --csv goes alone or with --pdf-dir only. For example, --csv a.csv --model X is two
        // options without --pdf-dir and is refused.
        if (opts->size() != (pdfs ? 2 : 1)) return Fail("--csv takes no other option but --pdf-dir", 2);
        return selectCsv(e, opts->value("csv"), opts->value("pdf-dir"));
    }
    if (opts->contains("pdf-dir")) return Fail("--pdf-dir goes with select --csv", 2);
    const bool reportAsked = std::any_of(ReportOptionNames.begin(), ReportOptionNames.end(),
                                         [&](const QString& n) { return opts->contains(n); });
    // Report options are refused for any subcommand other than report, even one that later turns
    // out unknown.
    if (reportAsked && sub != "report") return Fail("--pdf, --html and their options go with report", 2);
    if (!opts->contains("conditions")) return Fail("--conditions is missing", 2);
    auto c = readConditions(opts->value("conditions"));
    if (!c) return Fail(c.error(), 2);
    // Conditions must pass the same checks as on the condition screen before any subcommand uses
    // them.
    if (auto valid = e.check(*c); !valid) return Fail(opts->value("conditions") + ": " + valid.error(), 2);

    if (sub == "select") {
        if (opts->contains("model") || opts->contains("mode"))
            return Fail("select takes --conditions or --csv only", 2);
        QString filter;
        // SelectByConditions fills filter, and the filter is printed whatever the code.
        const int code = sizing::SelectByConditions(ctx, *c, filter);
        if (!ctx.QueryFailure.isEmpty()) return Fail(ctx.QueryFailure);
        QJsonArray models;
        // On success the engine leaves exactly the suitable rows in the query result.
        if (code == 0) models = modelsOf(e.queryResult);
        PrintJson(QJsonObject{{"code", code}, {"filter", filter}, {"models", models}});
        return 0;
    }
    if (sub == "explain") {
        // Exactly one option, which the check above shows is --conditions.
        if (opts->size() != 1) return Fail("explain takes --conditions only", 2);
        return explain(e, *c);
    }
    if (!opts->contains("model")) return Fail("--model is missing", 2);
    const QString model = opts->value("model");
    // The subcommand is checked before the model lookup, so an unknown one does not cost a
    // catalogue query.
    if (sub != "check" && sub != "result" && sub != "report")
        return Fail("unknown actuator command: " + sizing::EchoText(sub), 2);
    // A model of another type would be judged by the wrong rules (and pass).
    if (auto m = sizing::CheckModelInCatalogue(*e.dm, *c, model); !m) return Fail("--" + m.error(), 2);
    if (sub == "check") {
        const int code = sizing::CheckModel(ctx, *c, model);
        if (!ctx.QueryFailure.isEmpty()) return Fail(ctx.QueryFailure);
        PrintJson(QJsonObject{{"code", code}});
        return 0;
    }
    if (sub == "result" || sub == "report") {
        // The mode defaults to "0". Only the exact texts "0" and "3" pass, so "00" is refused.
        const QString mode = opts->value("mode", "0");
        if (mode != "0" && mode != "3") return Fail("--mode must be 0 (selection) or 3 (check)", 2);
        if (sub == "result") return result(e, *c, model, mode.toInt());
        auto request = reportRequest(*opts);
        if (!request) return Fail(request.error(), 2);
        return report(e, *c, model, mode.toInt(), *request);
    }
    return Fail("unknown actuator command: " + sizing::EchoText(sub), 2);
}

int Motion(const Options& o)
{
    QStringList args = o.rest;
    if (args.isEmpty()) return Fail("motion needs transfer or pushing", 2);
    const QString sub = args.takeFirst();
    if (sub == "transfer") {
        auto opts = namedOptions(args, {"V", "S", "a1", "a2", "rest"});
        if (!opts) return Fail(opts.error(), 2);
        auto V = number(*opts, "V"), S = number(*opts, "S"), a1 = number(*opts, "a1"),
             a2 = number(*opts, "a2"), rest = number(*opts, "rest", false, 0);
        // The first option that is missing or not a number is reported, and the later ones are not
        // checked.
        for (const auto* v : {&V, &S, &a1, &a2, &rest})
            if (!*v) return Fail(v->error(), 2);
        return motionOutcome(sizing::CalcTransferTime(*V, *S, *a2, *a1, *rest));
    }
    if (sub == "pushing") {
        auto opts = namedOptions(args, {"Vp", "P", "S", "V", "a1", "a2"});
        if (!opts) return Fail(opts.error(), 2);
        auto Vp = number(*opts, "Vp"), P = number(*opts, "P"), S = number(*opts, "S"), V = number(*opts, "V"),
             a1 = number(*opts, "a1"), a2 = number(*opts, "a2");
        for (const auto* v : {&Vp, &P, &S, &V, &a1, &a2})
            if (!*v) return Fail(v->error(), 2);
        return motionOutcome(sizing::CalcPushingTime(*Vp, *P, *S, *V, *a2, *a1));
    }
    return Fail("unknown motion command: " + sizing::EchoText(sub), 2);
}

// All options are checked before the database is opened, so bad input fails with 2 without
// touching it.
int Curve(const Options& o)
{
    auto opts = namedOptions(o.rest, {"series", "picture", "curve", "x", "page"});
    if (!opts) return Fail(opts.error(), 2);
    if (!opts->contains("series")) return Fail("--series is missing", 2);
    auto picture = number(*opts, "picture"), curve = number(*opts, "curve"), x = number(*opts, "x"),
         page = number(*opts, "page", false, 1);
    for (const auto* v : {&picture, &curve, &x, &page})
        if (!*v) return Fail(v->error(), 2);
    // The value must be whole and at most 1e9 in size, so the qint32 conversion below cannot
    // overflow. For example, 2.5 is refused.
    if (*picture != std::floor(*picture) || std::abs(*picture) > 1e9)
        return Fail("--picture must be a whole number", 2);
    if (*page != std::floor(*page) || std::abs(*page) > 1e9) return Fail("--page must be a whole number", 2);
    auto engine = openEngine(o);
    if (!engine) return Fail(engine.error());
    sizing::TCurveRequest req;
    req.SeriesName = opts->value("series");
    req.PageNumber = qint32(*page);
    req.PictureNumber = qint32(*picture);
    req.CurveNumber = *curve;
    req.X = *x;
    const sizing::TCurveResult r = (*engine)->curves->EvaluateCurve(req);
    // A query error fails the command. An evaluation that merely fails still exits 0, with Y null
    // and Failed true.
    if ((*engine)->curves->HasQueryError()) return Fail((*engine)->curves->QueryError());
    PrintJson(
        QJsonObject{{"Y", r.Failed ? QJsonValue(QJsonValue::Null) : QJsonValue(r.Y)}, {"Failed", r.Failed}});
    return 0;
}

} // namespace cli
