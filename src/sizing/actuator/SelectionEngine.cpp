#include "sizing/actuator/SelectionEngine.h"

#include "sizing/actuator/ActuatorCatalogue.h"
#include "sizing/actuator/ActuatorQuery.h"
#include "sizing/actuator/AllowableValues.h"
#include "sizing/core/DM.h"
#include "sizing/core/DataTable.h"
#include "sizing/core/NumberText.h"

#include <QHash>
#include <QSet>
#include <QVarLengthArray>
#include <QVector>
#include <array>
#include <bit>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace sizing {

namespace {

constexpr double kGravity = 9.8; // N per kg
constexpr int kMaxStepColumns = 8;

// How a row's column stands against a condition value in a filter term.
enum class Compare {
    Equal,   // column = value
    AtMost,  // column <= value: the column is a lower limit of the value
    AtLeast, // column >= value: the column is an upper limit of the value
};

// One " And <column><op><value>" of a filter, with the condition field the
// value comes from.
struct Term {
    enum class Kind { Number, Integer, Text };
    const char* column = nullptr;
    const char* op = nullptr; // as written between column and value
    Compare compare = Compare::Equal;
    const char* quantity = nullptr;
    Kind kind = Kind::Number;
    double number = 0;
    QString text;
};

// Part of a filter: numbers written through FilterNumber, texts through
// SqlText. A value that is not a finite number has no text; the fragment is
// then unwritable and the step that needs it fails without a query. The terms
// stay apart, so that a filter can be judged on rows in memory as well.
class Fragment {
  public:
    Fragment& Number(const char* column, const char* op, Compare compare, const char* quantity, double value)
    {
        Term& t = m_terms.emplace_back();
        t.column = column;
        t.op = op;
        t.compare = compare;
        t.quantity = quantity;
        t.number = value;
        if (!std::isfinite(value)) m_writable = false;
        return *this;
    }
    Fragment& Integer(const char* column, const char* op, const char* quantity, qint64 value)
    {
        Number(column, op, Compare::Equal, quantity, double(value));
        m_terms.back().kind = Term::Kind::Integer;
        return *this;
    }
    Fragment& Text(const char* column, const char* op, const char* quantity, const QString& value)
    {
        Number(column, op, Compare::Equal, quantity, 0);
        m_terms.back().kind = Term::Kind::Text;
        m_terms.back().text = value;
        return *this;
    }
    // The SQL of a writable fragment.
    QString text() const
    {
        QString sql;
        for (const Term& t : m_terms) {
            sql += QLatin1String(" And ");
            sql += QLatin1String(t.column);
            sql += QLatin1String(t.op);
            switch (t.kind) {
            case Term::Kind::Number: sql += FilterNumber(t.number); break;
            case Term::Kind::Integer: sql += QString::number(qint64(t.number)); break;
            case Term::Kind::Text: sql += SqlText(t.text); break;
            }
        }
        return sql;
    }
    bool writable() const { return m_writable; }
    const QVarLengthArray<Term, 3>& terms() const { return m_terms; }

