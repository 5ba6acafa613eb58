/*
 * Evaluates one piecewise curve of table Exp at X. The request names the series, page, picture and
 * curve, and evaluate() finds the segment whose X range holds X, applies its function type
 * (polynomial, power, exponential or logarithm) and clamps the result to its Y range. Values reach
 * evaluate() from one of two sources. LookupSource runs one SQL query per value through
 * CurveLookup, while CacheSource reads a copy of the whole table that EnsureCache loads and
 * reloads when the database generation changes. EvaluateCurve prefers the copy and falls back to
 * lookups, and both sources convert values through the same helpers so that they answer alike.
 */
#include "sizing/actuator/Curves.h"

#include "sizing/core/DM.h"
#include "sizing/core/NumberText.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace sizing {

namespace {

// This is the marker every reader returns for an absent row or value; a value stored as -1 reads
// the same way.
constexpr double Missing = -1;

// Lookup texts become numbers the same way on both paths: a text that is not
// a number (an empty field, say) counts as missing, like a missing row.
qint64 lookupInteger(const QString& text)
{
    // For example, "7" and "7.0" both give 7, while "3000000000", "2.5", "abc" and "" give -1.
    bool ok = false;
    const qlonglong i = text.toLongLong(&ok);
    if (ok)
        return i >= std::numeric_limits<qint32>::min() && i <= std::numeric_limits<qint32>::max() ? i : -1;
    const double d = text.toDouble(&ok);
    if (ok && std::isfinite(d) && d == std::trunc(d) && std::fabs(d) <= std::numeric_limits<qint32>::max())
        return qint64(d);
    return -1;
}

// An empty field or one that is not a number gives Missing.
double lookupReal(const QString& text)
{
    bool ok = false;
    const double d = text.toDouble(&ok);
    return ok ? d : Missing;
}

// A text holding digits is not numeric here, and neither is a NULL of a numeric type.
bool isNumeric(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double: return !v.isNull();
    default: return false;
    }
}

// An integral number stored in a key column, as an SQL "column = integer" sees it.
std::optional<qint64> integralKey(const QVariant& v)
{
    // For example, an integer 3 or a double 3.0 gives 3, while 3.5, the text "3" or NULL give
    // nothing. The 9e18 bound keeps the cast within qint64.
    if (!isNumeric(v)) return std::nullopt;
    if (v.typeId() != QMetaType::Double) return v.toLongLong();
    const double d = v.toDouble();
    if (d != std::trunc(d) || std::fabs(d) > 9.0e18) return std::nullopt;
    return qint64(d);
}

// The storage-class order of an SQL sort: NULL, numbers, texts, blobs.
int storageClass(const QVariant& v)
{
    // The classes are ranked NULL 0, numbers 1, texts 2 and blobs 3; a comparison between classes
    // goes by this rank alone.
    if (!v.isValid() || v.isNull()) return 0;
    if (isNumeric(v)) return 1;
    if (v.typeId() == QMetaType::QByteArray) return 3;
    return 2;
}

bool sqlLess(const QVariant& a, const QVariant& b)
{
    const int ca = storageClass(a), cb = storageClass(b);
    if (ca != cb) return ca < cb;
    switch (ca) {
    case 1:
        // Two integers are compared as integers, so large values do not lose precision in a
        // double.
        if (a.typeId() != QMetaType::Double && b.typeId() != QMetaType::Double)
            return a.toLongLong() < b.toLongLong();
        return a.toDouble() < b.toDouble();
    case 2: return a.toString() < b.toString();
    case 3: return a.toByteArray() < b.toByteArray();
    default: return false;
    }
}

