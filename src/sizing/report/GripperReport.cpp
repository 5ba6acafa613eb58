/*
 * Turns what the gripper selection page holds into the print record TPrintPara, and gives the
 * start values of the gripper motion fields. GripperReportData fills the titles and device texts,
 * then the inputs, motion and times, the GripperSpecLines specifications and the load table. All
 * captions come from the FrmGurippaSelect screen. TShown formats each number in the unit its
 * button shows, bound with GripperFamily. TGripperModelTexts::FromRow reads a model record into
 * the texts and allowed values that the report and load table print. Check mode adds the model
 * input line, the judgement column and the overall verdict.
 */
#include "sizing/report/GripperReport.h"

#include "sizing/core/DataTable.h"
#include "sizing/core/NumberText.h"
#include "sizing/gripper/GripperConditions.h"
#include "sizing/locale/UnitManage.h"
#include "sizing/locale/UnitText.h"
#include "sizing/locale/XMLLan.h"
#include "sizing/result/ResultUnits.h"

#include <vector>

namespace sizing {

// Each line gives the column FromRow reads, the first and optional second label control, the unit
// printed when the language has no unit caption, and an English name. Position i pairs with
// Specs[i].
const std::array<TGripperSpecLine, 13> GripperSpecLines = {{
    {"STR_ALL", "RetSTR_ALL", "LblSTR_ALL", nullptr, "mm", "Stroke"},
    {"Hand_Show", "RetHAND_SHOW", "LblHAND_SHOW", nullptr, "N", "Gripping force"},
    {"OC_SP_RANGE", "RetOC_SP", "LblOC_SP", nullptr, "mm/s", "Opening and closing speed"},
    {"OA_SP_RANGE", "RetOA_SP", "LblOA_SP", nullptr, "mm/s", "Pushing speed"},
    {"GB_S", "RetGB_S", "LblGB_S", nullptr, "mm", "Repeatability"},
    {"GB_NS", "RetGB_NS", "LblGB_NS1", "LblGB_NS2", "mm", "Backlash"},
    {"SHOCK", "RetSHOCK", "LblSHOCK1", "LblSHOCK2", "m/sec2", "Shock resistance"},
    {"OND_H", "RetOND_H", "LblOND_H", nullptr, "degC", "Operating temperature"},
    {"STD_H", "RetSTD_H", "LblSTD_H", nullptr, "%", "Operating humidity"},
    {"WEIGHT_H", "RetWEIGHT_H", "LblWEIGHT_H", nullptr, "g", "Body mass"},
    {"POWER", "RetPOWER", "LblPOWER", nullptr, "W", "Rated power"},
    {"POWER_MIN", "RetPOWER_MIN", "LblPOWER_MIN1", "LblPOWER_MIN2", "W", "Standby power"},
    {"POWER_MAX", "RetPOWER_MAX", "LblPOWER_MAX1", "LblPOWER_MAX2", "W", "Maximum power"},
}};

TGripperModelTexts TGripperModelTexts::FromRow(const DataTable& row)
{
    TGripperModelTexts t;
    t.ModelNo = row.asString("Model_No").trimmed();
    t.Controller = row.asString("Con").trimmed();
    t.Software = row.asString("Set_Soft").trimmed();
    t.TeachingBox = row.asString("Teach_Box").trimmed();
    for (std::size_t i = 0; i < GripperSpecLines.size(); ++i) {
        const char* column = GripperSpecLines[i].Column;
        // The stroke, at position 0, is printed as a number with no decimals, so 12.6 becomes
        // "13". Every other spec is the column's text, trimmed.
        t.Specs[i] = i == 0 ? QString::number(row.asFloat(column), 'f', 0)
                            : row.asString(QString::fromLatin1(column)).trimmed();
    }
    t.FV_ALL = row.asFloat("FV_ALL");
    // The allowed moments stay text and are printed as they stand in the load table, indexed there
    // from GripRowPitch.
    const char* const moments[3] = {"MP_ALL", "MY_ALL", "MR_ALL"};
    for (int i = 0; i < 3; ++i)
        t.MomentAllowed[std::size_t(i)] = row.asString(moments[i]).trimmed();
    return t;
}

namespace {

const QString Screen = QStringLiteral("FrmGurippaSelect");
const QString Dash = QStringLiteral("-");

// The texts of a unit button and the field it writes.
class TShown {
  public:
    explicit TShown(const TGripperReportSource& s) : m_s(s) {}