  private:
    QVarLengthArray<Term, 3> m_terms;
    bool m_writable = true;
};

Fragment ModelFragment(const QString& model)
{
    return Fragment().Text("Model_No", "=", "Model_No", model);
}
Fragment StrokeFragment(double strokeStd)
{
    return Fragment().Number("Stroke", "=", Compare::Equal, "StrokeStd", strokeStd);
}
Fragment SeriesFragment(const QString& series)
{
    return Fragment().Text("Series", " =", "Series", series);
}
Fragment AccelFragment(double a1)
{
    return Fragment().Number("a_Max", " >= ", Compare::AtLeast, "a1", a1);
}
Fragment DecelFragment(double a2)
{
    return Fragment().Number("a_Max", " >= ", Compare::AtLeast, "a2", a2);
}
Fragment MountingFragment(int mounting)
{
    return Fragment().Integer("MountingID", " =", "Mounting", mounting);
}
Fragment DriveFragment(int drive)
{
    return Fragment().Integer("Drive_ID", " =", "Drive", drive);
}

Fragment SpeedFragment(double v, bool vertical)
{
    return Fragment()
        .Number("v_min", " <= ", Compare::AtMost, "V", v)
        .Number(vertical ? "V_Max_Vertical" : "V_Max_horizontal", " >= ", Compare::AtLeast, "V", v);
}

// The value is stroke plus L; the term is named by L, the part the engineer chooses.
Fragment RodStrokeFragment(const TConditionJudge& c)
{
    return Fragment().Number("st_max", " >= ", Compare::AtLeast, "L", c.Stroke + c.L);
}

Fragment MassFragment(const char* column, double m)
{
    return Fragment().Number(column, " >= ", Compare::AtLeast, "m", m);
}

// Overhang limits by mounting: 0 horizontal (sh), 1 wall (kb), 2 vertical (st,
// which has no Lx limit).
Fragment OverhangFragment(const TConditionJudge& c, int mounting)
{
    if (mounting == 2)
        return Fragment()
            .Number("Ly_st_Max", " >= ", Compare::AtLeast, "Ly", c.Ly)
            .Number("Lz_st_Max", " >= ", Compare::AtLeast, "Lz", c.Lz);
    if (mounting == 1)
        return Fragment()
            .Number("Ly_kb_Max", " >= ", Compare::AtLeast, "Ly", c.Ly)
            .Number("Lz_kb_Max", " >= ", Compare::AtLeast, "Lz", c.Lz)
            .Number("Lx_kb_Max", " >= ", Compare::AtLeast, "Lx", c.Lx);
    return Fragment()
        .Number("Ly_sh_Max", " >= ", Compare::AtLeast, "Ly", c.Ly)
        .Number("Lz_sh_Max", " >= ", Compare::AtLeast, "Lz", c.Lz)
        .Number("Lx_sh_Max", " >= ", Compare::AtLeast, "Lx", c.Lx);
}

// What a row walk decides for one row: kept or not, and what it compared.
struct RowVerdict {
    bool pass = true;
    const char* quantity = nullptr;
    double value = 0;
    double limit = 0;
    bool lowerLimit = false;
};

// The value must not exceed the limit; a limit that is NaN (none) fails.
RowVerdict NotAbove(const char* quantity, double value, double limit)
{
    return RowVerdict{value <= limit, quantity, value, limit, false};
}
// The value must reach the limit.
RowVerdict NotBelow(const char* quantity, double value, double limit)
{
    return RowVerdict{value >= limit, quantity, value, limit, true};
}
constexpr double kNoLimit = std::numeric_limits<double>::quiet_NaN();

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

    TEngineContext& Context() { return m_ctx; }
    int Temperature(double temperature);

