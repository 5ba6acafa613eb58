#include "sizing/actuator/SelectionEngine.h"

#include "sizing/actuator/ActuatorQuery.h"
#include "sizing/actuator/AllowableValues.h"
#include "sizing/core/DM.h"
#include "sizing/core/DataTable.h"
#include "sizing/core/NumberText.h"

#include <QSet>
#include <QVector>
#include <array>
#include <bit>
#include <cmath>
#include <initializer_list>
#include <map>

namespace sizing {

namespace {

constexpr double kGravity = 9.8; // N per kg
constexpr int kMaxStepColumns = 8;

// Part of a filter: literal SQL, numbers through FilterNumber, texts through
// SqlText. A value that is not a finite number has no text; the fragment is
// then unwritable and the step that needs it fails without a query.
class Fragment {
  public:
    Fragment& Sql(const char* literal)
    {
        m_text += QLatin1String(literal);
        return *this;
    }
    Fragment& Number(double value)
    {
        if (std::isfinite(value))
            m_text += FilterNumber(value);
        else
            m_writable = false;
        return *this;
    }
    Fragment& Integer(qint64 value)
    {
        m_text += QString::number(value);
        return *this;
    }
    Fragment& Text(const QString& value)
    {
        m_text += SqlText(value);
        return *this;
    }
    const QString& text() const { return m_text; }
    bool writable() const { return m_writable; }

  private:
    QString m_text;
    bool m_writable = true;
};

Fragment ModelFragment(const QString& model)
{
    return Fragment().Sql(" And Model_No=").Text(model);
}
Fragment StrokeFragment(double strokeStd)
{
    return Fragment().Sql(" And Stroke=").Number(strokeStd);
}
Fragment SeriesFragment(const QString& series)
{
    return Fragment().Sql(" And Series =").Text(series);
}
Fragment AccelFragment(double a1)
{
    return Fragment().Sql(" And a_Max >= ").Number(a1);
}
Fragment DecelFragment(double a2)
{
    return Fragment().Sql(" And a_Max >= ").Number(a2);
}
Fragment MountingFragment(int mounting)
{
    return Fragment().Sql(" And MountingID =").Integer(mounting);
}
Fragment DriveFragment(int drive)
{
    return Fragment().Sql(" And Drive_ID =").Integer(drive);
}

Fragment SpeedFragment(double v, bool vertical)
{
    return Fragment()
        .Sql(" And v_min <= ")
        .Number(v)
        .Sql(vertical ? " And V_Max_Vertical >= " : " And V_Max_horizontal >= ")
        .Number(v);
}

Fragment RodStrokeFragment(const TConditionJudge& c)
{
    return Fragment().Sql(" And st_max >= ").Number(c.Stroke + c.L);
}

Fragment MassFragment(const char* column, double m)
{
    return Fragment().Sql(" And ").Sql(column).Sql(" >= ").Number(m);
}

// Overhang limits by mounting: 0 horizontal (sh), 1 wall (kb), 2 vertical (st,
// which has no Lx limit).
Fragment OverhangFragment(const TConditionJudge& c, int mounting)
{
    if (mounting == 2)
        return Fragment().Sql(" And Ly_st_Max >= ").Number(c.Ly).Sql(" And Lz_st_Max >= ").Number(c.Lz);
    if (mounting == 1)
        return Fragment()
            .Sql(" And Ly_kb_Max >= ")
            .Number(c.Ly)
            .Sql(" And Lz_kb_Max >= ")
            .Number(c.Lz)
            .Sql(" And Lx_kb_Max >= ")
            .Number(c.Lx);
    return Fragment()
        .Sql(" And Ly_sh_Max >= ")
        .Number(c.Ly)
        .Sql(" And Lz_sh_Max >= ")
        .Number(c.Lz)
        .Sql(" And Lx_sh_Max >= ")
        .Number(c.Lx);
}

// The current row of a walk, with the columns a step reads found once.
class RowView {
  public:
    RowView(const DataTable& rows, const std::array<int, kMaxStepColumns>& columns)
        : m_rows(rows), m_columns(columns)
    {
    }
    void setRow(int row) { m_row = row; }
    double operator()(int i) const { return m_rows.value(m_row, m_columns[std::size_t(i)]).toDouble(); }

