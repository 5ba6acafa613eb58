/*
 * Turns what the actuator result page holds into the print record TPrintPara. ActuatorReportData
 * fills the titles and device heads, then the input, motion and time, specification and result
 * sections, in that order. TShown takes every caption from the language file's FrmResult screen
 * and formats numbers in the unit each unit button shows. ActuatorDeviceTexts and
 * ActuatorConditionTexts build the texts that the source carries in Device and Texts, from a model
 * record and from a condition record. Without a language every caption is empty. Without a unit
 * manager the input section stays empty, and motion values come only from typed texts.
 */
#include "sizing/report/ActuatorReport.h"

#include "sizing/actuator/ConditionCase.h"
#include "sizing/core/DataTable.h"
#include "sizing/core/NumberText.h"
#include "sizing/locale/UnitManage.h"
#include "sizing/locale/XMLLan.h"
#include "sizing/result/ResultLayout.h"
#include "sizing/result/ResultUnits.h"

#include <vector>

namespace sizing {

namespace {

const QString ResultScreen = QStringLiteral("FrmResult");
const QString ConditionScreen = QStringLiteral("FrmSelectionActuator");

// Looks up control + ".Caption" on the given screen, so "LblStroke" reads "LblStroke.Caption". A
// null language or a missing entry gives an empty string, so a report without a language prints
// blank names instead of failing.
QString caption(const TXMLLan* lan, const QString& screen, const char* control)
{
    if (!lan) return {};
    return lan->FormText(screen, QString::fromLatin1(control) + QStringLiteral(".Caption"));
}

// Reads a combo box's items from the condition screen: first "<list>.Items.Count", then
// Items.Strings[0] to [count-1], each trimmed. A count that is missing or not an integer leaves ok
// false and gives an empty list. A missing item gives an empty string in its place, so positions
// stay aligned with the count.
QStringList languageList(const TXMLLan& lan, const QString& list)
{
    QStringList items;
    bool ok = false;
    const int count =
        lan.FormText(ConditionScreen, list + QStringLiteral(".Items.Count")).trimmed().toInt(&ok);
    for (int i = 0; ok && i < count; ++i)
        items << lan.FormText(ConditionScreen, list + QStringLiteral(".Items.Strings[%1]").arg(i)).trimmed();
    return items;
}

// The label and unit button of each line of the condition block.
struct TLineControls {
    const char* Label;
    const char* Button; // null: a text line
};

// Maps a condition line to its label caption and, for a numeric line, to the unit button whose
// chosen unit can reformat it. A value not listed in the switch gets an empty label and no button.
TLineControls lineControls(TConditionLine line)
{
    using L = TConditionLine;
    switch (line) {
    case L::Type: return {"LblType_in", nullptr};
    case L::Application: return {"LblApplication_in", nullptr};
    case L::Guide: return {"LblGuide_in", nullptr};
    case L::Drive: return {"LblDrive_in", nullptr};
    case L::Mounting: return {"LblMounting_in", nullptr};
    case L::Stroke: return {"LblStroke_in", "SBStroke_in"};
    case L::Temperature: return {"LblTemperature_in", "SBTemperature_in"};
    case L::PushingForce: return {"LblF_in", "SBF_in"};
    case L::JigMass: return {"Lblm_jig", "SBm_jig"};
    case L::DutyRatio: return {"Lblratio_in", "SBratio_in"};
    case L::L: return {"LblL_in", "SBL_in"};
    case L::WorkMass: return {"Lblm_in", "SBm_in"};
    case L::Speed: return {"LblV_in", "SBV_in"};
    case L::Lx: return {"LblLx_in", "SBLx_in"};
    case L::Ly: return {"LblLy_in", "SBLy_in"};
    case L::Lz: return {"LblLz_in", "SBLz_in"};
    case L::Acceleration: return {"Lbla1_in", "SBa1_in"};
    case L::Deceleration: return {"Lbla2_in", "SBa2_in"};
    case L::Voltage: return {"LblVoltage_in", "SBVoltage_in"};
    case L::MotorType: return {"LblMotor_type_in", nullptr};
    }
    return {"", nullptr};
}

// Keeps a reference to the report source, so it must not outlive it. Every lookup reads the
// language, the unit manager, the scheme and the page's chosen unit indexes from that source.
class TShown {
  public:
    explicit TShown(const TActuatorReportSource& s) : m_s(s) {}