// The values one evaluation needs, wherever they come from. Every reader gives
// -1 for a missing segment or value; failed() tells that a read raised an error.
template <class Source> TCurveResult evaluate(Source& src, double x)
{
    // Every refusal returns the same value, {0, 1}; a success is {y, 0}.
    const TCurveResult fail{0, 1};
    const qint64 exists = src.existence();
    // The curve has no row, or the segment number of its first row is not a valid integer.
    if (src.failed() || exists < 0) return fail;

    // Returns -1 when X lies below the segment or the segment has no Xmin, 1 when X lies above
    // Xmax, and 0 when X lies inside. For example, with Xmin 10 and Xmax 20, X = 25 gives 1.
    auto position = [&](qint64 s) {
        const double lo = src.xmin(s);
        const double hi = src.xmax(s);
        if (lo == Missing || x < lo) return -1;
        if (x > hi) return 1;
        return 0;
    };

    const qint64 top = src.highest();
    if (src.failed()) return fail;
    qint64 s = top;
    int p = position(s);
    // When the top segment is 0, it is the only candidate, so X must lie inside it.
    if (top == 0) {
        if (p != 0) return fail;
    }
    else if (p > 0) {
        // X beyond the top segment's end: the segments above it decide.
        while (p > 0 && !src.failed()) {
            // A segment above the top one has no rows, so its Xmin is missing and the position is
            // -1; the loop then ends and the check below refuses the request.
            ++s;
            p = position(s);
        }
    }
    else {
        // Walks down until a segment starts at or below X. If X lies beyond the end of that lower
        // segment (a gap between segments), the loop stops with p = 1 and that segment is
        // evaluated. Going past segment 0 reads segment -1, whose position is -1, so the request
        // fails.
        while (p < 0 && s >= 0 && !src.failed()) {
            s = src.below(s);
            p = position(s);
        }
    }
    if (src.failed() || p < 0) return fail;

    const qint64 type = src.functionType(s);
    // Only function types 1 to 4 are known; a missing type reads as -1 and is refused.
    if (src.failed() || type < 1 || type > 4) return fail;
    const double a0 = src.coefficient(s, 0);
    const double a1 = src.coefficient(s, 1);
    double y = 0;
    switch (type) {
    case 1: {
        const double a2 = src.coefficient(s, 2);
        const double a3 = src.coefficient(s, 3);
        const double a4 = src.coefficient(s, 4);
        // Type 1 is a polynomial of degree 4 in X.
        y = a0 + a1 * x + a2 * x * x + a3 * x * x * x + a4 * x * x * x * x;
        break;
    }
    case 2:
        // A negative base needs a whole exponent, and 0 with a negative exponent has no value. For
        // example, X = -2 with a1 = 0.5 fails, while X = -2 with a1 = 2 gives 4 * a0.
        if ((x < 0 && a1 != std::trunc(a1)) || (x == 0 && a1 < 0)) return fail;
        y = a0 * std::pow(x, a1);
        break;
    case 3: y = a0 * std::exp(a1 * x); break;
    case 4:
        // The logarithm needs a positive X.
        if (x <= 0) return fail;
        y = a0 * std::log(x) + a1;
        break;
    }
    if (!std::isfinite(y)) return fail;

    const double ymin = src.ymin(s);
    const double ymax = src.ymax(s);
    if (src.failed()) return fail;
    // Equal limits, such as both missing (-1 and -1), mean no clamp. Limits given in reverse order
    // still work, so Ymin 5 with Ymax 1 clamps to [1, 5].
    if (ymin != ymax) {
        const double lo = std::min(ymin, ymax);
        const double hi = std::max(ymin, ymax);
        if (y > hi) y = hi;
        if (y < lo) y = lo;
    }
    if (!std::isfinite(y)) return fail;
    return {y, 0};
}

} // namespace

// Table Exp as read, one row per segment, values kept as the database gave them.
struct TCurveReader::Cache {
    // The curve and segment cells are kept as the database gave them, so CacheSource can compare
    // them as SQL would; the other fields are stored already converted, as the lookups convert
    // them.
    struct Row {
        QVariant curve;
        QVariant segment;
        qint64 segmentValue = -1; // the lookup reading of the segment field
        qint64 functionType = -1;
        double a[5] = {Missing, Missing, Missing, Missing, Missing};
        double xmin = Missing, xmax = Missing, ymin = Missing, ymax = Missing;
    };