  private:
    const DataTable& m_rows;
    const std::array<int, kMaxStepColumns>& m_columns;
    int m_row = 0;
};

// A curve-based limit depends on the row only through its size and lead (and
// the abscissa): rows sharing them share the value, so one walk asks the curves
// once per distinct set instead of once per row.
template <class Value> class CurveMemo {
  public:
    template <class Compute> Value Get(double size, double lead, double x, Compute&& compute)
    {
        const Key key{std::bit_cast<quint64>(size), std::bit_cast<quint64>(lead), std::bit_cast<quint64>(x)};
        const auto it = m_values.find(key);
        if (it != m_values.end()) return it->second;
        const Value value = compute();
        m_values.emplace(key, value);
        return value;
    }

  private:
    using Key = std::array<quint64, 3>;
    std::map<Key, Value> m_values;
};

// One run of narrowing. The caller's filter gets the documented text, id
// exclusions as " And ID <> n". The SQL run here carries the same conditions
// with all exclusions in one " And ID NOT IN (...)": thousands of <> terms
// would be slow in SQLite and overrun its expression depth limit.
//
// Narrow steps only ask whether a row is left (Limit 1); the rows themselves
// are read once before a row walk and once at the end, and rows excluded by a
// walk are dropped in memory rather than read again.
class FilterRun {
  public:
    FilterRun(TEngineContext& ctx, QString& filter) : m_ctx(ctx), m_filter(filter)
    {
        m_filter.clear();
        m_filter.reserve(256);
        m_base.reserve(256);
    }

    // Appends without a query.
    void Append(const Fragment& f)
    {
        if (!f.writable()) {
            m_writable = false;
            return;
        }
        m_filter += f.text();
        m_base += f.text();
    }

    // False: the run ends with code().
    bool Narrow(const Fragment& f, int code)
    {
        if (!m_writable || !f.writable()) return Fail(code);
        Append(f);
        m_queried = true;
        m_loaded = false;
        if (!AnyRowLeft()) return Fail(code);
        m_lastCode = code;
        return true;
    }

    // Walks the rows left so far; every row on which pass is false is excluded.
    // pass gets the values of `columns` of the current row (ctx.QueryResult's
    // current row is the same one, for the allowable-value operations). A
    // column the rows lack makes the step fail, as a query naming it would.
    template <class Pass> bool ExcludeRows(std::initializer_list<const char*> columns, int code, Pass&& pass)
    {
        if (!m_writable) return Fail(code);
        m_queried = true;
        if (!m_loaded && !Load()) return Fail(code);
        DataTable& rows = m_ctx.QueryResult;
        const int idColumn = rows.columnIndex(QStringLiteral("ID"));
        if (idColumn < 0) return MissingColumn("ID");
        std::array<int, kMaxStepColumns> found{};
        Q_ASSERT(columns.size() <= found.size());
        std::size_t n = 0;
        for (const char* name : columns) {
            found[n] = rows.columnIndex(QLatin1String(name));
            if (found[n++] < 0) return MissingColumn(name);
        }
        RowView view(rows, found);

        QVector<qint64> excluded;
        QVector<qint64> kept;
        bool keptWithoutId = false;
        for (rows.first(); !rows.eof(); rows.next()) {
            const int r = rows.recNo();
            bool idOk = false;
            const qint64 id = rows.value(r, idColumn).toLongLong(&idOk);
            if (Dropped(idOk, id)) continue;
            view.setRow(r);
            if (pass(view)) {
                if (idOk)
                    kept.append(id);
                else
                    keptWithoutId = true;
                continue;
            }
            // The documented text would name no id here: a broken filter.
            if (!idOk) return Fail(code);
            excluded.append(id);
            m_filter += QLatin1String(" And ID <> ");
            m_filter += QString::number(id);
        }
        // A curve that could not be read judged nothing: no row goes for it.
        if (m_ctx.QueryFailed()) return Fail(code);
        for (qint64 id : excluded) {
            if (m_excluded.contains(id)) continue;
            m_excluded.insert(id);
            if (!m_idList.isEmpty()) m_idList += QLatin1Char(',');
            m_idList += QString::number(id);
        }
        if (!excluded.isEmpty()) m_stale = true;

        bool anyLeft = keptWithoutId && m_excluded.isEmpty();
        for (qint64 id : kept)
            if (!m_excluded.contains(id)) {
                anyLeft = true;
                break;
            }
        if (!anyLeft) return Fail(code);
        m_lastCode = code;
        return true;
    }

