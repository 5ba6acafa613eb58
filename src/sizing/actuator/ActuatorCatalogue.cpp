/*
 * Caches the Actuator table and the default input limits of parameters read through TDM, and
 * reloads when the DM's generation changes. Ensure has to succeed before the lookups mean
 * anything. Load indexes rows by series and stroke, each bucket sorted by mounting, drive, motor
 * type and ID, and notes whether every row shares one temperature range. Column positions and
 * numeric columns are worked out on first use and memoised in maps that Load clears, which is why
 * const methods can fill them. Missing or non-numeric cells are held as NaN.
 */
#include "sizing/actuator/ActuatorCatalogue.h"

#include "sizing/core/DM.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace sizing {

namespace {

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// Null, invalid or unconvertible values become NaN: "12.5" gives 12.5, "abc" gives NaN.
double numberOf(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return kNoValue;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : kNoValue;
}

// Index order puts a missing value first.
bool before(double a, double b)
{
    // Two NaNs are ordered neither way. This keeps a strict weak ordering for the sort in Load.
    if (std::isnan(a)) return !std::isnan(b);
    if (std::isnan(b)) return false;
    return a < b;
}

} // namespace

TActuatorCatalogue::TActuatorCatalogue(TDM& dm) : m_dm(dm) {}

bool TActuatorCatalogue::Ensure()
{
    // A failed load leaves m_loaded false, so the next call tries again even if the generation is
    // the same.
    if (m_loaded && m_generation == m_dm.generation()) return true;
    m_generation = m_dm.generation();
    m_loaded = Load();
    return m_loaded;
}

bool TActuatorCatalogue::Load()
{
    // Every cache built from the previous rows is cleared first; Numbers and ColumnIndex would
    // otherwise serve values from the old table.
    m_failure.clear();
    m_index.clear();
    m_temperatureRow = -1;
    m_columnIndex.clear();
    m_numbers.clear();
    m_inputLimits.clear();

    const QString rowsSql = QStringLiteral("Select * From Actuator");
    if (!m_dm.RunCommand(rowsSql, m_rows)) {
        m_failure = rowsSql + QStringLiteral(": ") + m_dm.lastError();
        m_rows.close();
        return false;
    }
    DataTable limits;
    const QString limitsSql =
        QStringLiteral("select ParaId, InputMin, InputMax from ParaInfo where ParaType=0 and SeriesID=1 and "
                       "IsDefaultUnit=1 and LanId=1033");
    if (!m_dm.RunCommand(limitsSql, limits)) {
        m_failure = limitsSql + QStringLiteral(": ") + m_dm.lastError();
        m_rows.close();
        return false;
    }
    for (int r = 0; r < limits.rowCount(); ++r) {
        const int para = limits.value(r, 0).toInt();
        // emplace keeps the first row when ParaId repeats.
        m_inputLimits.emplace(para, std::pair{numberOf(limits.value(r, 1)), numberOf(limits.value(r, 2))});
    }

    const int series = m_rows.columnIndex(QStringLiteral("Series"));
    const int stroke = m_rows.columnIndex(QStringLiteral("Stroke"));
    const QVector<double>& mounting = Numbers("MountingID");
    const QVector<double>& drive = Numbers("Drive_ID");
    const QVector<double>& motor = Numbers("Motor_type_ID");
    const QVector<double>& id = Numbers("ID");
    if (series >= 0 && stroke >= 0) {
        for (int r = 0; r < m_rows.rowCount(); ++r) {
            const QVariant s = m_rows.value(r, series);
            const double st = numberOf(m_rows.value(r, stroke));
            if (s.isNull() || std::isnan(st)) continue; // found by no query
            // The key holds the stroke exactly as read, so RowsOf finds a bucket only for the very
            // same double.
            m_index[{s.toString(), st}].append(r);
        }
        auto key = [&](int r) {
            // A missing column gives NaN for every row, so that part of the key ties.
            auto at = [&](const QVector<double>& v) { return v.isEmpty() ? kNoValue : v[r]; };
            return std::array<double, 4>{at(mounting), at(drive), at(motor), at(id)};
        };
        // Lexicographic over the four values, with NaN first. For example, mounting values 2, NaN,
        // 1 sort as NaN, 1, 2. stable_sort keeps table order among full ties.
        for (auto& [k, rows] : m_index)
            std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
                const auto ka = key(a), kb = key(b);
                for (std::size_t i = 0; i < ka.size(); ++i) {
                    if (before(ka[i], kb[i])) return true;
                    if (before(kb[i], ka[i])) return false;
                }
                return false;
            });
    }

    const int tMin = m_rows.columnIndex(QStringLiteral("TemperatureMin"));
    const int tMax = m_rows.columnIndex(QStringLiteral("TemperatureMax"));
    if (tMin >= 0 && tMax >= 0) {
        using Pair = std::pair<std::optional<double>, std::optional<double>>;
        auto pairAt = [&](int r) {
            auto valueAt = [&](int column) -> std::optional<double> {
                const double d = numberOf(m_rows.value(r, column));
                if (std::isnan(d)) return std::nullopt;
                return d;
            };
            return Pair{valueAt(tMin), valueAt(tMax)};
        };
        // m_temperatureRow becomes 0 only when every row has the same min and max pair, a missing
        // value matching only a missing one. An empty table leaves it at -1.
        bool one = m_rows.rowCount() > 0;
        for (int r = 1; r < m_rows.rowCount() && one; ++r)
            one = pairAt(r) == pairAt(0);
        if (one) m_temperatureRow = 0;
    }
    m_rows.open();
    return true;
}

const QVector<int>& TActuatorCatalogue::RowsOf(const QString& series, double stroke) const
{
    // A static empty vector, so a miss can still be returned by reference.
    static const QVector<int> none;
    // NaN or infinite strokes were never indexed.
    if (!std::isfinite(stroke)) return none;
    const auto it = m_index.find({series, stroke});
    return it == m_index.end() ? none : it->second;
}

int TActuatorCatalogue::ColumnIndex(const char* column) const
{
    const auto it = m_columnIndex.find(column);
    if (it != m_columnIndex.end()) return it->second;
    const int index = m_rows.columnIndex(QLatin1String(column));
    // -1 is cached as well, so a missing column is not searched again.
    m_columnIndex.emplace(column, index);
    return index;
}

const QVector<double>& TActuatorCatalogue::Numbers(const char* column) const
{
    const auto it = m_numbers.find(column);
    if (it != m_numbers.end()) return it->second;
    QVector<double> values;
    const int index = ColumnIndex(column);
    if (index >= 0) {
        values.reserve(m_rows.rowCount());
        for (int r = 0; r < m_rows.rowCount(); ++r)
            values.append(numberOf(m_rows.value(r, index)));
    }
    // emplace returns the stored vector, so the reference stays valid until Load clears the map.
    return m_numbers.emplace(column, std::move(values)).first->second;
}

std::optional<double> TActuatorCatalogue::InputMax(int paraId) const
{
    const auto it = m_inputLimits.find(paraId);
    // Both an unknown ParaId and a missing stored limit give nullopt.
    if (it == m_inputLimits.end() || std::isnan(it->second.second)) return std::nullopt;
    return it->second.second;
}

std::optional<double> TActuatorCatalogue::InputMin(int paraId) const
{
    const auto it = m_inputLimits.find(paraId);
    if (it == m_inputLimits.end() || std::isnan(it->second.first)) return std::nullopt;
    return it->second.first;
}

} // namespace sizing