    // With a null language, every caption and message is empty.
    QString Caption(const char* control) const
    {
        if (!m_s.Lan) return {};
        return m_s.Lan->FormText(Screen, QString::fromLatin1(control) + QStringLiteral(".Caption"));
    }
    QString Message(const char* key) const { return m_s.Lan ? m_s.Lan->MessageText(key) : QString(); }

    // Passes the button's index from UnitIndex, or nullopt when the page did not list it. With no
    // unit manager there is no unit at all.
    std::optional<TBoundUnit> Unit(const char* button, TUnitBinding binding) const
    {
        if (!m_s.Units) return std::nullopt;
        const auto chosen = m_s.UnitIndex.constFind(QString::fromLatin1(button));
        const std::optional<int> index =
            chosen == m_s.UnitIndex.constEnd() ? std::nullopt : std::optional<int>(*chosen);
        return BoundUnit(*m_s.Units, m_s.SchemeId, binding, index, GripperFamily);
    }
    // Unit caption and value text are both empty when no unit can be bound, so such a line prints
    // nothing after its name.
    QString UnitText(const char* button, TUnitBinding binding) const
    {
        const auto u = Unit(button, binding);
        return u ? UnitCaption(*u->Shown(), m_s.Lan) : QString();
    }
    QString ValueText(const char* button, TUnitBinding binding, double x) const
    {
        const auto u = Unit(button, binding);
        return u ? ShownValueText(*u, x, m_s.Locale) : QString();
    }