    // Result 0: ctx.QueryResult gets exactly the rows the filter selects.
    int Finish()
    {
        if (!m_queried) {
            m_ctx.QueryResult.close(); // only the temperature range was read
            return JudgeCode::Ok;
        }
        if (m_loaded) {
            if (m_stale) DropExcludedRows();
            m_ctx.QueryResult.first(); // as a fresh query leaves it
            return JudgeCode::Ok;
        }
        // Only a database changed under the run fails here.
        if (!Load()) {
            Fail(m_lastCode);
            return m_code;
        }
        return JudgeCode::Ok;
    }

    // A failed statement ends the run as such, whatever step it broke.
    bool Fail(int code)
    {
        m_code = m_ctx.QueryFailed() ? JudgeCode::DatabaseError : code;
        m_ctx.QueryResult.close();
        return false;
    }
    int code() const { return m_code; }

  private:
    QString EvalFilter() const
    {
        if (m_idList.isEmpty()) return m_base;
        QString sql;
        sql.reserve(m_base.size() + m_idList.size() + 20);
        sql += m_base;
        sql += QLatin1String(" And ID NOT IN (");
        sql += m_idList;
        sql += QLatin1Char(')');
        return sql;
    }

    // The base always starts with " And " (the model or the stroke fragment).
    bool AnyRowLeft()
    {
        const QString filter = EvalFilter();
        Q_ASSERT(filter.startsWith(QLatin1String(" And ")));
        DataTable probe;
        const QString sql = "Select 1 From Actuator Where " + filter.mid(5) + " Limit 1";
        if (!m_ctx.DM.RunCommand(sql, probe)) {
            if (m_ctx.QueryFailure.isEmpty())
                m_ctx.QueryFailure = sql + QStringLiteral(": ") + m_ctx.DM.lastError();
            return false;
        }
        return probe.rowCount() > 0;
    }

    bool Load()
    {
        m_loaded = RunActuatorQuery(m_ctx, EvalFilter());
        m_stale = false;
        return m_loaded;
    }

    // The rows lack a column a step reads: as a statement naming it would fail.
    bool MissingColumn(const char* column)
    {
        if (m_ctx.QueryFailure.isEmpty())
            m_ctx.QueryFailure = ActuatorFilterSql(EvalFilter()) + QStringLiteral(": no such column: ") +
                                 QLatin1String(column);
        return Fail(JudgeCode::DatabaseError);
    }

    // A row whose id is missing survives no exclusion at all (NULL <> n holds for no row).
    bool Dropped(bool idOk, qint64 id) const
    {
        return idOk ? m_excluded.contains(id) : !m_excluded.isEmpty();
    }