    // This is the database generation the copy was read at; EnsureCache compares it to decide
    // whether to reload.
    quint64 generation = 0;
    // Stays false when the table could not be read in full, which sends requests to the lookups
    // until the generation changes.
    bool usable = false;
    // The map below holds, for each (series, page, picture), indexes into these rows in table
    // order.
    std::vector<Row> rows;
    // (series, page, picture) -> rows in table order
    std::map<std::tuple<QString, qint64, qint64>, std::vector<int>> pictures;
};

namespace {

// Reads every value through CurveLookup.
class LookupSource {
  public:
    // The curve number is written once as the filtered text used in every condition. lookupFailed
    // is the reader's own flag, read after each query.
    LookupSource(TCurveReader& reader, const TCurveRequest& request, const bool& lookupFailed)
        : m_reader(reader), m_request(request), m_curve(FilterNumber(request.CurveNumber)),
          m_lookupFailed(lookupFailed)
    {
    }

    bool failed() const { return m_failed; }
    // Takes the segment number of the first row of the curve; any row shows that the curve exists.
    qint64 existence() { return lookupInteger(get("SegMentNumber", " and CurveNumber=" + m_curve)); }
    qint64 highest()
    {
        // The descending sort puts the highest segment number first, and CurveLookup keeps only
        // that first row.
        return lookupInteger(
            get("SegMentNumber", " and CurveNumber= " + m_curve + " order by SegMentNumber desc"));
    }
    double xmin(qint64 s) { return lookupReal(get("Xmin", rangeCondition(s))); }
    double xmax(qint64 s) { return lookupReal(get("Xmax", rangeCondition(s))); }
    // Steps down one number at a time, so every segment in between is queried.
    qint64 below(qint64 s) const { return s - 1; }
    qint64 functionType(qint64 s) { return lookupInteger(get("FunctionType", formulaCondition(s))); }
    double coefficient(qint64 s, int i)
    {
        return lookupReal(get(QStringLiteral("a%1").arg(i), formulaCondition(s)));
    }
    double ymin(qint64 s) { return lookupReal(get("Ymin", formulaCondition(s))); }
    double ymax(qint64 s) { return lookupReal(get("Ymax", formulaCondition(s))); }

  private:
    QString get(const QString& column, const QString& condition)
    {
        // After a failure, no further query runs and every later read gives "-1", so evaluate()
        // returns its failure value.
        if (m_failed) return QStringLiteral("-1");
        const QString text = m_reader.CurveLookup(m_request, column, condition);
        // CurveLookup resets the flag at each call, so it is copied after every read.
        m_failed = m_lookupFailed;
        return text;
    }
    // Both conditions are appended after the picture condition of CurveLookup, so each starts with
    // " and".
    QString rangeCondition(qint64 s) const
    {
        return " and SegmentNumber=" + QString::number(s) + " and CurveNumber= " + m_curve;
    }
    QString formulaCondition(qint64 s) const
    {
        return " and CurveNumber= " + m_curve + " and SegMentNumber=" + QString::number(s);
    }

    TCurveReader& m_reader;
    const TCurveRequest& m_request;
    const QString m_curve;
    const bool& m_lookupFailed;
    bool m_failed = false;
};

// Reads the same values from the copy of table Exp: each answer is the one the
// lookup's query would give (the first matching row in table order, the sort
// order of the database for the highest segment).
class CacheSource {
  public:
    using Row = TCurveReader::Cache::Row;