    // Appends without a query.
    void Append(const Fragment& f)
    {
        if (!f.writable()) {
            m_writable = false;
            return;
        }
        const QString text = f.text();
        m_filter += text;
        m_base += text;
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
            if (pass(view).pass) {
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

// The number a filter term holds as the database reads it back: FilterNumber
// writes 15 significant digits.
double SqlValue(double value)
{
    return FilterNumber(value).toDouble();
}

bool TermHolds(const TActuatorCatalogue& catalogue, const Term& t, int row, double column)
{
    if (t.kind == Term::Kind::Text) {
        const QVariant v = catalogue.Rows().value(row, catalogue.ColumnIndex(t.column));
        return !v.isNull() && v.toString() == t.text;
    }
    if (std::isnan(column)) return false; // NULL compares as nothing
    double value = t.number;
    // Only a column within the written digits of the value can tell the two apart.
    // A whole number below 10^15 is written exactly.
    if (t.kind == Term::Kind::Number && std::abs(column - value) <= 1e-13 * std::abs(value) &&
        !(value == std::trunc(value) && std::abs(value) < 1e15))
        value = SqlValue(value);
    switch (t.compare) {
    case Compare::Equal: return column == value;
    case Compare::AtMost: return column <= value;
    case Compare::AtLeast: return column >= value;
    }
    return false;
}

// The same run as FilterRun on the rows of a catalogue copy held in memory,
// without a statement: every step keeps exactly the rows the statement would.
// The rows left are in the order of the query. With a failure record each
// dropped row keeps the check it failed.
class MemoryRun {
  public:
    MemoryRun(TEngineContext& outer, const TActuatorCatalogue& catalogue, QVector<int> rows,
              bool recordFailures = false)
        : m_catalogue(catalogue),
          m_table(catalogue.Rows()), m_ctx{outer.DM, m_table, outer.Curves, {}, {}, outer.Catalogue},
          m_rows(std::move(rows)), m_record(recordFailures)
    {
    }

    TEngineContext& Context() { return m_ctx; }
    const QVector<int>& Rows() const { return m_rows; }
    // The failure of a dropped row, when it was recorded.
    const TCheckFailure* FailureOf(int row) const
    {
        for (const auto& [r, f] : m_failures)
            if (r == row) return &f;
        return nullptr;
    }

    int Temperature(double temperature)
    {
        const int row = m_catalogue.TemperatureRangeRow();
        if (row < 0) return JudgeCode::DatabaseError;
        m_table.setRecNo(row);
        const int low = m_table.asInteger(QStringLiteral("TemperatureMin"));
        const int high = m_table.asInteger(QStringLiteral("TemperatureMax"));
        if (!(low <= temperature && temperature <= high)) return JudgeCode::Temperature;
        return JudgeCode::Ok;
    }

    // A term without a code: the rows it drops are said at the next step.
    void Append(const Fragment& f)
    {
        // A column the table lacks fails the next step as the statement would.
        if (!f.writable() || !Apply(f, kPendingCode)) m_writable = false;
    }

    bool Narrow(const Fragment& f, int code)
    {
        SettlePending(code);
        if (!m_writable || !f.writable()) {
            for (const Term& t : f.terms())
                if (!std::isfinite(t.number)) {
                    for (int r : m_rows)
                        Record(r, code, t.quantity, t.number, Column(t, r), t.compare);
                    break;
                }
            return Fail(code);
        }
        if (!Apply(f, code)) return false;
        if (m_rows.isEmpty()) return Fail(code);
        return true;
    }

    template <class Pass> bool ExcludeRows(std::initializer_list<const char*> columns, int code, Pass&& pass)
    {
        SettlePending(code);
        if (!m_writable) return Fail(code);
        std::array<int, kMaxStepColumns> found{};
        std::size_t n = 0;
        for (const char* name : columns) {
            found[n] = m_catalogue.ColumnIndex(name);
            if (found[n++] < 0) return MissingColumn(name);
        }
        if (m_rows.isEmpty()) return Fail(code);
        RowView view(m_table, found);
        QVector<int> kept;
        kept.reserve(m_rows.size());
        for (int r : m_rows) {
            m_table.setRecNo(r);
            view.setRow(r);
            const RowVerdict v = pass(view);
            if (v.pass) {
                kept.append(r);
                continue;
            }
            if (m_record)
                m_failures.emplace_back(r, Failure(code, v.quantity, v.value, v.limit, v.lowerLimit));
        }
        m_rows = std::move(kept);
        if (m_ctx.QueryFailed()) return Fail(code);
        if (m_rows.isEmpty()) return Fail(code);
        return true;
    }

    int Finish() { return JudgeCode::Ok; }

    bool Fail(int code)
    {
        m_code = m_ctx.QueryFailed() ? JudgeCode::DatabaseError : code;
        return false;
    }
    int code() const { return m_code; }

    static TCheckFailure Failure(int code, const char* quantity, double value, double limit, bool lower)
    {
        TCheckFailure f;
        f.Code = code;
        f.Quantity = QLatin1String(quantity);
        f.Value = value;
        f.Limit = limit;
        f.LowerLimit = lower;
        f.LoadFactor = lower ? limit / value : value / limit;
        if (!std::isfinite(f.LoadFactor)) f.LoadFactor = kNoLimit;
        return f;
    }

  private:
    static constexpr int kPendingCode = std::numeric_limits<int>::min();

    double Column(const Term& t, int row) const
    {
        if (t.kind == Term::Kind::Text) return kNoLimit;
        const QVector<double>& values = m_catalogue.Numbers(t.column);
        return values.isEmpty() ? kNoLimit : values[row];
    }

    // Drops the rows a term of f does not hold on; false for a column the table lacks.
    bool Apply(const Fragment& f, int code)
    {
        for (const Term& t : f.terms())
            if (m_catalogue.ColumnIndex(t.column) < 0) {
                MissingColumn(t.column);
                return false;
            }
        QVector<int> kept;
        kept.reserve(m_rows.size());
        for (int r : m_rows) {
            const Term* failed = nullptr;
            for (const Term& t : f.terms())
                if (!TermHolds(m_catalogue, t, r, Column(t, r))) {
                    failed = &t;
                    break;
                }
            if (!failed) {
                kept.append(r);
                continue;
            }
            Record(r, code, failed->quantity, failed->number, Column(*failed, r), failed->compare);
        }
        m_rows = std::move(kept);
        return true;
    }

    void Record(int row, int code, const char* quantity, double value, double column, Compare compare)
    {
        if (!m_record || FailureOf(row)) return;
        if (code == kPendingCode) m_pending = true;
        if (compare == Compare::Equal) {
            // A choice the row does not offer: its own choice stands as the limit, no factor.
            TCheckFailure f = Failure(code, quantity, value, column, false);
            f.LoadFactor = kNoLimit;
            f.Choice = true;
            m_failures.emplace_back(row, f);
            return;
        }
        m_failures.emplace_back(row, Failure(code, quantity, value, column, compare == Compare::AtMost));
    }

    void SettlePending(int code)
    {
        if (!m_pending) return;
        m_pending = false;
        for (auto& [row, f] : m_failures)
            if (f.Code == kPendingCode) f.Code = code;
    }

    bool MissingColumn(const char* column)
    {
        if (m_ctx.QueryFailure.isEmpty())
            m_ctx.QueryFailure = QStringLiteral("Actuator: no such column: ") + QLatin1String(column);
        return Fail(JudgeCode::DatabaseError);
    }

    const TActuatorCatalogue& m_catalogue;
    DataTable m_table; // shares the catalogue's rows; only its current row is its own
    TEngineContext m_ctx;
    QVector<int> m_rows;
    bool m_record = false;
    std::vector<std::pair<int, TCheckFailure>> m_failures;
    bool m_pending = false; // a failure waits for the code of the next step
    bool m_writable = true;
    int m_code = JudgeCode::Ok;
};

// -1 when the table's temperature range cannot be read, 1 when the ambient
// temperature lies outside it (or is no number), 0 otherwise.
int FilterRun::Temperature(double temperature)
{
    if (!m_ctx.ExecuteQuery(TemperatureRangeSql()) || m_ctx.QueryResult.rowCount() != 1)
        return JudgeCode::DatabaseError;
    const int low = m_ctx.QueryResult.asInteger(QStringLiteral("TemperatureMin"));
    const int high = m_ctx.QueryResult.asInteger(QStringLiteral("TemperatureMax"));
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

template <class Run> int RodHorizontalChain(Run& run, const TConditionJudge& c)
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

template <class Run> int RodVerticalChain(Run& run, TEngineContext& ctx, const TConditionJudge& c)
{
    if (!run.Narrow(AccelFragment(c.a1), JudgeCode::Acceleration)) return run.code();
    if (!run.Narrow(DecelFragment(c.a2), JudgeCode::Deceleration)) return run.code();
    if (!run.Narrow(SpeedFragment(c.V, true), JudgeCode::Speed)) return run.code();
    // m_Max_vertical -1: the allowable mass comes from the curves; no curve value excludes the row.
    CurveMemo<TCurveResult> curves;
    const bool ok = run.ExcludeRows(
        {"m_Max_vertical", "Size_DB", "Feed_screw_lead"}, JudgeCode::AllowableMass, [&](const RowView& row) {
            const double fixed = row(0);
            if (fixed != -1) return NotAbove("m", c.m, fixed);
            const TCurveResult curve =
                curves.Get(row(1), row(2), c.V, [&] { return RodVerticalMassCurve(ctx, c, c.V); });
            return NotAbove("m", c.m, curve.Failed == 0 ? curve.Y : kNoLimit);
        });
    if (!ok) return run.code();
    return run.Finish();
}

constexpr std::initializer_list<const char*> kRodPushingColumns = {
    "F_Min", "F_Max_1", "F_Max_2", "F_Max_3", "F_Max_4", "Motor_type_ID", "Size_DB"};
constexpr std::initializer_list<const char*> kRodEndLoadColumns = {"F", "k", "L1", "L2", "D"};

template <class Run> bool ExcludeRodPushingForce(Run& run, TEngineContext& ctx, const TConditionJudge& c)
{
    return run.ExcludeRows(kRodPushingColumns, JudgeCode::PushingForce, [&](const RowView& row) {
        if (!(row(0) <= c.F)) return NotBelow("F", c.F, row(0));
        return NotAbove("F", c.F, RodMaxPushingForce(ctx, c));
    });
}

// The load at the rod end, in N, against the lateral allowable load.
template <class Run>
bool ExcludeRodEndLoad(Run& run, TEngineContext& ctx, const TConditionJudge& c, double mass, int code,
                       const char* quantity)
{
    return run.ExcludeRows(kRodEndLoadColumns, code, [&](const RowView&) {
        return NotAbove(quantity, kGravity * mass, RodLateralAllowableLoad(ctx, c));
    });
}

template <class Run> int SelectRod(Run& run, TEngineContext& ctx, const TConditionJudge& c)
{
    if (c.Use > 1 || c.Guide > 1 || c.Mounting > 1) return JudgeCode::DatabaseError;
    if (!run.Narrow(SeriesFragment(c.Series), JudgeCode::SeriesStroke)) return run.code();
    const bool vertical = c.Mounting == 1;

    if (c.Use == 0) {
        if (vertical) return RodVerticalChain(run, ctx, c);
        if (c.Guide == 1) {
            if (!run.Narrow(RodStrokeFragment(c), JudgeCode::RodStroke)) return run.code();
            if (!ExcludeRodEndLoad(run, ctx, c, c.m, JudgeCode::RodEndLoad, "m")) return run.code();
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
                return NotAbove("m_jig", c.m_jig, curve.Failed == 0 ? curve.Y : kNoLimit);
            });
        if (!ok) return run.code();
    }
    else if (!vertical) {
        if (!run.Narrow(RodStrokeFragment(c), JudgeCode::RodStroke)) return run.code();
        if (!ExcludeRodEndLoad(run, ctx, c, c.m_jig, JudgeCode::JigMass, "m_jig")) return run.code();
    }
    if (!run.Narrow(AccelFragment(c.a1), JudgeCode::Acceleration)) return run.code();
    if (!run.Narrow(DecelFragment(c.a2), JudgeCode::Deceleration)) return run.code();
    if (!run.Narrow(SpeedFragment(c.V, vertical), JudgeCode::Speed)) return run.code();
    return run.Finish();
}

// An allowable mass of -1 (none from the curves) keeps no row.
RowVerdict AllowableMassVerdict(double m, double allowable)
{
    return NotAbove("m", m, allowable != -1 ? allowable : kNoLimit);
}

// A load factor that cannot be worked out (-1) keeps the row.
RowVerdict LoadFactorVerdict(double factor)
{
    return NotAbove("LoadFactor", factor, 1);
}

template <class Run> int SelectSlider(Run& run, TEngineContext& ctx, const TConditionJudge& c)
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
            if (int(row(0)) != 0) return NotAbove("m", c.m, row(1));
            return AllowableMassVerdict(c.m, masses.Get(row(2), row(3), 0, [&] {
                if (vertical) return SliderVerticalAllowableMass(ctx, c);
                return c.Drive == 1 ? SliderDrive1AllowableMass(ctx, c) : SliderDrive2AllowableMass(ctx, c);
            }));
        });
    if (!massOk) return run.code();
    if (!run.Narrow(OverhangFragment(c, c.Mounting), JudgeCode::OverhangLimit)) return run.code();

