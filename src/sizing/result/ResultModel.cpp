/*
 * Works out the nine result rows of one actuator model and the motion times for the result page.
 * Open fixes the model number and keeps its record. FillResultRows lays the rows out by series and
 * use, fills the values from the condition record, asks the allowable-value operations for the
 * bounds and judges each row. Recalculate runs the judge on the working values first and fills the
 * rows only on code 0. Every query here replaces m_ctx.QueryResult, and a failed statement empties
 * the rows and limits.
 */
#include "sizing/result/ResultModel.h"

#include "sizing/actuator/AllowableValues.h"
#include "sizing/actuator/SelectionEngine.h"
#include "sizing/core/DM.h"

#include <algorithm>
#include <cmath>

namespace sizing {

namespace {

// Turns the mass of row 5 into a weight: a jig of 2 kg gives 19.6.
constexpr double Gravity = 9.8;

// The columns of the model's record this page compares against.
struct TModelColumns {
    double Stroke = 0;
    double v_min = 0;
    double V_Pressing_Max = 0;
    double a_Max = 0;
    int Motor_type_ID = 0;
    double m_Max_vertical = 0;
    double m_Max_horizontal = 0;
    double m_Max_horizontal_2000 = 0;
    double m_Max_horizontal_3000 = 0;
    double V_Max_horizontal = 0;
    double V_Max_vertical = 0;
    double F_Min = 0;