    CacheSource(const TCurveReader::Cache& cache, const TCurveRequest& request)
    {
        // A picture the copy does not hold leaves no rows, so existence() gives -1 and the request
        // fails.
        const auto it = cache.pictures.find({request.SeriesName, request.PageNumber, request.PictureNumber});
        if (it == cache.pictures.end()) return;
        // The curve number is compared as the database compares the text it is
        // written as; a number without a text (NULL) matches nothing.
        if (!std::isfinite(request.CurveNumber)) return;
        // The curve number goes through the same text that the lookup would write and is read
        // back, so both sides compare the same value.
        const double curve = FilterNumber(request.CurveNumber).toDouble();
        for (int i : it->second) {
            const Row& row = cache.rows[std::size_t(i)];
            // A curve cell that is text or NULL never matches.
            if (!isNumeric(row.curve) || row.curve.toDouble() != curve) continue;
            m_rows.push_back(&row);
            // emplace keeps the first row of each segment number, as the lookup's query returns
            // the first matching row. A segment that is not a whole number is left out of the map.
            if (const auto key = integralKey(row.segment)) m_segments.emplace(*key, &row);
        }
    }

    // Reading the copy raises no errors.
    bool failed() const { return false; }
    // The front row is the first row of the curve in table order, matching the unsorted query.
    qint64 existence() const { return m_rows.empty() ? -1 : m_rows.front()->segmentValue; }
    qint64 highest() const
    {
        if (m_rows.empty()) return -1;
        const Row* best = m_rows.front();
        // The best row is replaced only by a strictly greater one, so among equal segments the
        // first stays. A text segment sorts above numbers, as in the database's order, and then
        // gives -1.
        for (const Row* r : m_rows)
            if (sqlLess(best->segment, r->segment)) best = r;
        return best->segmentValue;
    }
    double xmin(qint64 s) const { return field(s, &Row::xmin); }
    double xmax(qint64 s) const { return field(s, &Row::xmax); }
    // Segments that do not exist lie below X; skip them at once.
    qint64 below(qint64 s) const
    {
        // Finds the largest existing segment below s. For example, with segments {0, 2, 5}, s = 5
        // gives 2, and s = 0 gives -1, which ends the walk.
        auto it = m_segments.lower_bound(s);
        if (it == m_segments.begin()) return -1;
        --it;
        return std::max<qint64>(it->first, -1);
    }
    qint64 functionType(qint64 s) const
    {
        const Row* r = segment(s);
        return r ? r->functionType : -1;
    }
    double coefficient(qint64 s, int i) const
    {
        const Row* r = segment(s);
        return r ? r->a[i] : Missing;
    }
    double ymin(qint64 s) const { return field(s, &Row::ymin); }
    double ymax(qint64 s) const { return field(s, &Row::ymax); }

  private:
    const Row* segment(qint64 s) const
    {
        const auto it = m_segments.find(s);
        return it == m_segments.end() ? nullptr : it->second;
    }
    // The member pointer lets the four range fields share one lookup.
    double field(qint64 s, double Row::*member) const
    {
        const Row* r = segment(s);
        return r ? r->*member : Missing;
    }

    std::vector<const Row*> m_rows;
    std::map<qint64, const Row*> m_segments; // first row of each segment number
};

} // namespace

TCurveReader::TCurveReader(TDM& dm) : m_dm(dm) {}

// The destructor is defined here, where Cache is complete, so the owning pointer can destroy it.
TCurveReader::~TCurveReader() = default;