    CurveMemo<double> factors;
    const bool factorOk =
        run.ExcludeRows({"Size_DB", "Feed_screw_lead"}, JudgeCode::LoadFactor, [&](const RowView& row) {
            return LoadFactorVerdict(factors.Get(row(0), row(1), 0, [&] {
                return vertical ? SliderVerticalMomentLoadFactor(ctx, c, 1)
                                : SliderMomentLoadFactor(ctx, c, 1);
            }));
        });
    if (!factorOk) return run.code();
    return run.Finish();
}

template <class Run> int SelectTable(Run& run, TEngineContext& ctx, const TConditionJudge& c)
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
                    return LoadFactorVerdict(
                        factors.Get(row(0), row(1), 0, [&] { return TableMomentLoadFactor(ctx, c, 1); }));
                });
            if (!ok) return run.code();
            return run.Finish();
        }
        if (!run.Narrow(SpeedFragment(c.V, true), JudgeCode::Speed)) return run.code();
        CurveMemo<double> masses;
        const bool massOk =
            run.ExcludeRows({"Motor_type_ID", "m_Max_vertical", "Size_DB", "Feed_screw_lead"},
                            JudgeCode::AllowableMass, [&](const RowView& row) {
                                if (int(row(0)) != 0) return NotAbove("m", c.m, row(1));
                                return AllowableMassVerdict(c.m, masses.Get(row(2), row(3), 0, [&] {
                                    return TableVerticalAllowableMass(ctx, c);
                                }));
                            });
        if (!massOk) return run.code();
        if (!run.Narrow(OverhangFragment(c, 2), JudgeCode::OverhangLimit)) return run.code();
        const bool ok = run.ExcludeRows(
            {"Size_DB", "Feed_screw_lead"}, JudgeCode::VerticalLoadFactor, [&](const RowView& row) {
                return LoadFactorVerdict(
                    factors.Get(row(0), row(1), 0, [&] { return TableVerticalMomentLoadFactor(ctx, c, 1); }));
            });
        if (!ok) return run.code();
        return run.Finish();
    }

    if (!DutyRatioInRange(c.Time_Ratio)) return JudgeCode::DutyRatio;
    const int forceCode = c.Mounting == 0 ? JudgeCode::PushingForce : JudgeCode::VerticalPushingForce;
    const bool forceOk =
        run.ExcludeRows({"F_Min", "F_Max_1", "F_Max_2", "w_Table"}, forceCode, [&](const RowView& row) {
            const double required = TableRequiredPushingForce(ctx, c);
            if (!(required >= row(0))) return NotBelow("F", required, row(0));
            return NotAbove("F", required, TableMaxPushingForce(ctx, c));
        });
    if (!forceOk) return run.code();
    if (!run.Narrow(AccelFragment(c.a1), JudgeCode::Acceleration)) return run.code();
    if (!run.Narrow(DecelFragment(c.a2), JudgeCode::Deceleration)) return run.code();
    if (!run.Narrow(SpeedFragment(c.V, c.Mounting != 0), JudgeCode::Speed)) return run.code();
    return run.Finish();
}

