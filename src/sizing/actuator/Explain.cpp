#include "sizing/actuator/Explain.h"

#include "sizing/actuator/ActuatorCatalogue.h"
#include "sizing/actuator/ConditionRules.h"
#include "sizing/actuator/ResultCodes.h"
#include "sizing/actuator/SelectionEngine.h"
#include "sizing/core/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace sizing {

namespace {

constexpr double kPrecision = 0.001; // the largest values are found to 0.1 %
constexpr int kGridSteps = 12;       // halvings below the input limit searched for a passing value
constexpr int kMaxProbes = 60;

// A condition the largest values are searched for, and the parameters of the
// condition screen whose input limits bound it.
struct Parameter {
    const char* name;
    std::initializer_list<int> paraIds;
    std::initializer_list<const char*> quantities; // what a check compares when it reads the parameter
};

const Parameter kParameters[] = {
    {"V", {40}, {"V"}},    {"m", {30}, {"m"}},    {"a", {50, 60}, {"a1", "a2"}}, {"L", {110}, {"L"}},
    {"Lx", {120}, {"Lx"}}, {"Ly", {130}, {"Ly"}}, {"Lz", {140}, {"Lz"}},         {"F", {70}, {"F"}},
};

// The parameter's inputs the condition screen shows for these conditions.
bool Shown(const Parameter& p, const QList<TConditionInput>& inputs)
{
    return std::any_of(inputs.begin(), inputs.end(), [&](const TConditionInput& in) {
        return std::find(p.paraIds.begin(), p.paraIds.end(), in.ParaId) != p.paraIds.end();
    });
}

void Set(TConditionJudge& c, const Parameter& p, double x)
{
    const QLatin1String name(p.name);
    if (name == QLatin1String("V"))
        c.V = x;
    else if (name == QLatin1String("m"))
        c.m = x;
    else if (name == QLatin1String("a"))
        c.a1 = c.a2 = x;
    else if (name == QLatin1String("L"))
        c.L = x;
    else if (name == QLatin1String("Lx"))
        c.Lx = x;
    else if (name == QLatin1String("Ly"))
        c.Ly = x;
    else if (name == QLatin1String("Lz"))
        c.Lz = x;
    else if (name == QLatin1String("F"))
        c.F = x;
}

double Current(const TConditionJudge& c, const Parameter& p)
{
    const QLatin1String name(p.name);
    if (name == QLatin1String("V")) return c.V;
    if (name == QLatin1String("m")) return c.m;
    if (name == QLatin1String("a")) return std::max(c.a1, c.a2);
    if (name == QLatin1String("L")) return c.L;
    if (name == QLatin1String("Lx")) return c.Lx;
    if (name == QLatin1String("Ly")) return c.Ly;
    if (name == QLatin1String("Lz")) return c.Lz;
    return c.F;
}

// The largest value of one parameter for one row: the input limit when the
// row passes there, else a passing value (the conditions' own, or the input
// limit halved until one passes) narrowed against the failing one above it.
// Where the failed check compares the parameter itself with a limit of the
// row, that limit is tried first; every value taken is one the row was seen
// to pass with.
class LargestSearch {
  public:
    LargestSearch(TEngineContext& ctx, const TActuatorCatalogue& catalogue, const TConditionJudge& c, int row)
        : m_ctx(ctx), m_catalogue(catalogue), m_c(c), m_row(row)
    {
    }

    TLargestValue Find(const Parameter& p)
    {
        TLargestValue answer;
        answer.Parameter = QLatin1String(p.name);
        double low = 0, cap = std::numeric_limits<double>::infinity();
        for (int id : p.paraIds) {
            low = std::max(low, m_catalogue.InputMin(id).value_or(0));
            cap = std::min(cap, m_catalogue.InputMax(id).value_or(1e6));
        }
        m_probes = 0;
        TRowJudgement atHigh = Probe(p, cap);
        if (Failed()) return answer;
        if (atHigh.Code == JudgeCode::Ok) {
            answer.Value = cap;
            answer.Capped = true;
            return answer;
        }
        double high = cap;
        double pass = std::numeric_limits<double>::quiet_NaN();
        // Tries x: it becomes the passing value or the failing one above it.
        const auto tryValue = [&](double x) {
            TRowJudgement j = Probe(p, x);
            if (j.Code == JudgeCode::Ok) {
                pass = x;
                return true;
            }
            high = x;
            atHigh = std::move(j);
            return false;
        };
        const double current = Current(m_c, p);
        if (current > low && current < cap && Probe(p, current).Code == JudgeCode::Ok) pass = current;
        for (int k = 0; std::isnan(pass) && k < kGridSteps && high / 2 > low; ++k)
            tryValue(high / 2);
        if (Failed() || std::isnan(pass)) return answer;

        while (high - pass > kPrecision * pass && high - pass > 1e-9 * cap && m_probes < kMaxProbes) {
            const double guess = Guess(p, high, atHigh);
            if (guess > pass && guess < high) {
                // The limit itself passes: just above it should not.
                if (tryValue(guess)) {
                    const double above = std::min(high, guess * (1 + kPrecision / 2));
                    if (above > pass) tryValue(above);
                }
                continue;
            }
            tryValue((pass + high) / 2);
        }
        if (Failed()) return answer;
        answer.Value = pass;
        return answer;
    }

