#pragma once

#include "sizing/core/DataTable.h"

#include <QString>
#include <QVector>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

namespace sizing {

class TDM;

// A copy of table Actuator for engines that judge many sets of conditions in
// a row (a CSV batch, the explanation of a series): read once per connection
// and dropped whenever the database is closed or opened again, like the copy
// of the curve table. The rows keep the columns and values a query gives.
class TActuatorCatalogue {
  public:
    explicit TActuatorCatalogue(TDM& dm);

    // Reads the copy when there is none for the current connection. False when
    // the table cannot be read; failure() then holds the statement and the
    // database's reason.
    bool Ensure();
    const QString& failure() const { return m_failure; }

    // Every row, in table order.
    const DataTable& Rows() const { return m_rows; }

    // The rows of a series at a standard stroke, in the order a query of the
    // series and stroke gives them (mounting, drive, motor type, then ID).
    const QVector<int>& RowsOf(const QString& series, double stroke) const;

    // A row holding the table's temperature range when all rows hold the same
    // (TemperatureMin, TemperatureMax) pair, a missing value counting as one
    // value; -1 when the table holds no pair or several.
    int TemperatureRangeRow() const { return m_temperatureRow; }

    // A column as numbers: NaN where the row holds no value. Empty for a
    // column the table lacks. Column names are string literals.
    const QVector<double>& Numbers(const char* column) const;
    int ColumnIndex(const char* column) const;

    // The input limit (InputMax of the default unit) of an actuator condition
    // parameter; none when the unit tables lack it.
    std::optional<double> InputMax(int paraId) const;
    std::optional<double> InputMin(int paraId) const;

  private:
    bool Load();

    TDM& m_dm;
    quint64 m_generation = 0;
    bool m_loaded = false;
    QString m_failure;
    DataTable m_rows;
    std::map<std::pair<QString, double>, QVector<int>> m_index;
    int m_temperatureRow = -1;
    // Keyed by the address of a column name literal; the nodes stay where they are.
    mutable std::unordered_map<const char*, int> m_columnIndex;
    mutable std::unordered_map<const char*, QVector<double>> m_numbers;
    std::unordered_map<int, std::pair<double, double>> m_inputLimits; // InputMin, InputMax
};

} // namespace sizing