    void DropExcludedRows()
    {
        DataTable& t = m_ctx.QueryResult;
        const int idColumn = t.columnIndex(QStringLiteral("ID"));
        QVector<QVector<QVariant>> rows;
        rows.reserve(t.rowCount());
        for (int r = 0; r < t.rowCount(); ++r) {
            bool idOk = false;
            const qint64 id = t.value(r, idColumn).toLongLong(&idOk);
            if (!Dropped(idOk, id)) rows.append(t.row(r));
        }
        DataTable left(t.columns(), std::move(rows));
        left.open();
        t = std::move(left);
        m_stale = false;
    }

    TEngineContext& m_ctx;
    QString& m_filter;
    QString m_base;   // the filter without id exclusions
    QString m_idList; // excluded ids, comma separated
    QSet<qint64> m_excluded;
    bool m_writable = true; // false once a fragment had a value without a text
    bool m_queried = false;
    bool m_loaded = false; // QueryResult holds the rows of the filter (plus m_stale ones)
    bool m_stale = false;  // QueryResult still holds rows excluded since it was read
    int m_lastCode = JudgeCode::DatabaseError;
    int m_code = JudgeCode::Ok;
};

// -1 when the table's temperature range cannot be read, 1 when the ambient
// temperature lies outside it (or is no number), 0 otherwise.
int CheckTemperature(TEngineContext& ctx, double temperature)
{
    if (!ctx.ExecuteQuery(TemperatureRangeSql()) || ctx.QueryResult.rowCount() != 1)
        return JudgeCode::DatabaseError;
    const int low = ctx.QueryResult.asInteger(QStringLiteral("TemperatureMin"));
    const int high = ctx.QueryResult.asInteger(QStringLiteral("TemperatureMax"));
    if (!(low <= temperature && temperature <= high)) return JudgeCode::Temperature;
    return JudgeCode::Ok;
}

bool DutyRatioInRange(double ratio)
{
    return 0 <= ratio && ratio <= 100;
}

// Either acceleration above 2000 mm/s2 (a value that is no number counts as
// above, so that the a_Max step reading it fails).
bool AboveAcceleration2000(const TConditionJudge& c)
{
    return !(c.a1 <= 2000 && c.a2 <= 2000);
}

int RodHorizontalChain(FilterRun& run, const TConditionJudge& c)
{
    if (!run.Narrow(SpeedFragment(c.V, false), JudgeCode::Speed)) return run.code();
    if (AboveAcceleration2000(c)) {
        if (!run.Narrow(AccelFragment(c.a1), JudgeCode::Acceleration)) return run.code();
        if (!run.Narrow(DecelFragment(c.a2), JudgeCode::Deceleration)) return run.code();
        if (!run.Narrow(MassFragment("m_Max_horizontal_3000", c.m), JudgeCode::HorizontalMass))
            return run.code();
    }
    else if (!run.Narrow(MassFragment("m_Max_horizontal_2000", c.m), JudgeCode::HorizontalMass)) {
        return run.code();
    }
    return run.Finish();
}

int RodVerticalChain(FilterRun& run, TEngineContext& ctx, const TConditionJudge& c)
{
    if (!run.Narrow(AccelFragment(c.a1), JudgeCode::Acceleration)) return run.code();
    if (!run.Narrow(DecelFragment(c.a2), JudgeCode::Deceleration)) return run.code();
    if (!run.Narrow(SpeedFragment(c.V, true), JudgeCode::Speed)) return run.code();
    // m_Max_vertical -1: the allowable mass comes from the curves; no curve value excludes the row.
    CurveMemo<TCurveResult> curves;
    const bool ok = run.ExcludeRows(
        {"m_Max_vertical", "Size_DB", "Feed_screw_lead"}, JudgeCode::AllowableMass, [&](const RowView& row) {
            const double fixed = row(0);
            if (fixed != -1) return c.m <= fixed;
            const TCurveResult curve =
                curves.Get(row(1), row(2), c.V, [&] { return RodVerticalMassCurve(ctx, c, c.V); });
            return curve.Failed == 0 && c.m <= curve.Y;
        });
    if (!ok) return run.code();
    return run.Finish();
}

constexpr std::initializer_list<const char*> kRodPushingColumns = {
    "F_Min", "F_Max_1", "F_Max_2", "F_Max_3", "F_Max_4", "Motor_type_ID", "Size_DB"};
constexpr std::initializer_list<const char*> kRodEndLoadColumns = {"F", "k", "L1", "L2", "D"};

bool ExcludeRodPushingForce(FilterRun& run, TEngineContext& ctx, const TConditionJudge& c)
{
    return run.ExcludeRows(kRodPushingColumns, JudgeCode::PushingForce, [&](const RowView& row) {
        return row(0) <= c.F && c.F <= RodMaxPushingForce(ctx, c);
    });
}

bool ExcludeRodEndLoad(FilterRun& run, TEngineContext& ctx, const TConditionJudge& c, double mass, int code)
{
    return run.ExcludeRows(kRodEndLoadColumns, code, [&](const RowView&) {
        return kGravity * mass <= RodLateralAllowableLoad(ctx, c);
    });
}

int SelectRod(FilterRun& run, TEngineContext& ctx, const TConditionJudge& c)
{
    if (c.Use > 1 || c.Guide > 1 || c.Mounting > 1) return JudgeCode::DatabaseError;
    if (!run.Narrow(SeriesFragment(c.Series), JudgeCode::SeriesStroke)) return run.code();
    const bool vertical = c.Mounting == 1;

    if (c.Use == 0) {
        if (vertical) return RodVerticalChain(run, ctx, c);
        if (c.Guide == 1) {
            if (!run.Narrow(RodStrokeFragment(c), JudgeCode::RodStroke)) return run.code();
            if (!ExcludeRodEndLoad(run, ctx, c, c.m, JudgeCode::RodEndLoad)) return run.code();
        }
        return RodHorizontalChain(run, c);
    }

    if (!DutyRatioInRange(c.Time_Ratio)) return JudgeCode::DutyRatio;
    if (!ExcludeRodPushingForce(run, ctx, c)) return run.code();
    if (c.Guide == 0) {
        // The jig must be carried at the slowest speed, where the pushing check is made.
        CurveMemo<TCurveResult> curves;
        const bool ok = run.ExcludeRows(
            {"v_min", "Size_DB", "Feed_screw_lead"}, JudgeCode::JigMass, [&](const RowView& row) {
                const double vMin = row(0);
                const TCurveResult curve =
                    curves.Get(row(1), row(2), vMin, [&] { return RodVerticalMassCurve(ctx, c, vMin); });
                return curve.Failed == 0 && c.m_jig <= curve.Y;
            });
        if (!ok) return run.code();
    }
    else if (!vertical) {
        if (!run.Narrow(RodStrokeFragment(c), JudgeCode::RodStroke)) return run.code();
        if (!ExcludeRodEndLoad(run, ctx, c, c.m_jig, JudgeCode::JigMass)) return run.code();
    }
    if (!run.Narrow(AccelFragment(c.a1), JudgeCode::Acceleration)) return run.code();
    if (!run.Narrow(DecelFragment(c.a2), JudgeCode::Deceleration)) return run.code();
    if (!run.Narrow(SpeedFragment(c.V, vertical), JudgeCode::Speed)) return run.code();
    return run.Finish();
}

int SelectSlider(FilterRun& run, TEngineContext& ctx, const TConditionJudge& c)
{
    if (c.Mounting > 2 || (c.Mounting < 2 && c.Drive != 1 && c.Drive != 2)) return JudgeCode::DatabaseError;
    run.Append(SeriesFragment(c.Series));
    if (!run.Narrow(AccelFragment(c.a1), JudgeCode::Acceleration)) return run.code();
    if (!run.Narrow(DecelFragment(c.a2), JudgeCode::Deceleration)) return run.code();
    run.Append(MountingFragment(c.Mounting));
    const bool vertical = c.Mounting == 2;
    if (!vertical) run.Append(DriveFragment(c.Drive));
    // The vertical slider is limited by the horizontal top speed too.
    if (!run.Narrow(SpeedFragment(c.V, false), JudgeCode::Speed)) return run.code();

    // Motor type 0 takes its allowable mass from the curves, other types from a column.
    CurveMemo<double> masses;
    const bool massOk = run.ExcludeRows(
        {"Motor_type_ID", vertical ? "m_Max_vertical" : "m_Max_horizontal", "Size_DB", "Feed_screw_lead"},
        JudgeCode::AllowableMass, [&](const RowView& row) {
            if (int(row(0)) != 0) return c.m <= row(1);
            const double allowable = masses.Get(row(2), row(3), 0, [&] {
                if (vertical) return SliderVerticalAllowableMass(ctx, c);
                return c.Drive == 1 ? SliderDrive1AllowableMass(ctx, c) : SliderDrive2AllowableMass(ctx, c);
            });
            return allowable != -1 && c.m <= allowable;
        });
    if (!massOk) return run.code();
    if (!run.Narrow(OverhangFragment(c, c.Mounting), JudgeCode::OverhangLimit)) return run.code();

    // A load factor that cannot be worked out (-1) keeps the row.
    CurveMemo<double> factors;
    const bool factorOk =
        run.ExcludeRows({"Size_DB", "Feed_screw_lead"}, JudgeCode::LoadFactor, [&](const RowView& row) {
            return factors.Get(row(0), row(1), 0, [&] {
                return vertical ? SliderVerticalMomentLoadFactor(ctx, c, 1)
                                : SliderMomentLoadFactor(ctx, c, 1);
            }) <= 1;
        });
    if (!factorOk) return run.code();
    return run.Finish();
}

int SelectTable(FilterRun& run, TEngineContext& ctx, const TConditionJudge& c)
{
    if (c.Use > 1 || c.Mounting > 2) return JudgeCode::DatabaseError;
    if (!run.Narrow(SeriesFragment(c.Series), JudgeCode::SeriesStroke)) return run.code();

    if (c.Use == 0) {
        if (!run.Narrow(AccelFragment(c.a1), JudgeCode::Acceleration)) return run.code();
        if (!run.Narrow(DecelFragment(c.a2), JudgeCode::Deceleration)) return run.code();
        CurveMemo<double> factors;
        if (c.Mounting != 2) {
            if (!run.Narrow(SpeedFragment(c.V, false), JudgeCode::Speed)) return run.code();
            if (!run.Narrow(MassFragment("m_Max_horizontal", c.m), JudgeCode::HorizontalMass))
                return run.code();
            if (!run.Narrow(OverhangFragment(c, c.Mounting), JudgeCode::OverhangLimit)) return run.code();
            const bool ok = run.ExcludeRows(
                {"Size_DB", "Feed_screw_lead"}, JudgeCode::LoadFactor, [&](const RowView& row) {
                    return factors.Get(row(0), row(1), 0, [&] { return TableMomentLoadFactor(ctx, c, 1); }) <=
                           1;
                });
            if (!ok) return run.code();
            return run.Finish();
        }
        if (!run.Narrow(SpeedFragment(c.V, true), JudgeCode::Speed)) return run.code();
        CurveMemo<double> masses;
        const bool massOk = run.ExcludeRows({"Motor_type_ID", "m_Max_vertical", "Size_DB", "Feed_screw_lead"},
                                            JudgeCode::AllowableMass, [&](const RowView& row) {
                                                if (int(row(0)) != 0) return c.m <= row(1);
                                                const double allowable = masses.Get(row(2), row(3), 0, [&] {
                                                    return TableVerticalAllowableMass(ctx, c);
                                                });
                                                return allowable != -1 && c.m <= allowable;
                                            });
        if (!massOk) return run.code();
        if (!run.Narrow(OverhangFragment(c, 2), JudgeCode::OverhangLimit)) return run.code();
        const bool ok = run.ExcludeRows(
            {"Size_DB", "Feed_screw_lead"}, JudgeCode::VerticalLoadFactor, [&](const RowView& row) {
                return factors.Get(row(0), row(1), 0,
                                   [&] { return TableVerticalMomentLoadFactor(ctx, c, 1); }) <= 1;
            });
        if (!ok) return run.code();
        return run.Finish();
    }

    if (!DutyRatioInRange(c.Time_Ratio)) return JudgeCode::DutyRatio;
    const int forceCode = c.Mounting == 0 ? JudgeCode::PushingForce : JudgeCode::VerticalPushingForce;
    const bool forceOk =
        run.ExcludeRows({"F_Min", "F_Max_1", "F_Max_2", "w_Table"}, forceCode, [&](const RowView& row) {
            const double required = TableRequiredPushingForce(ctx, c);
            return required >= row(0) && TableMaxPushingForce(ctx, c) >= required;
        });
    if (!forceOk) return run.code();
    if (!run.Narrow(AccelFragment(c.a1), JudgeCode::Acceleration)) return run.code();
    if (!run.Narrow(DecelFragment(c.a2), JudgeCode::Deceleration)) return run.code();
    if (!run.Narrow(SpeedFragment(c.V, c.Mounting != 0), JudgeCode::Speed)) return run.code();
    return run.Finish();
}

int Select(TEngineContext& ctx, const TConditionJudge& c, QString& filter, const QString& modelNo)
{
    FilterRun run(ctx, filter);
    if (!modelNo.isEmpty()) run.Append(ModelFragment(modelNo));
    run.Append(StrokeFragment(c.StrokeStd));

    if (const int code = CheckTemperature(ctx, c.Temperature); code != JudgeCode::Ok) return code;

    if (c.Series == QLatin1String("QDR")) return SelectRod(run, ctx, c);
    if (c.Series == QLatin1String("QDS")) return SelectSlider(run, ctx, c);
    if (c.Series == QLatin1String("QDT")) return SelectTable(run, ctx, c);
    return JudgeCode::DatabaseError;
}

int Check(TEngineContext& ctx, const TConditionJudge& c, const QString& modelNo)
{
    QString filter;
    FilterRun run(ctx, filter);
    run.Append(ModelFragment(modelNo));

    if (const int code = CheckTemperature(ctx, c.Temperature); code != JudgeCode::Ok) return code;

    if (c.TypeID == 1) {
        if (c.Guide == 1 && c.Mounting == 0 && !run.Narrow(RodStrokeFragment(c), CheckCode::RodStroke))
            return run.code();
    }
    else if (c.TypeID == 2 || (c.TypeID == 3 && c.Use == 0)) {
        if (c.Mounting <= 2 && !run.Narrow(OverhangFragment(c, c.Mounting), CheckCode::OverhangLimit))
            return run.code();
    }
    return run.Finish();
}

} // namespace

int SelectByConditions(TEngineContext& ctx, TConditionJudge c, QString& filter, const QString& modelNo)
{
    ctx.ClearQueryFailure();
    int code = Select(ctx, c, filter, modelNo);
    if (ctx.QueryFailed()) code = JudgeCode::DatabaseError;
    // Whatever query ran last (the temperature range, a probe) is no answer.
    if (code != JudgeCode::Ok) ctx.QueryResult.close();
    return code;
}

int CheckModel(TEngineContext& ctx, TConditionJudge c, const QString& modelNo)
{
    ctx.ClearQueryFailure();
    if (modelNo.isEmpty()) {
        ctx.QueryResult.close();
        return CheckCode::DatabaseError;
    }
    int code = Check(ctx, c, modelNo);
    if (ctx.QueryFailed()) code = CheckCode::DatabaseError;
    if (code != CheckCode::Ok) ctx.QueryResult.close();
    return code;
}

} // namespace sizing