// Builds one SELECT over the request's picture plus the caller's condition, which is appended as
// written. It returns the first column of the first row as text, or "-1" when no row matches; on
// an error it also sets m_lookupFailed and records the SQL with the reason in m_queryError.
QString TCurveReader::CurveLookup(const TCurveRequest& request, const QString& column,
                                  const QString& condition)
{
    m_lookupFailed = false;
    const QString sql = "Select " + column + " from Exp where" +
                        " SeriesName= " + SqlText(request.SeriesName) +
                        " and PageNumber= " + QString::number(request.PageNumber) +
                        " and PictureNumber= " + QString::number(request.PictureNumber) + condition;
    const auto failed = [&](const QString& reason) {
        m_lookupFailed = true;
        m_queryError = sql + QStringLiteral(": ") + reason;
        return QStringLiteral("-1");
    };
    if (!m_dm.isConnected()) return failed(QStringLiteral("not connected"));
    QSqlQuery query(m_dm.database());
    // Only the first row is ever read.
    query.setForwardOnly(true);
    if (!query.exec(sql)) return failed(query.lastError().text());
    if (!query.next()) {
        // No row with no error means the value is missing, not that the lookup failed.
        if (query.lastError().isValid()) return failed(query.lastError().text());
        return QStringLiteral("-1");
    }
    // A NULL value gives an empty text, which the lookup helpers read as missing.
    return query.value(0).toString();
}

TCurveResult TCurveReader::EvaluateCurveByLookup(const TCurveRequest& request)
{
    LookupSource source(*this, request, m_lookupFailed);
    return evaluate(source, request.X);
}

TCurveResult TCurveReader::EvaluateCurve(const TCurveRequest& request)
{
    // When the copy cannot be built, each request falls back to one query per value.
    if (!EnsureCache()) return EvaluateCurveByLookup(request);
    CacheSource source(*m_cache, request);
    return evaluate(source, request.X);
}

void TCurveReader::DropCache()
{
    // The next EvaluateCurve reads the table again.
    m_cache.reset();
}

bool TCurveReader::EnsureCache()
{
    // Without a connection, the lookups run and fail, which yields the failure result.
    if (!m_dm.isConnected()) return false;
    // The copy is reused while the generation is unchanged. An unusable copy is reused the same
    // way, so a failing table query is not repeated on every call.
    if (m_cache && m_cache->generation == m_dm.generation()) return m_cache->usable;

    // The new copy is installed before the query, so a failure is remembered for this generation.
    m_cache = std::make_unique<Cache>();
    m_cache->generation = m_dm.generation();
    QSqlQuery query(m_dm.database());
    query.setForwardOnly(true);
    // Without every column the copy cannot answer as the lookups would; they run instead.
    if (!query.exec("Select SeriesName, PageNumber, PictureNumber, CurveNumber, SegmentNumber, FunctionType, "
                    "a0, a1, a2, a3, a4, Xmin, Xmax, Ymin, Ymax from Exp"))
        return false;
    std::vector<Cache::Row> rows;
    std::map<std::tuple<QString, qint64, qint64>, std::vector<int>> pictures;
    while (query.next()) {
        const QVariant series = query.value(0);
        const auto page = integralKey(query.value(1));
        const auto picture = integralKey(query.value(2));
        // A row whose key fields no request can match is never read.
        if (series.typeId() != QMetaType::QString || series.isNull() || !page || !picture) continue;
        Cache::Row row;
        row.curve = query.value(3);
        row.segment = query.value(4);
        // The segment is converted through its text, as a lookup reads the same field.
        row.segmentValue = lookupInteger(row.segment.toString());
        row.functionType = lookupInteger(query.value(5).toString());
        for (int i = 0; i < 5; ++i)
            row.a[i] = lookupReal(query.value(6 + i).toString());
        row.xmin = lookupReal(query.value(11).toString());
        row.xmax = lookupReal(query.value(12).toString());
        row.ymin = lookupReal(query.value(13).toString());
        row.ymax = lookupReal(query.value(14).toString());
        // The index is taken before the push, so it is the new row's position.
        pictures[{series.toString(), *page, *picture}].push_back(int(rows.size()));
        rows.push_back(std::move(row));
    }
    // An error partway through leaves the copy unusable, so the lookups answer instead.
    if (query.lastError().isValid()) return false;
    m_cache->rows = std::move(rows);
    m_cache->pictures = std::move(pictures);
    m_cache->usable = true;
    return true;
}

} // namespace sizing