    // Each column is read once from the table's current row and kept as a plain number.
    explicit TModelColumns(const DataTable& t)
        : Stroke(t.asFloat("Stroke")), v_min(t.asFloat("v_min")), V_Pressing_Max(t.asFloat("V_Pressing_Max")),
          a_Max(t.asFloat("a_Max")), Motor_type_ID(t.asInteger("Motor_type_ID")),
          m_Max_vertical(t.asFloat("m_Max_vertical")), m_Max_horizontal(t.asFloat("m_Max_horizontal")),
          m_Max_horizontal_2000(t.asFloat("m_Max_horizontal_2000")),
          m_Max_horizontal_3000(t.asFloat("m_Max_horizontal_3000")),
          V_Max_horizontal(t.asFloat("V_Max_horizontal")), V_Max_vertical(t.asFloat("V_Max_vertical")),
          F_Min(t.asFloat("F_Min"))
    {
    }
};

// Check mode (3) checks the one model; any other mode runs the selection with an empty filter,
// limited to modelNo.
int defaultJudge(TEngineContext& ctx, const TConditionJudge& record, const QString& modelNo, int workMode)
{
    if (workMode == 3) return CheckModel(ctx, record, modelNo);
    QString filter;
    return SelectByConditions(ctx, record, filter, modelNo);
}

// -1 is the operations' "cannot be worked out"; so is anything that is no number.
bool available(double x)
{
    // NaN and both infinities fail isfinite; 0 counts as available.
    return std::isfinite(x) && x != TResultRow::NotAvailable;
}

} // namespace

std::optional<QString> ControllerText(const QString& series, const QString& controller,
                                      const QString& modelNo)
{
    // The series decides how many trailing characters of the model number are dropped; an unknown
    // series has no controller text.
    int cut = 0;
    if (series == QLatin1String("QDR"))
        cut = 17;
    else if (series == QLatin1String("QDS"))
        cut = 13;
    else if (series == QLatin1String("QDT"))
        cut = 15;
    else
        return std::nullopt;
    // A text shorter than the part cut off contributes nothing.
    const auto chopped = [](const QString& text, int n) {
        // A text of exactly n characters also gives an empty text, because its size must be
        // greater than n.
        return text.size() > n ? text.chopped(n) : QString();
    };
    return chopped(controller, 6) + chopped(modelNo, cut);
}

TResultModel::TResultModel(TEngineContext& ctx, TResultOptions options, TResultJudge judge)
    : m_ctx(ctx), m_options(std::move(options)),
      m_judge(judge ? std::move(judge) : TResultJudge(defaultJudge))
{
    // Row numbers are set here so that Clear, which keeps them, always has them; no row applies
    // until FillResultRows lays them out.
    for (int i = 0; i < 9; ++i)
        m_rows[std::size_t(i)].Row = i + 1;
}

QString TResultModel::ModelQuery(const QString& modelNo)
{
    return QStringLiteral("Select * From Actuator Where Model_No=") + SqlText(modelNo);
}

bool TResultModel::Open(const QString& modelNo)
{
    m_modelNo = modelNo;
    // Closing first means a failed or empty query leaves no old record, so Controller then gives
    // no text.
    m_record.close();
    if (!m_ctx.ExecuteQuery(ModelQuery(modelNo)) || m_ctx.QueryResult.isEmpty()) return false;
    // Only the first row the query found is kept.
    m_record = DataTable(m_ctx.QueryResult.columns(), {m_ctx.QueryResult.row(0)});
    m_record.open();
    return true;
}

std::optional<QString> TResultModel::Controller() const
{
    if (m_record.eof()) return std::nullopt;
    return ControllerText(m_record.asString("Series"), m_record.asString("Controller"),
                          m_record.asString("Model_No"));
}

TWorkingValues TResultModel::InitialWorkingValues(const TConditionJudge& record) const
{
    TWorkingValues w;
    w.a1 = record.a1;
    w.a2 = record.a2;
    w.Stroke = record.Stroke;
    w.V = record.V;
    // A stroke of 100 mm with the default modulus 0.8 starts the push at 80 mm.
    w.StartPoint = record.Stroke * m_options.StartPointModulus;
    w.PushingSpeed = m_record.asFloat("V_Pressing_Default");
    return w;
}

double TResultModel::StartPointChoice(const TConditionJudge& record) const
{
    return record.Stroke * m_options.StartSelectModulus;
}

TConditionJudge TResultModel::WorkingRecord(const TConditionJudge& record, const TWorkingValues& working)
{
    TConditionJudge c = record;
    c.Stroke = working.Stroke;
    c.V = working.V;
    c.a1 = working.a1;
    c.a2 = working.a2;
    return c;
}

std::array<TResultRow, 9> TResultModel::RowLayout(const TConditionJudge& record)
{
    // A new array each call, so nothing of an earlier layout or its values survives.
    std::array<TResultRow, 9> rows;
    for (int i = 0; i < 9; ++i)
        rows[std::size_t(i)].Row = i + 1;
    const auto show = [&rows](int row, int place) {
        rows[std::size_t(row - 1)].Applies = true;
        rows[std::size_t(row - 1)].Place = place;
    };
    show(1, 1);
    show(2, 2);
    show(3, 3);
    // By the series code, not TypeID.
    const bool pushing = record.Use == 1;
    if (record.Series == QLatin1String("QDR")) {
        if (pushing) {
            show(6, 4);
            if (record.Guide == 0)
                show(7, 5);
            else if (record.Guide == 1 && record.Mounting == 0)
                show(5, 5);
        }
        else {
            show(4, 4);
            if (record.Guide == 1 && record.Mounting == 0) show(5, 5);
        }
    }
    else if (record.Series == QLatin1String("QDS")) {
        show(4, 4);
        show(8, 5);
    }
    else if (record.Series == QLatin1String("QDT")) {
        if (pushing) {
            show(9, 4);
        }
        else {
            show(4, 4);
            show(8, 5);
        }
    }
    return rows;
}

void TResultModel::SetRowUnits(const TRowUnits& units)
{
    m_units = units;
}

void TResultModel::SetRowUnit(int row, const TRowUnit& unit)
{
    // A row number outside 1 to 9 is ignored.
    if (row < 1 || row > 9) return;
    m_units[std::size_t(row - 1)] = unit;
    TResultRow& r = m_rows[std::size_t(row - 1)];
    // Only a row already worked out is rewritten; its load factor and verdict stay.
    if (!r.ValueText.isEmpty()) FormatResultRow(r, unit, m_options.RangeSeparator, m_options.Locale);
}

void TResultModel::Clear()
{
    for (TResultRow& row : m_rows)
        row.Clear();
    // The rows keep their layout; only what was worked out goes.
    m_limits.reset();
    m_motion.reset();
    m_queryFailure.clear();
}

void TResultModel::FillResultRows(const TConditionJudge& c)
{
    m_rows = RowLayout(c);
    m_limits.reset();
    m_motion.reset();
    m_queryFailure.clear();
    // Clearing the context's failure first means QueryFailed below reports only this pass.
    m_ctx.ClearQueryFailure();

    // The allowable-value operations read the model's record from QueryResult,
    // which anything run since (the engine, other queries) has replaced.
    const bool haveModel = m_ctx.ExecuteQuery(ModelQuery(m_modelNo)) && !m_ctx.QueryResult.isEmpty();
    // Puts the cursor on the model's record, the row the operations read.
    if (haveModel) m_ctx.QueryResult.first();

    const bool rod = c.TypeID == 1;
    const bool slider = c.TypeID == 2;
    const bool table = c.TypeID == 3;
    const bool pushing = c.Use == 1;
    const bool transfer = c.Use == 0;
    const int mounting = c.Mounting;
    const quint8 diagnostics = m_options.TestDataVisible;
    const auto row = [this](int n) -> TResultRow& { return m_rows[std::size_t(n - 1)]; };
    const auto setValue = [&](int n, double value) {
        row(n).Value = value;
        row(n).ValueAvailable = available(value);
    };

    setValue(1, c.a1);
    setValue(2, c.a2);
    setValue(3, c.V);
    setValue(4, c.m);
    // Pushing weighs the jig, transfer the load: m 3 kg gives 29.4 N.
    setValue(5, (pushing ? c.m_jig : c.m) * Gravity);
    setValue(6, c.F);
    setValue(7, c.m_jig);

    // Rows 8 and 9 are worked out on the model's record; without it they
    // cannot be, and show "-".
    double loadFactor = 0;
    // For any other type or mounting the load factor stays 0, which counts as available.
    if (slider && (mounting == 0 || mounting == 1))
        loadFactor = haveModel ? SliderMomentLoadFactor(m_ctx, c, diagnostics) : TResultRow::NotAvailable;
    else if (slider && mounting == 2)
        loadFactor =
            haveModel ? SliderVerticalMomentLoadFactor(m_ctx, c, diagnostics) : TResultRow::NotAvailable;
    else if (table && transfer && (mounting == 0 || mounting == 1))
        loadFactor = haveModel ? TableMomentLoadFactor(m_ctx, c, diagnostics) : TResultRow::NotAvailable;
    else if (table && transfer && mounting == 2)
        loadFactor =
            haveModel ? TableVerticalMomentLoadFactor(m_ctx, c, diagnostics) : TResultRow::NotAvailable;
    setValue(8, loadFactor);
    double required = 0;
    if (table && pushing)
        required = haveModel ? TableRequiredPushingForce(m_ctx, c) : TResultRow::NotAvailable;
    setValue(9, required);

    if (haveModel) {
        const TModelColumns col(m_ctx.QueryResult);

        double accelerationMax = col.a_Max;
        double massMax = 0;
        // Marks the rod transfer case, whose mass limit is already set, so the lambda below is not
        // asked.
        bool massSet = false;
        if (rod && transfer && mounting == 0) {
            // The heavier mass class is allowed up to 3000 mm/s2; above 2000
            // only that class remains.
            const bool fast = std::max(c.a1, c.a2) > 2000 || col.m_Max_horizontal_3000 >= c.m;
            accelerationMax = fast ? 3000 : 2000;
            massMax = fast ? col.m_Max_horizontal_3000 : col.m_Max_horizontal_2000;
            massSet = true;
        }
        row(1).Upper = accelerationMax;
        row(2).Upper = accelerationMax;

        // Decides which of the two speed maxima is row 3's upper bound.
        const bool horizontal = (rod && mounting == 0) || (slider && (mounting == 0 || mounting == 1)) ||
                                (table && transfer && (mounting == 0 || mounting == 1)) ||
                                (table && pushing && mounting == 0);
        row(3).Upper = horizontal ? col.V_Max_horizontal : col.V_Max_vertical;
        row(3).Lower = col.v_min;

        // Only motor type 0 works the mass out from curves; other types take the fixed columns.
        const bool curveMotor = col.Motor_type_ID == 0;
        // The vertical slider is tested before the drive cases, so it never reaches the drive
        // curves; any case not listed gets 0.
        const auto allowableMass = [&]() -> double {
            if (rod && transfer && mounting == 1) return RodVerticalAllowableMass(m_ctx, c, c.V);
            if (slider && mounting == 2)
                return curveMotor ? SliderVerticalAllowableMass(m_ctx, c) : col.m_Max_vertical;
            if (slider && c.Drive == 1)
                return curveMotor ? SliderDrive1AllowableMass(m_ctx, c) : col.m_Max_horizontal;
            if (slider && c.Drive == 2)
                return curveMotor ? SliderDrive2AllowableMass(m_ctx, c) : col.m_Max_horizontal;
            if (table && transfer && (mounting == 0 || mounting == 1)) return col.m_Max_horizontal;
            if (table && transfer && mounting == 2)
                return curveMotor ? TableVerticalAllowableMass(m_ctx, c) : col.m_Max_vertical;
            return 0;
        };
        if (!massSet) massMax = allowableMass();
        row(4).Upper = massMax;

        row(5).Upper = rod && c.Guide == 1 && mounting == 0 ? RodLateralAllowableLoad(m_ctx, c) : 0;
        row(6).Lower = rod ? col.F_Min : 0;
        row(6).Upper = rod && pushing ? RodMaxPushingForce(m_ctx, c) : 0;
        // The vertical allowable mass at the model's lowest speed.
        row(7).Upper = RodVerticalAllowableMass(m_ctx, c, col.v_min);
        // Row 8 is a load factor, allowed up to 1.
        row(8).Upper = 1;
        row(9).Lower = table ? col.F_Min : 0;
        row(9).Upper = table && pushing ? TableMaxPushingForce(m_ctx, c) : 0;
        // A bound that is no number becomes NotAvailable; bounds count as set only when the model
        // was read.
        for (TResultRow& r : m_rows) {
            // Anything the operations give that is no number counts as not available.
            if (!std::isfinite(r.Upper)) r.Upper = TResultRow::NotAvailable;
            r.BoundsSet = true;
        }

        TInputLimits limits;
        // Each input range starts at 1; the stroke runs up to the model's own.
        limits.Stroke = {1, col.Stroke};
        limits.Acceleration = {1, row(1).Upper};
        limits.Deceleration = {1, row(2).Upper};
        limits.Speed = {row(3).Lower, row(3).Upper};
        if (pushing) limits.PushingSpeed = TInputRange{col.v_min, col.V_Pressing_Max};
        m_limits = limits;
    }

    // A limit that could not be read is no limit: nothing of this pass is shown.
    if (m_ctx.QueryFailed()) {
        // The rows go back to the bare layout, dropping the values set above, so no half-worked
        // pass is shown.
        m_queryFailure = m_ctx.QueryFailure;
        m_rows = RowLayout(c);
        m_limits.reset();
        return;
    }
    // Each row is judged in its own unit, so the verdict matches the text shown.
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        JudgeResultRow(m_rows[i], m_units[i], m_options.RangeSeparator, m_options.Locale);
}

double TResultModel::RestingTime()
{
    // Read beside QueryResult: the rows' model record stays where it is.
    DataTable t;
    // Runs through DM into a local table, so the model record in QueryResult stays current.
    if (!m_ctx.DM.RunCommand(
            QStringLiteral("Select Resting_time From Actuator Where Model_No=") + SqlText(m_modelNo), t))
        return 0;
    t.open();
    if (t.isEmpty()) return 0;
    return t.asFloat("Resting_time");
}

const TMotionOutcome& TResultModel::CalcMotionTimes(const TWorkingValues& w, bool pushing)
{
    // Both calculations are given the deceleration before the acceleration.
    if (pushing)
        m_motion = CalcPushingTime(w.PushingSpeed, w.StartPoint, w.Stroke, w.V, w.a2, w.a1);
    else
        m_motion = CalcTransferTime(w.V, w.Stroke, w.a2, w.a1, RestingTime());
    return *m_motion;
}

TRecalculation TResultModel::Recalculate(const TConditionJudge& record, const TWorkingValues& working,
                                         bool pushing)
{
    // Clearing first keeps an earlier pass from mixing with this one.
    Clear();
    const TConditionJudge copy = WorkingRecord(record, working);
    TRecalculation r;
    // A failure left from an earlier call would otherwise count against this judgement.
    m_ctx.ClearQueryFailure();
    r.Code = m_judge(m_ctx, copy, m_modelNo, m_options.WorkMode);
    // A failure during the judgement skips the rows even on code 0.
    if (r.Code == 0 && !m_ctx.QueryFailed()) FillResultRows(copy);
    if (m_ctx.QueryFailed()) {
        m_queryFailure = m_ctx.QueryFailure;
        r.QueryFailure = m_queryFailure;
        // A nonzero judge code is kept; a failure after code 0 turns it into -1.
        if (r.Code == 0) r.Code = -1;
    }
    // Check mode with code 2 gives "MSGCALJUDGE2"; selection gives "MSGJUDGE2".
    if (r.Code != 0)
        r.MessageKey =
            (m_options.WorkMode == 3 ? QStringLiteral("MSGCALJUDGE") : QStringLiteral("MSGJUDGE")) +
            QString::number(r.Code);
    // Times are worked out even after a nonzero code, but never after a failed statement.
    if (r.QueryFailure.isEmpty()) CalcMotionTimes(working, pushing);
    return r;
}

TVerdict TResultModel::Overall() const
{
    // Selection mode gives no overall verdict, whatever the rows hold.
    if (m_options.WorkMode != 3) return TVerdict::None;
    return OverallVerdict(m_rows);
}

} // namespace sizing