    QString Caption(const char* control) const { return caption(m_s.Lan, ResultScreen, control); }
    // Gives nullopt when the page did not list the button in UnitIndex; ShownText and BoundUnit
    // then receive no chosen index.
    std::optional<int> Index(const char* button) const
    {
        const auto chosen = m_s.UnitIndex.constFind(QString::fromLatin1(button));
        return chosen == m_s.UnitIndex.constEnd() ? std::nullopt : std::optional<int>(*chosen);
    }
    // Gives nullopt when there is no unit manager, and also when ShownText gives nothing.
    std::optional<TShownText> Text(const char* button, TUnitBinding binding, double x) const
    {
        if (!m_s.Units) return std::nullopt;
        return ShownText(*m_s.Units, m_s.Lan, m_s.SchemeId, binding, x, m_s.Locale, Index(button));
    }
    std::optional<TBoundUnit> Unit(const char* button, TUnitBinding binding) const
    {
        if (!m_s.Units) return std::nullopt;
        return BoundUnit(*m_s.Units, m_s.SchemeId, binding, Index(button));
    }

  private:
    const TActuatorReportSource& m_s;
};

// Adds one input line for each line that ShownConditionLines yields; without a unit manager the
// section stays empty. Value and unit are joined as given, with nothing added between them.
void fillInputs(const TActuatorReportSource& s, const TShown& shown, TPrintPara& para)
{
    if (!s.Units) return;
    const TConditionJudge& c = s.Condition;
    for (const TShownLine& l : ShownConditionLines(*s.Units, s.Lan, s.SchemeId, c, &s.Texts, s.Locale)) {
        const TLineControls controls = lineControls(l.Line);
        TInPutNameValue r;
        r.Name = shown.Caption(controls.Label);
        QString value = l.Value.value_or(QString()).trimmed();
        QString unit = l.Unit;
        // A number shown in a unit the engineer chose on the page.
        const std::optional<double> number = ConditionLineNumber(l.Line, c);
        // The prepared text is replaced only when three things hold: the line has a unit button,
        // ConditionLineNumber gives a number, and the page listed that button in UnitIndex.
        // Otherwise the text from ShownConditionLines stays.
        if (controls.Button && number && shown.Index(controls.Button)) {
            if (const auto t = shown.Text(controls.Button, ConditionBinding(l.Line), *number)) {
                value = t->Value.trimmed();
                unit = t->Unit;
            }
        }
        r.Value = value + unit;
        para.Inputs.push_back(r);
    }
}

void fillMotion(const TActuatorReportSource& s, const TShown& shown, TPrintPara& para)
{
    using W = TWorkingField;
    // Each motion input carries its label, an optional second label line, its typed-text box, its
    // unit button, its working field and its value. Only the last two entries, start point and
    // pushing speed, are ever shown beyond the first four.
    const struct {
        const char* label;
        const char* label2;
        const char* box;
        const char* button;
        W field;
        double x;
    } inputs[6] = {
        {"Lbla1", nullptr, "CBa1", "SBa1", W::Acceleration, s.Working.a1},
        {"Lbla2", nullptr, "CBa2", "SBa2", W::Deceleration, s.Working.a2},
        {"LblStroke", nullptr, "CBStroke", "SBStroke", W::Stroke, s.Working.Stroke},
        {"LblV", nullptr, "CBV", "SBV", W::Speed, s.Working.V},
        {"LblStartPoint1", "LblStartPoint2", "CBStartPoint", "SBStartPoint", W::StartPoint,
         s.Working.StartPoint},
        {"LblPressing_speed", nullptr, "CBPressing_speed", "SBPressing_speed", W::PushingSpeed,
         s.Working.PushingSpeed},
    };
    // A pushing application hands over the pushing inputs whatever the page's choice.
    for (int i = 0; i < (s.Condition.Use == 1 ? 6 : 4); ++i) {
        // The row count follows Condition.Use, while the time rows below follow PagePushing. The
        // typed box text, trimmed, wins over the formatted value. The unit always comes from the
        // button's formatting and is empty when that gives nothing.
        const auto& in = inputs[i];
        const auto text = shown.Text(in.button, WorkingBinding(in.field), in.x);
        const auto typed = s.WorkingTexts.constFind(QString::fromLatin1(in.box));
        TInPutNameValue r;
        r.Name = shown.Caption(in.label);
        if (in.label2) r.Name2 = shown.Caption(in.label2);
        r.Value = typed != s.WorkingTexts.constEnd() ? typed->trimmed() : (text ? text->Value : QString());
        r.Unit = text ? text->Unit : QString();
        para.Motion.push_back(r);
    }

    using T = TTimeField;
    // Times need the model's worked-out motion. motion stays null when there is no model, no
    // outcome, or an outcome that converts to false.
    const std::optional<TMotionOutcome>& outcome = s.Model ? s.Model->Motion() : std::nullopt;
    const TMotionResult* motion = outcome && *outcome ? &**outcome : nullptr;
    const auto time = [&](const char* label, const char* button, T field, double TMotionResult::*value) {
        TResultValue r;
        r.Name = shown.Caption(label);
        // Without motion, x is 0 only so that the unit can be found; the row then shows its unit
        // and an empty value.
        const auto text = shown.Text(button, TimeBinding(field), motion ? motion->*value : 0);
        if (text) {
            r.Unit = text->Unit;
            if (motion) r.Value = text->Value.trimmed();
        }
        return r;
    };
    para.Times.push_back(time("LblT1", "SBT1", T::T1, &TMotionResult::T1));
    para.Times.push_back(time("LblT2", "SBT2", T::T2, &TMotionResult::T2));
    para.Times.push_back(time("LblT3", "SBT3", T::T3, &TMotionResult::T3));
    // There are always five time rows. Pushing lists T1, T2, T3, T5 and T. Transfer lists T1, T2,
    // T3 and T, followed by an empty row, so the layout keeps its shape.
    if (s.PagePushing) {
        para.Times.push_back(time("LblT5", "SBT5", T::T5, &TMotionResult::T5));
        para.Times.push_back(time("LblT", "SBT", T::T, &TMotionResult::T));
    }
    else {
        para.Times.push_back(time("LblT", "SBT", T::T, &TMotionResult::T));
        para.Times.push_back({});
    }
}

void fillSpecs(const TActuatorReportSource& s, const TShown& shown, TPrintPara& para)
{
    const TActuatorDeviceTexts& d = s.Device;
    // A unit caption missing from the language falls back to the literal. For example, an absent
    // LblPower_ratedUnit caption prints "W" after the rated power.
    const auto unitOf = [&](const char* label, const char* fallback) {
        const QString c = shown.Caption(label);
        return c.isEmpty() ? QString::fromUtf8(fallback) : c;
    };
    const auto add = [&](const char* label, const char* label2, const QString& value, const char* unitLabel,
                         const char* unit) {
        TInPutNameValue r;
        r.Name = shown.Caption(label);
        if (label2) r.Name2 = shown.Caption(label2);
        // Value and unit are joined with nothing between them; a null unitLabel, as for guide and
        // drive, adds no unit.
        r.Value = value.trimmed() + (unitLabel ? unitOf(unitLabel, unit) : QString());
        para.Specs.push_back(r);
    };
    add("LblPower_rated", nullptr, d.PowerRated, "LblPower_ratedUnit", "W");
    add("LblPower_stand_by1", "LblPower_stand_by2", d.PowerStandBy, "LblPower_stand_byUnit", "W");
    add("LblPower_instantaneous1", "LblPower_instantaneous2", d.PowerInstantaneous,
        "LblPower_instantaneousUnit", "W");
    add("LblGuide", nullptr, d.Guide, nullptr, nullptr);
    // The drive line is left out when TypeID is 2, which makes the specification list one line
    // shorter.
    if (s.Condition.TypeID != 2) add("LblDrive", nullptr, d.Drive, nullptr, nullptr);
    add("LblFeed_screw_lead", nullptr, d.FeedScrewLead, "LblFeed_screw_leadUnit", "mm");
    add("LblRepeatability", nullptr, d.Repeatability, "LblRepeatabilityUnit", "mm");
    add("LblTemperature", nullptr, d.Temperature, "LblTemperatureUnit", "degC");
    add("LblHumidity", nullptr, d.Humidity, "LblHumidityUnit", "%");
    add("Lblm_Main_body", nullptr, d.MainBodyMass, "Lblm_Main_bodyUnit", "kg");
}

// The rows the report lists for a condition case, after rows 1 to 3.
std::vector<int> reportRows(const TConditionJudge& c)
{
    // Rows 1 to 3 are always listed; the condition case adds more, some only when Mounting is 0.
    // For example, case 2 with Mounting 0 gives 1, 2, 3, 4, 5, and case 4 with Mounting 1 gives 1,
    // 2, 3, 6. Case 6 and any unlisted case give only 1 to 3.
    std::vector<int> rows = {1, 2, 3};
    const bool mounting0 = c.Mounting == 0;
    switch (ConditionCase(c)) {
    case 1: rows.push_back(4); break;
    case 2:
        rows.push_back(4);
        if (mounting0) rows.push_back(5);
        break;
    case 3: rows.insert(rows.end(), {6, 7}); break;
    case 4:
        rows.push_back(6);
        if (mounting0) rows.push_back(5);
        break;
    case 5:
    case 7: rows.insert(rows.end(), {4, 8}); break;
    case 8: rows.push_back(9); break;
    default: break;
    }
    return rows;
}

// The column heads are set even without a model; with no model there are no result rows and no
// verdict.
void fillResults(const TActuatorReportSource& s, const TShown& shown, TPrintPara& para)
{
    para.ResultHeads = {shown.Caption("LblHeadName"), shown.Caption("LblHeadValue"),
                        shown.Caption("LblHeadMax"), shown.Caption("LblHeadRate"),
                        shown.Caption("LblHeadUnit")};
    if (!s.Model) return;
    for (int n : reportRows(s.Condition)) {
        const TResultRow& row = s.Model->Row(n);
        // Row n reads its unit from button SBUnit<n> and its name from LblName<n>, so row 4 uses
        // SBUnit4 and LblName4. Without a unit manager, the default TBoundUnit is passed to
        // ShownRow.
        const QByteArray button = "SBUnit" + QByteArray::number(n);
        const auto unit = shown.Unit(button.constData(), RowBinding(n));
        const TShownRow t = ShownRow(row, unit.value_or(TBoundUnit{}), s.Lan, s.RangeSeparator, s.Locale);
        TResultValue r;
        r.Name = shown.Caption(("LblName" + QByteArray::number(n)).constData());
        r.Value = t.Value;
        r.Allowed = t.Allowed;
        r.Rate = t.Rate;
        // The ratio row's unit is the language's dimensionless name instead of the unit that
        // ShownRow gives.
        r.Unit = n == RatioRow ? DimensionlessUnitName(s.Lan) : t.Unit;
        // A row without a verdict (its value not worked out) prints none: never an OK
        // for a value the page does not show.
        r.Judgement = t.Verdict == TVerdict::NG   ? QStringLiteral("NG")
                      : t.Verdict == TVerdict::OK ? QStringLiteral("OK")
                                                  : QString();
        para.Results.push_back(r);
    }
    // The overall verdict prints only in check mode (WorkMode 3). An overall result that is
    // neither OK nor NG leaves it empty.
    if (s.WorkMode == 3) {
        const TVerdict overall = s.Model->Overall();
        if (overall == TVerdict::OK) para.Verdict = shown.Caption("PnlOk");
        if (overall == TVerdict::NG) para.Verdict = shown.Caption("PnlNG");
    }
}

} // namespace

TActuatorDeviceTexts ActuatorDeviceTexts(const DataTable& t, const QString& controller,
                                         const QString& rangeSeparator, const TXMLLan* lan,
                                         const QLocale& locale)
{
    const auto fixed = [&](const char* column, int decimals) {
        return FormatFixed(t.asFloat(QString::fromLatin1(column)), decimals, locale);
    };
    // Names a guide or drive from the language's data group Actuator, using entry kind + id:
    // Guide_ID 3 reads entry "Guide3". A missing language, group or entry gives an empty string.
    const auto dataText = [&](const QString& kind, int id) {
        return lan ? lan->DataText(QStringLiteral("Actuator"), QString::number(id), kind).value_or(QString())
                   : QString();
    };
    TActuatorDeviceTexts d;
    d.ModelNo = t.asString("Model_No");
    d.Controller = controller;
    d.Software = t.asString("Software");
    d.TeachingBox = t.asString("Teaching_box");
    d.PowerRated = fixed("Power_rated", 2);
    d.PowerStandBy = fixed("Power_stand_by", 2);
    d.PowerInstantaneous = fixed("Power_instantaneous", 2);
    d.Guide = dataText(QStringLiteral("Guide"), t.asInteger("Guide_ID"));
    d.Drive = dataText(QStringLiteral("Drive"), t.asInteger("Drive_ID"));
    d.FeedScrewLead = fixed("Feed_screw_lead", 2);
    d.Repeatability = t.asString("Repeatability");
    // The range is the minimum, then the separator, then the maximum, each number in general form
    // for the locale.
    d.Temperature = GeneralNumber(t.asFloat("TemperatureMin"), locale) + rangeSeparator +
                    GeneralNumber(t.asFloat("TemperatureMax"), locale);
    d.Humidity = t.asString("Humidity");
    d.MainBodyMass = fixed("m_Main_body", 2);
    return d;
}

TActuatorConditionStr ActuatorConditionTexts(const TXMLLan& lan, const TConditionJudge& c)
{
    TActuatorConditionStr t;
    t.ConditionCase = ConditionCase(c);
    const QStringList types = languageList(lan, QStringLiteral("CmbStyle"));
    // TypeID counts from 1 into the CmbStyle items, so TypeID 1 takes item 0. A TypeID of 0 or one
    // past the end of the list leaves TypeText empty.
    if (c.TypeID >= 1 && c.TypeID <= types.size()) t.TypeText = types[c.TypeID - 1];
    // Use 1 takes the RdoUse2 caption and any other value takes RdoUse1. Likewise, Guide 1 takes
    // RdoNo and any other value takes RdoIn.
    t.UseText = caption(&lan, ConditionScreen, c.Use == 1 ? "RdoUse2" : "RdoUse1");
    t.GuideText = caption(&lan, ConditionScreen, c.Guide == 1 ? "RdoNo" : "RdoIn");
    const QStringList drives = languageList(lan, QStringLiteral("CmbDrive"));
    if (c.Drive >= 1 && c.Drive <= drives.size()) t.DriveText = drives[c.Drive - 1];
    // The mounting list offers these entries of the language's names, by case.
    std::vector<int> entries;
    // Mounting indexes this vector, not CmbMs directly. In case 8, Mounting 1 picks CmbMs entry 3;
    // in case 5, Mounting 2 picks entry 2. Case 6 and unlisted cases have no entries, so
    // MountingText stays empty.
    switch (t.ConditionCase) {
    case 1:
    case 2:
    case 3:
    case 4: entries = {0, 2}; break;
    case 5:
    case 7: entries = {0, 1, 2}; break;
    case 8: entries = {0, 3, 4}; break;
    default: break;
    }
    const QStringList mountings = languageList(lan, QStringLiteral("CmbMs"));
    // Both the Mounting position and the CmbMs entry it selects must lie inside their lists;
    // otherwise MountingText stays empty.
    if (c.Mounting < entries.size() && entries[c.Mounting] < mountings.size())
        t.MountingText = mountings[entries[c.Mounting]];
    return t;
}

TPrintPara ActuatorReportData(const TActuatorReportSource& s)
{
    const TShown shown(s);
    TPrintPara para;
    para.Title = s.Title;
    // A missing message shows as MessageText's visible placeholder, not as empty text. Without a
    // language, ModeText stays empty.
    if (s.Lan) para.ModeText = s.Lan->MessageText(s.WorkMode == 3 ? "INFOCALCULATE" : "INFOCHOOSE");
    para.InputTitle = shown.Caption("PnlInputValue");
    para.PropertyTitle = shown.Caption("LblProperty");
    para.RateTitle = shown.Caption("LblRateResult");
    para.SpecTitle = shown.Caption("LblSpecifications");

    TSelectResult& d = para.Device;
    d.DeviceHead = shown.Caption("LblDevice");
    d.ModelHead = shown.Caption("LblNumber");
    d.ActuatorName = shown.Caption("LblModel_No");
    d.ControllerName = shown.Caption("LblController");
    d.SoftwareName = shown.Caption("LblSoftware");
    d.TeachingBoxName = shown.Caption("LblTeaching_box");
    d.Actuator = s.Device.ModelNo;
    d.Controller = s.Device.Controller;
    d.Software = s.Device.Software;
    d.TeachingBox = s.Device.TeachingBox;

    // Each step appends only to its own sections of para, so the order of these calls changes
    // nothing between sections.
    fillInputs(s, shown, para);
    fillMotion(s, shown, para);
    fillSpecs(s, shown, para);
    fillResults(s, shown, para);
    para.ChartFile = s.ChartFile;
    return para;
}

} // namespace sizing