  private:
    const TGripperReportSource& m_s;
};

// Item and ParaId form the unit binding of the line's button; the stroke line, for example, binds
// {908, 1140}.
struct TInputLine {
    const char* Label;
    const char* Button; // null: no unit (friction)
    int Item;
    int ParaId;
};

// Independent of the locale: QString::number always writes a dot, whatever s.Locale says.
// percent(12.34) gives "12.3%".
QString fixed(double x, int decimals)
{
    return QString::number(x, 'f', decimals);
}

QString percent(double x)
{
    return fixed(x, 1) + QStringLiteral("%");
}

// Three-finger means the QDPB series. That series has no overhang line and no load groups.
void fillInputs(const TGripperReportSource& s, const TShown& shown, TPrintPara& para)
{
    const TGurippaCondition& c = s.Condition;
    const bool threeFinger = c.Series == QLatin1String("QDPB");
    const auto line = [&](const TInputLine& l, double x) {
        // Each unit line is the value text and the unit caption joined with nothing between them.
        return TInPutNameValue{shown.Caption(l.Label),
                               {},
                               shown.ValueText(l.Button, {l.Item, l.ParaId}, x) +
                                   shown.UnitText(l.Button, {l.Item, l.ParaId}),
                               {}};
    };
    QVector<TInPutNameValue> inputs;
    if (s.Check) inputs.push_back({shown.Caption("LblModel_in"), {}, c.Model.trimmed(), {}});
    inputs.push_back(line({"LblSTR_in", "SBSTR_in", 908, 1140}, c.Stroke));
    // With friction on, the mass line and the friction coefficient take the place of the grasp
    // line. The coefficient has no unit and is written as a locale number.
    if (c.UseFriction) {
        inputs.push_back(line({"LblWEIGHT_in", "SBWEIGHT_in", 909, 1150}, c.Mass));
        inputs.push_back({shown.Caption("LblFRI_PRAR_in"), {}, GeneralNumber(c.Friction, s.Locale), {}});
    }
    else {
        inputs.push_back(line({"LblHAND_in", "SBHAND_in", 910, 1160}, c.Grasp));
    }
    inputs.push_back(line({"LblHAND_LEN_in", "SBHAND_LEN_in", 911, 1170}, c.GraspPoint));
    if (!threeFinger) inputs.push_back(line({"LblHAND_STR_in", "SBHAND_STR_in", 912, 1180}, c.Overhang));
    const struct {
        const char* title;
        std::vector<std::pair<TInputLine, double>> lines;
    } groups[4] = {
        {"LblVertical_Load_in", {{{"LblFV_in", "SBFV_in", 913, 1190}, c.Fv}}},
        {"LblMoment_Pitch_in",
         {{{"LblMP_F_in", "SBMP_F_in", 914, 1200}, c.MP_F},
          {{"LblMP_L_in", "SBMP_L_in", 915, 1210}, c.MP_L}}},
        {"LblMoment_Yaw_in",
         {{{"LblMY_F_in", "SBMY_F_in", 916, 1220}, c.MY_F},
          {{"LblMY_H_in", "SBMY_H_in", 917, 1230}, c.MY_H}}},
        {"LblMoment_Role_in",
         {{{"LblMR_F_in", "SBMR_F_in", 918, 1240}, c.MR_F},
          {{"LblMR_L_in", "SBMR_L_in", 919, 1250}, c.MR_L}}},
    };
    // Each checked load adds a title row that has only a name, followed by its one or two lines.
    for (std::size_t g = 0; g < 4; ++g) {
        if (threeFinger || !s.LoadsChecked[g]) continue;
        inputs.push_back({shown.Caption(groups[g].title), {}, {}, {}});
        for (const auto& [l, x] : groups[g].lines)
            inputs.push_back(line(l, x));
    }
    // The list is padded with empty rows to a fixed length. The longest list (friction, overhang
    // and all four loads) has 16 rows, or 17 with check mode's model line, so the resize to 17 or
    // 18 always adds at least one row.
    inputs.resize(s.Check ? 18 : 17);
    para.Inputs = inputs;
}

void fillMotion(const TGripperReportSource& s, const TShown& shown, TPrintPara& para)
{
    // Positioning shows four motion rows; pushing shows six, adding the OASP and OABegin rows.
    const bool pushing = s.Motion.Mode == TGripperMotionMode::Pushing;
    const struct {
        const char* label;
        const char* label2;
        const char* box;
        const char* button;
        int tag;
        double x;
    } inputs[6] = {
        {"LblSP", nullptr, "CBSP", "SBSP", 14, s.Motion.V},
        {"LblACC", nullptr, "CBACC", "SBACC", 15, s.Motion.a},
        {"LblDEC", nullptr, "CBDEC", "SBDEC", 16, s.Motion.d},
        {"LblSTR_CAL", nullptr, "CBSTR_CAL", "SBSTR_CAL", 17, s.Motion.S},
        {"LblOASP", nullptr, "CBOASP", "SBOASP", 18, s.Motion.Vp},
        {"LblOABegin1", "LblOABegin2", "CBOABegin", "SBOABegin", 19, s.Motion.Sp},
    };
    for (int i = 0; i < (pushing ? 6 : 4); ++i) {
        const auto& in = inputs[i];
        // Each field binds {tag, tag*10}, so speed binds {14, 140}. DefaultGripperMotion binds its
        // fields the same way.
        const TUnitBinding binding{in.tag, in.tag * 10};
        const auto typed = s.MotionTexts.constFind(QString::fromLatin1(in.box));
        TInPutNameValue r;
        r.Name = shown.Caption(in.label);
        if (in.label2) r.Name2 = shown.Caption(in.label2);
        // Text the engineer typed, trimmed, wins over the formatted value; the unit always comes
        // from the button.
        r.Value =
            typed != s.MotionTexts.constEnd() ? typed->trimmed() : shown.ValueText(in.button, binding, in.x);
        r.Unit = shown.UnitText(in.button, binding);
        para.Motion.push_back(r);
    }
    // Times bind {item, 1010}; without a motion result, only the unit is printed.
    const auto time = [&](const char* label, const char* button, int item, double TMotionResult::*value) {
        TResultValue r;
        r.Name = shown.Caption(label);
        if (s.MotionResult) r.Value = shown.ValueText(button, {item, 1010}, (*s.MotionResult).*value);
        r.Unit = shown.UnitText(button, {item, 1010});
        return r;
    };
    para.Times.push_back(time("LblT1", "SBT1", 900, &TMotionResult::T1));
    para.Times.push_back(time("LblT2", "SBT2", 901, &TMotionResult::T2));
    para.Times.push_back(time("LblT3", "SBT3", 902, &TMotionResult::T3));
    // There are always five time rows. Positioning ends with an empty row in the place where
    // pushing has T.
    if (pushing) {
        para.Times.push_back(time("LblT5", "SBT5", 903, &TMotionResult::T5));
        para.Times.push_back(time("LblT", "SBT", 904, &TMotionResult::T));
    }
    else {
        para.Times.push_back(time("LblT", "SBT", 904, &TMotionResult::T));
        para.Times.push_back({});
    }
}

void fillLoadTable(const TGripperReportSource& s, const TShown& shown, TPrintPara& para)
{
    para.ResultHeads = {shown.Caption("LblContent"), shown.Caption("LblValue"), shown.Caption("LblMax"),
                        shown.Caption("LblRate"), shown.Caption("LblUnit")};
    const TGurippaCondition& c = s.Condition;
    const bool threeFinger = c.Series == QLatin1String("QDPB");
    struct TRow {
        const char* name;
        const char* unit;
        TUnitBinding binding;
    };
    // Gives each row's name caption, unit button and binding. The last three moment rows all bind
    // {0, 1040}.
    const TRow rows[6] = {
        {"LblContent1", "SBUnit1", {905, 1020}}, {"LblContent2", "SBUnit2", {906, 1030}},
        {"LblMoment1", "SBUnit3", {907, 1020}},  {"LblMoment2", "SBUnit4", {0, 1040}},
        {"LblMoment3", "SBUnit5", {0, 1040}},    {"LblMoment4", "SBUnit6", {0, 1040}},
    };
    std::array<TResultValue, 6> out;
    // An empty entry means the row was not judged and prints a dash in check mode; true means NG
    // and false means OK.
    std::array<std::optional<bool>, 6> ng; // empty: not judged
    for (int i = 0; i < 6; ++i) {
        // The span row's name is a literal: "L" for three-finger models, "L+H" for all others.
        out[std::size_t(i)].Name = i == GripRowSpan
                                       ? (threeFinger ? QStringLiteral("L") : QStringLiteral("L+H"))
                                       : shown.Caption(rows[i].name);
        out[std::size_t(i)].Unit = shown.UnitText(rows[i].unit, rows[i].binding);
    }
    // The allowed values follow their row's unit.
    const auto maxText = [&](int i, double x) {
        // Rows 0 to 2 format their allowed value through SBUnitMax1 to SBUnitMax3 respectively.
        const char* const maxButtons[3] = {"SBUnitMax1", "SBUnitMax2", "SBUnitMax3"};
        return shown.ValueText(maxButtons[i], rows[i].binding, x);
    };
    // Values, allowed values, rates and verdicts are filled only when there is both an evaluation
    // and a model. Otherwise the rows keep only their names and units.
    if (s.Evaluation && s.Model) {
        const TGripEvaluation& e = *s.Evaluation;
        // Span.
        TResultValue& span = out[GripRowSpan];
        span.Value = shown.ValueText("SBUnit2", rows[1].binding, e.Span);
        // The allowed span shows only when J is not -1 and, in check mode, the ratio P is in
        // range: 0 to 100 with friction, 40 to 100 without. For example, check mode without
        // friction and P = 35 prints a dash.
        const bool ratioInRange = c.UseFriction ? e.P >= 0 && e.P <= 100 : e.P >= 40 && e.P <= 100;
        span.Allowed = e.J != -1 && (!s.Check || ratioInRange) ? maxText(1, e.J) : Dash;
        span.Rate = Dash;
        if (e.Rows[GripRowSpan].Verdict != TGripVerdict::None)
            ng[GripRowSpan] = e.Rows[GripRowSpan].Verdict == TGripVerdict::NG;
        // External loads.
        for (int i = GripRowVertical; i <= GripRowRoll; ++i) {
            TResultValue& r = out[std::size_t(i)];
            const TGripLoadRow& row = e.Rows[std::size_t(i)];
            // An empty load row prints dashes and gets no verdict.
            if (row.Empty) {
                r.Value = r.Allowed = r.Rate = Dash;
                continue;
            }
            if (i == GripRowVertical) {
                r.Value = shown.ValueText("SBUnit3", rows[2].binding, row.Value);
                r.Allowed = maxText(2, s.Model->FV_ALL);
            }
            else {
                // Moments print with two decimals and no unit conversion, next to the model's
                // allowed text as it stands.
                r.Value = fixed(row.Value, 2);
                r.Allowed = s.Model->MomentAllowed[std::size_t(i - GripRowPitch)];
            }
            r.Rate = percent(row.Rate);
            if (row.Verdict != TGripVerdict::None) ng[std::size_t(i)] = row.Verdict == TGripVerdict::NG;
        }
        // Gripping force.
        TResultValue& force = out[GripRowForce];
        force.Value = shown.ValueText("SBUnit1", rows[0].binding, e.Freq);
        // With an allowed force R above 0, the row is NG when the force at the gripping point
        // failed, or when a minimum-force check exists and failed. Without a minimum-force check,
        // only the first test counts. An R of 0 or less gives dashes and always NG.
        if (e.R > 0) {
            force.Allowed = maxText(0, e.R);
            force.Rate = percent(e.P);
            ng[GripRowForce] = !e.ForceAtPointPassed || (e.MinimumForcePassed && !*e.MinimumForcePassed);
        }
        else {
            force.Allowed = force.Rate = Dash;
            ng[GripRowForce] = true;
        }
    }
    // A load that was not given shows no numbers and no unit.
    for (int g = 0; g < 4; ++g) {
        TResultValue& r = out[std::size_t(GripRowVertical + g)];
        // A load that is unchecked, or any load on a three-finger model, shows dashes. Its unit
        // dash is set even without an evaluation.
        if (threeFinger || !s.LoadsChecked[std::size_t(g)]) {
            if (s.Evaluation && s.Model) r.Value = r.Allowed = r.Rate = Dash;
            r.Unit = Dash;
        }
    }
    bool anyNG = false;
    for (std::size_t i = 0; i < 6; ++i) {
        // The judgement column and the overall verdict appear only in check mode with an
        // evaluation and a model. Any row judged NG turns the verdict into the PnlNG caption.
        if (s.Check && s.Evaluation && s.Model)
            out[i].Judgement = ng[i] ? (*ng[i] ? QStringLiteral("NG") : QStringLiteral("OK")) : Dash;
        anyNG = anyNG || ng[i].value_or(false);
        para.Results.push_back(out[i]);
    }
    if (s.Check && s.Evaluation && s.Model) para.Verdict = shown.Caption(anyNG ? "PnlNG" : "PnlOk");
}

} // namespace

TPrintPara GripperReportData(const TGripperReportSource& s)
{
    const TShown shown(s);
    TPrintPara para;
    para.Title = s.Title;
    // The mode text is INFOCALCULATE in check mode and INFOCHOOSE otherwise. The device values
    // stay empty without a model.
    para.ModeText = shown.Message(s.Check ? "INFOCALCULATE" : "INFOCHOOSE");
    para.InputTitle = shown.Caption("PnlInputValue");
    para.PropertyTitle = shown.Caption("LblProperty");
    para.RateTitle = shown.Caption("LblDetermine");
    para.SpecTitle = shown.Caption("LblSpecifications");

    TSelectResult& d = para.Device;
    d.DeviceHead = shown.Caption("LblDevice");
    d.ModelHead = shown.Caption("LblNumber");
    d.ActuatorName = shown.Caption("LblModel_No");
    d.ControllerName = shown.Caption("LblController");
    d.SoftwareName = shown.Caption("LblSoftware");
    d.TeachingBoxName = shown.Caption("LblTeaching_box");
    if (s.Model) {
        d.Actuator = s.Model->ModelNo;
        d.Controller = s.Model->Controller;
        d.Software = s.Model->Software;
        d.TeachingBox = s.Model->TeachingBox;
    }

    fillInputs(s, shown, para);
    fillMotion(s, shown, para);
    for (std::size_t i = 0; i < GripperSpecLines.size(); ++i) {
        const TGripperSpecLine& l = GripperSpecLines[i];
        TInPutNameValue r;
        r.Name = shown.Caption(l.Label1);
        if (l.Label2) r.Name2 = shown.Caption(l.Label2);
        // The spec's unit caption falls back to the table's literal. Without a model, only that
        // unit text is printed.
        QString unitText = shown.Caption(l.UnitLabel().toLatin1().constData());
        if (unitText.isEmpty()) unitText = QString::fromUtf8(l.Unit);
        r.Value = (s.Model ? s.Model->Specs[i] : QString()) + unitText;
        para.Specs.push_back(r);
    }
    fillLoadTable(s, shown, para);
    para.ChartFile = s.ChartFile;
    return para;
}

// Starts in positioning mode with no chosen unit index, so every field uses the scheme's unit for
// its binding {tag, tag*10}.
TGripperMotionStart DefaultGripperMotion(const TUnitManage& units, int schemeId, const TGripperMotionRow& row,
                                         const QLocale& locale)
{
    TGripperMotionStart start;
    TGripperMotionInput& in = start.Input;
    in.Mode = TGripperMotionMode::Positioning;
    const auto bound = [&](int tag) {
        return BoundUnit(units, schemeId, {tag, tag * 10}, std::nullopt, GripperFamily);
    };
    // A field starts on the first standard value of the unit it shows, read
    // back into the default unit as a typed value would be.
    const auto preset = [&](const char* box, int tag, double& value) {
        const auto u = bound(tag);
        // A field needs a shown unit, a default unit and at least one standard value; otherwise it
        // keeps its initial value and gets no text.
        if (!u || !u->Shown() || !u->Default() || u->Shown()->PopValues.isEmpty()) return;
        const QString text = FormatShortest(u->Shown()->PopValues.first(), locale);
        const std::optional<double> typed = ParseNumber(text, locale);
        // A text that does not parse back leaves the field's value unchanged and stores no text.
        if (!typed) return;
        start.Texts.insert(QString::fromLatin1(box), text);
        // A default index of 0 converts the shown value to the base unit. A default equal to the
        // shown index keeps the typed number. Any other default is converted from the shown unit
        // to the default unit.
        if (u->Index.Default == 0)
            value = TUnitManage::ToBase(*u->Shown(), *typed);
        else if (u->Index.Default == u->Index.Shown)
            value = *typed;
        else
            value = TUnitManage::Convert(*u->Shown(), *u->Default(), *typed);
    };
    // Stores x unchanged and writes its text in the bound unit; when no unit can be bound, the
    // text is left out.
    const auto set = [&](const char* box, int tag, double& value, double x) {
        value = x;
        if (const auto u = bound(tag))
            start.Texts.insert(QString::fromLatin1(box), ShownValueText(*u, x, locale));
    };
    // Acceleration and deceleration both start at GripperStartAcceleration; every other field
    // takes its first standard value.
    preset("CBSP", 14, in.V);
    set("CBACC", 15, in.a, GripperStartAcceleration);
    set("CBDEC", 16, in.d, GripperStartAcceleration);
    // The stroke preset may afterwards be set to STR_ALL, which writes the CBSTR_CAL text again.
    preset("CBSTR_CAL", 17, in.S);
    preset("CBOASP", 18, in.Vp);
    preset("CBOABegin", 19, in.Sp);
    // The first standard distance can be longer than a small model's stroke.
    if (in.S > row.STR_ALL) set("CBSTR_CAL", 17, in.S, row.STR_ALL);
    return start;
}

} // namespace sizing