    bool Failed() const { return !m_ctx.QueryFailure.isEmpty(); }

  private:
    TRowJudgement Probe(const Parameter& p, double x)
    {
        ++m_probes;
        TConditionJudge c = m_c;
        Set(c, p, x);
        return JudgeCatalogueRow(m_ctx, m_catalogue, c, m_row);
    }

    // Where the check failed at x compares the parameter with a limit, the
    // value at which it would just hold.
    static double Guess(const Parameter& p, double x, const TRowJudgement& at)
    {
        constexpr double none = std::numeric_limits<double>::quiet_NaN();
        if (!at.Failure || at.Failure->LowerLimit) return none;
        const TCheckFailure& f = *at.Failure;
        const bool reads = std::any_of(p.quantities.begin(), p.quantities.end(),
                                       [&](const char* q) { return f.Quantity == QLatin1String(q); });
        if (!reads || !std::isfinite(f.Limit) || !std::isfinite(f.Value) || !(f.Value > 0)) return none;
        // The rod stroke check compares stroke plus L.
        if (f.Quantity == QLatin1String("L")) return x + (f.Limit - f.Value);
        return x * f.Limit / f.Value; // the value itself, or a load in proportion to it
    }

    TEngineContext& m_ctx;
    const TActuatorCatalogue& m_catalogue;
    const TConditionJudge& m_c;
    int m_row;
    int m_probes = 0;
};

// What a check before the rows compared, for every row alike.
std::optional<TCheckFailure> ConditionFailure(const TActuatorCatalogue& catalogue, const TConditionJudge& c,
                                              int code)
{
    TCheckFailure f;
    f.Code = code;
    if (code == JudgeCode::Temperature) {
        DataTable rows = catalogue.Rows();
        rows.setRecNo(std::max(0, catalogue.TemperatureRangeRow()));
        const double low = rows.asInteger(QStringLiteral("TemperatureMin"));
        const double high = rows.asInteger(QStringLiteral("TemperatureMax"));
        f.Quantity = QStringLiteral("Temperature");
        f.Value = c.Temperature;
        f.LowerLimit = c.Temperature < low;
        f.Limit = f.LowerLimit ? low : high;
    }
    else if (code == JudgeCode::DutyRatio) {
        f.Quantity = QStringLiteral("Time_Ratio");
        f.Value = c.Time_Ratio;
        f.LowerLimit = c.Time_Ratio < 0;
        f.Limit = f.LowerLimit ? 0 : 100;
    }
    else {
        return std::nullopt;
    }
    f.LoadFactor = f.LowerLimit ? f.Limit / f.Value : f.Value / f.Limit;
    if (!std::isfinite(f.LoadFactor)) f.LoadFactor = std::numeric_limits<double>::quiet_NaN();
    return f;
}

} // namespace

TSeriesExplanation ExplainConditions(TEngineContext& ctx, const TConditionJudge& c)
{
    TSeriesExplanation answer;
    ctx.ClearQueryFailure();
    std::unique_ptr<TActuatorCatalogue> own;
    TActuatorCatalogue* catalogue = EngineCatalogue(ctx, own);
    if (!catalogue) {
        answer.Code = JudgeCode::DatabaseError;
        return answer;
    }
    TEngineContext local = ctx;
    local.Catalogue = catalogue;
    answer.Code = SelectFromCatalogue(local, c).Code;
    if (!local.QueryFailure.isEmpty() || answer.Code == JudgeCode::DatabaseError) {
        ctx.QueryFailure = local.QueryFailure;
        answer.Code = JudgeCode::DatabaseError;
        return answer;
    }

    QVector<int> rows = catalogue->RowsOf(c.Series, FilterNumber(c.StrokeStd).toDouble());
    const QVector<double>& ids = catalogue->Numbers("ID");
    std::sort(rows.begin(), rows.end(), [&](int a, int b) { return ids[a] < ids[b]; });
    const int modelColumn = catalogue->ColumnIndex("Model_No");
    const QList<TConditionInput> inputs = ShownConditionInputs(c);

    for (int r : rows) {
        TModelExplanation m;
        m.ID = qint64(ids[r]);
        m.ModelNo = catalogue->Rows().value(r, modelColumn).toString();
        const TRowJudgement j = JudgeCatalogueRow(local, *catalogue, c, r);
        if (j.Code == JudgeCode::DatabaseError) {
            ctx.QueryFailure = local.QueryFailure;
            return TSeriesExplanation{JudgeCode::DatabaseError, {}};
        }
        m.Passes = j.Code == JudgeCode::Ok;
        if (!m.Passes) m.FirstFailure = j.Failure ? j.Failure : ConditionFailure(*catalogue, c, j.Code);

        LargestSearch search(local, *catalogue, c, r);
        for (const Parameter& p : kParameters) {
            if (!Shown(p, inputs)) continue;
            m.Largest.append(search.Find(p));
            if (search.Failed()) {
                ctx.QueryFailure = local.QueryFailure;
                return TSeriesExplanation{JudgeCode::DatabaseError, {}};
            }
        }
        answer.Models.append(std::move(m));
    }
    return answer;
}

} // namespace sizing
