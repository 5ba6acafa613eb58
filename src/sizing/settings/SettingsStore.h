#pragma once

#include "sizing/core/DataTable.h"

#include <QString>
#include <QVariantList>
#include <QVector>
#include <expected>
#include <optional>

namespace sizing {

class TDM;

// One list of standard values of table CommonValue: the values a condition
// screen offers for one parameter of one family in one unit.
struct TValueList {
    int family = 0;
    int paraId = 0;
    int categoryId = 0;
    int unitId = 0;
};

// One row of a value list.
struct TCommonValue {
    int recNumber = 0;
    int sortNo = 0;
    double value = 0;
};

// The outcome of checking a value row before it is stored, in the order the
// checks run; the first that fails wins.
enum class TValueCheck {
    Ok,
    Empty,       // sort number or value empty (or not a number)
    SortNoRange, // sort number below 1 or above 10000
    ValueRange,  // value outside the unit's input range (both limits allowed)
    SortNoTaken, // another row of the list has the sort number, or the check failed
};

inline constexpr int MinSortNo = 1;
inline constexpr int MaxSortNo = 10000;
// What rows written by the settings screen carry; the unit manager reads only these.
inline constexpr int CommonValueLanId = 1033;

// Rows 104 to 109 and 652 to 657 are shipped values that stay: deleting does nothing.
bool IsProtectedRecNumber(int recNumber);

// The context's sales area from the position p in a list of c sales areas:
// one item gives 1; of three items the third gives 3; otherwise the position.
int AreaProductFromPosition(int position, int count);
// The column of table Series that says whether a family is offered in the
// sales area 0 to 3; "" for any other area.
QString AreaColumn(int areaProduct);

// Reads a number the user typed: the locale's decimal separator or a point.
std::optional<double> ReadUserNumber(const QString& text);

// The database work of the settings screen, on the program's one connection.
// Everything runs inside the screen's transaction (Begin at creation, Commit or
// Rollback at OK); the scheme steps are nested in savepoints of their own.
// Texts (scheme names, remarks, family names) and values reach SQL only as
// bound parameters. Failures are results: false, an error or an empty value;
// nothing is shown.
class TSettingsStore {
  public:
    explicit TSettingsStore(TDM& dm);
    // A transaction still open is rolled back: nothing the screen did survives
    // unless it was committed.
    ~TSettingsStore();
    TSettingsStore(const TSettingsStore&) = delete;
    TSettingsStore& operator=(const TSettingsStore&) = delete;

    bool Begin();
    bool Commit();
    bool Rollback();
    bool InTransaction() const { return m_open; }

    // Runs a statement with its values bound to the ? in order into table; false
    // (table closed) on any failure.
    bool Select(const QString& sql, const QVariantList& values, DataTable& table);
    // Runs a statement that returns no rows; false on any failure.
    bool Exec(const QString& sql, const QVariantList& values = {});

    // --- standard values (CommonValue) ---
    std::optional<QVector<TCommonValue>> Values(const TValueList& list);
    // The largest RecNumber + 1; 0 for an empty table or when the query fails.
    int NextRecNumber();
    // A failing query counts as taken.
    bool SortNoTaken(const TValueList& list, int sortNo);
    // The checks before a row is stored. inputMin and inputMax are the unit's
    // limit texts; keptSortNo is the row's sort number when its edit started
    // (ignored for a new row).
    TValueCheck Check(const TValueList& list, const QString& sortNoText, const QString& valueText,
                      const QString& inputMin, const QString& inputMax, bool isNew, int keptSortNo);
    // Stores a new row with the next RecNumber; its RecNumber, or an error.
    std::expected<int, QString> InsertValue(const TValueList& list, int sortNo, double value);
    bool UpdateValue(int recNumber, int sortNo, double value);
    // Protected rows are not deleted (false).
    bool DeleteValue(int recNumber);

    // --- unit schemes ---
    // Adds a scheme holding every item of every family in its default unit, in
    // a savepoint of its own; the new SchemeID, or an error (the step undone).
    std::expected<int, QString> AddScheme(const QString& name, const QString& memo);
    bool ModifyScheme(int schemeId, const QString& name, const QString& memo);
    bool DeleteScheme(int schemeId);
    bool SetItemUnit(int schemeId, int family, int itemId, int unitId);

    // Whether the family named like this is offered in the sales area; false
    // when the query fails or finds no row.
    bool AreaAvailable(const QString& seriesName, int areaProduct);

  private:
    // Runs step inside a savepoint: released when it gives true, rolled back otherwise.
    template <class Step> bool Nested(Step step);

    TDM& m_dm;
    bool m_open = false;
};

} // namespace sizing