// The chain of the conditions' series on a run whose rows are already limited
// to the standard stroke (and the model number, where given).
template <class Run> int RunChain(Run& run, const TConditionJudge& c)
{
    if (const int code = run.Temperature(c.Temperature); code != JudgeCode::Ok) return code;

    TEngineContext& ctx = run.Context();
    if (c.Series == QLatin1String("QDR")) return SelectRod(run, ctx, c);
    if (c.Series == QLatin1String("QDS")) return SelectSlider(run, ctx, c);
    if (c.Series == QLatin1String("QDT")) return SelectTable(run, ctx, c);
    return JudgeCode::DatabaseError;
}

int Select(TEngineContext& ctx, const TConditionJudge& c, QString& filter, const QString& modelNo)
{
    FilterRun run(ctx, filter);
    if (!modelNo.isEmpty()) run.Append(ModelFragment(modelNo));
    run.Append(StrokeFragment(c.StrokeStd));
    return RunChain(run, c);
}

int Check(TEngineContext& ctx, const TConditionJudge& c, const QString& modelNo)
{
    QString filter;
    FilterRun run(ctx, filter);
    run.Append(ModelFragment(modelNo));

    if (const int code = run.Temperature(c.Temperature); code != JudgeCode::Ok) return code;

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

namespace sizing {

TActuatorCatalogue* EngineCatalogue(TEngineContext& ctx, std::unique_ptr<TActuatorCatalogue>& own)
{
    TActuatorCatalogue* catalogue = ctx.Catalogue;
    if (!catalogue) {
        own = std::make_unique<TActuatorCatalogue>(ctx.DM);
        catalogue = own.get();
    }
    if (!catalogue->Ensure()) {
        if (ctx.QueryFailure.isEmpty()) ctx.QueryFailure = catalogue->failure();
        return nullptr;
    }
    return catalogue;
}

TCatalogueSelection SelectFromCatalogue(TEngineContext& ctx, const TConditionJudge& c)
{
    ctx.ClearQueryFailure();
    TCatalogueSelection answer;
    std::unique_ptr<TActuatorCatalogue> own;
    const TActuatorCatalogue* catalogue = EngineCatalogue(ctx, own);
    if (!catalogue) {
        answer.Code = JudgeCode::DatabaseError;
        return answer;
    }
    MemoryRun run(ctx, *catalogue, catalogue->RowsOf(c.Series, SqlValue(c.StrokeStd)));
    answer.Code = RunChain(run, c);
    if (run.Context().QueryFailed()) {
        ctx.QueryFailure = run.Context().QueryFailure;
        answer.Code = JudgeCode::DatabaseError;
    }
    if (answer.Code != JudgeCode::Ok) return answer;
    const DataTable& rows = catalogue->Rows();
    const int id = catalogue->ColumnIndex("ID");
    const int model = catalogue->ColumnIndex("Model_No");
    for (int r : run.Rows()) {
        answer.IDs.append(rows.value(r, id).toLongLong());
        answer.ModelNos.append(rows.value(r, model).toString());
    }
    return answer;
}

TRowJudgement JudgeCatalogueRow(TEngineContext& ctx, const TActuatorCatalogue& catalogue,
                                const TConditionJudge& c, int row)
{
    MemoryRun run(ctx, catalogue, {row}, true);
    TRowJudgement j;
    j.Code = RunChain(run, c);
    if (run.Context().QueryFailed()) {
        if (ctx.QueryFailure.isEmpty()) ctx.QueryFailure = run.Context().QueryFailure;
        j.Code = JudgeCode::DatabaseError;
        return j;
    }
    if (j.Code != JudgeCode::Ok) {
        if (const TCheckFailure* f = run.FailureOf(row)) j.Failure = *f;
    }
    return j;
}

} // namespace sizing
