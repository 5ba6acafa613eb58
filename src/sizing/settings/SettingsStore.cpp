/*
 * Carries out the settings screen's SQL work on the connection held by TDM. It covers the
 * standard-value rows of CommonValue, the unit schemes in UnitSchemeMaster and UnitSchemeDetail,
 * and the sales-area flags of Series. Select and Exec are the only places statements run: each
 * prepares the text, binds the values to the ? placeholders in order and reports failure as false.
 * Begin opens the screen's transaction and Commit or Rollback closes it, and the destructor rolls
 * back one still open. The scheme operations run through Nested, which opens one more transaction
 * level per step, so a failed step is undone without ending the outer transaction.
 */
#include "sizing/settings/SettingsStore.h"

#include "sizing/core/DM.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace sizing {

bool IsProtectedRecNumber(int recNumber)
{
    // Two closed ranges of six record numbers each; 103, 110, 651 and 658 are not protected.
    return (recNumber >= 104 && recNumber <= 109) || (recNumber >= 652 && recNumber <= 657);
}

int AreaProductFromPosition(int position, int count)
{
    // A single area always gives 1, whatever the position; with three areas only position 2
    // changes, so positions 0, 1 and 2 give 0, 1 and 3.
    if (count == 1) return 1;
    if (count == 3) return position == 2 ? 3 : position;
    // Any other count passes the position through unchanged: position 2 of four gives 2.
    return position;
}

QString AreaColumn(int areaProduct)
{
    // Only 0 to 3 name a column; the empty text makes AreaAvailable return false before any SQL is
    // built.
    switch (areaProduct) {
    case 0: return QStringLiteral("ALLAREA");
    case 1: return QStringLiteral("ASIA");
    case 2: return QStringLiteral("EUROPE");
    case 3: return QStringLiteral("NORTHAMERICA");
    default: return {};
    }
}

std::optional<double> ReadUserNumber(const QString& text)
{
    // Surrounding white space is ignored, so a blank text counts as no number.
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    // A point first (what the database's limits are written with), then the
    // user's own decimal separator; group separators are never read.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    // In the C locale "1.5" reads as 1.5 while "1,5" fails; the retry below then reads "1,5" as
    // 1.5 under a user locale whose decimal separator is a comma.
    double v = c.toDouble(t, &ok);
    if (!ok) {
        QLocale user;
        user.setNumberOptions(QLocale::RejectGroupSeparator);
        v = user.toDouble(t, &ok);
    }
    // Non-finite results are rejected as well, so callers only ever compare finite numbers.
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

TSettingsStore::TSettingsStore(TDM& dm) : m_dm(dm) {}

TSettingsStore::~TSettingsStore()
{
    // Rollback also unwinds any nested levels that are still open.
    if (m_open) Rollback();
}

bool TSettingsStore::Begin()
{
    // A second Begin while the transaction is open reports success without nesting.
    if (m_open) return true;
    // m_open records whether BeginTrans succeeded; Commit and Rollback both test it.
    m_open = m_dm.BeginTrans();
    return m_open;
}

bool TSettingsStore::Commit()
{
    if (!m_open) return false;
    // The screen's transaction is the outermost one: savepoints of steps are
    // closed before it ends.
    while (m_dm.transactionDepth() > 1)
        if (!m_dm.CommitTrans()) break;
    // After the inner levels, this commit ends the outermost transaction; only success clears
    // m_open, so after a failed commit the store can still be rolled back.
    const bool ok = m_dm.CommitTrans();
    if (ok) m_open = false;
    return ok;
}

bool TSettingsStore::Rollback()
{
    if (!m_open) return false;
    // Nested levels left open by a step are rolled back first, stopping at the first failure,
    // before the outermost level.
    while (m_dm.transactionDepth() > 1)
        if (!m_dm.RollbackTrans()) break;
    const bool ok = m_dm.RollbackTrans();
    // Unlike Commit, m_open is cleared even when the rollback fails, so the destructor does not
    // try again.
    m_open = false;
    return ok;
}

bool TSettingsStore::Select(const QString& sql, const QVariantList& values, DataTable& table)
{
    // The table is closed first, so on every failure path the caller holds a closed table rather
    // than the previous result.
    table.close();
    if (!m_dm.isConnected()) return false;
    QSqlQuery q(m_dm.database());
    // Forward-only, because the rows are copied out once and in order.
    q.setForwardOnly(true);
    if (!q.prepare(sql)) return false;
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec()) return false;
    const QSqlRecord rec = q.record();
    for (int c = 0; c < rec.count(); ++c)
        table.appendColumn(rec.fieldName(c), QMetaType::Type(rec.field(c).metaType().id()));
    while (q.next()) {
        QVector<QVariant> row;
        row.reserve(rec.count());
        for (int c = 0; c < rec.count(); ++c)
            row.append(q.value(c));
        table.appendRow(std::move(row));
    }
    // The statement is finished before the table is opened for reading.
    q.finish();
    table.open();
    return true;
}

bool TSettingsStore::Exec(const QString& sql, const QVariantList& values)
{
    if (!m_dm.isConnected()) return false;
    QSqlQuery q(m_dm.database());
    if (!q.prepare(sql)) return false;
    for (const QVariant& v : values)
        q.addBindValue(v);
    const bool ok = q.exec();
    // The query is finished whether or not it succeeded, so it holds no results on the shared
    // connection.
    q.finish();
    return ok;
}

std::optional<QVector<TCommonValue>> TSettingsStore::Values(const TValueList& list)
{
    DataTable t;
    // The rows come back in SortNo order; a list with no rows gives an empty vector, while nullopt
    // means the query failed.
    if (!Select(QStringLiteral("SELECT RecNumber, SortNo, NumPopData FROM CommonValue WHERE SeriesID=? AND "
                               "ParaID=? AND UnitCategoryID=? AND SubUnitCategoryID=? ORDER BY SortNo"),
                {list.family, list.paraId, list.categoryId, list.unitId}, t))
        return std::nullopt;
    QVector<TCommonValue> rows;
    for (int r = 0; r < t.rowCount(); ++r)
        rows.append({t.value(r, 0).toInt(), t.value(r, 1).toInt(), t.value(r, 2).toDouble()});
    return rows;
}

int TSettingsStore::NextRecNumber()
{
    DataTable t;
    // MAX over no rows gives one NULL row rather than none; a failed query also gives 0.
    if (!Select(QStringLiteral("SELECT MAX(RecNumber + 1) AS RecNum FROM CommonValue"), {}, t) || t.isEmpty())
        return 0;
    return t.value(0, 0).toInt(); // NULL for an empty table gives 0
}

bool TSettingsStore::SortNoTaken(const TValueList& list, int sortNo)
{
    DataTable t;
    if (!Select(QStringLiteral("SELECT RecNumber FROM CommonValue WHERE SeriesID=? AND ParaID=? AND "
                               "UnitCategoryID=? AND SubUnitCategoryID=? AND SortNo=?"),
                {list.family, list.paraId, list.categoryId, list.unitId, sortNo}, t))
        return true;
    // True when any row of the list uses sortNo, including the row being edited; Check avoids that
    // case by comparing with keptSortNo.
    return !t.isEmpty();
}

TValueCheck TSettingsStore::Check(const TValueList& list, const QString& sortNoText, const QString& valueText,
                                  const QString& inputMin, const QString& inputMax, bool isNew,
                                  int keptSortNo)
{
    const auto sortNumber = ReadUserNumber(sortNoText);
    const auto value = ReadUserNumber(valueText);
    // Both texts must read as numbers before anything else is checked, so a blank sort number is
    // reported before a bad value.
    if (!sortNumber || !value) return TValueCheck::Empty;
    // A sort number is whole; a fraction is as wrong as one out of range.
    if (*sortNumber < MinSortNo || *sortNumber > MaxSortNo || *sortNumber != std::floor(*sortNumber))
        return TValueCheck::SortNoRange;
    const auto low = ReadUserNumber(inputMin);
    const auto high = ReadUserNumber(inputMax);
    // A limit text that does not read as a number is not applied; both limits are inclusive, so
    // with limits 0 and 100 the value 100 passes and 100.5 fails.
    if ((low && *value < *low) || (high && *value > *high)) return TValueCheck::ValueRange;
    // The cast loses nothing, because the sort number was shown to be whole and within
    // MinSortNo..MaxSortNo.
    const int sortNo = int(*sortNumber);
    // An edited row that keeps its sort number skips the lookup, which would only find the row
    // itself; a new row, or one with a changed number, is looked up.
    if ((isNew || sortNo != keptSortNo) && SortNoTaken(list, sortNo)) return TValueCheck::SortNoTaken;
    return TValueCheck::Ok;
}

std::expected<int, QString> TSettingsStore::InsertValue(const TValueList& list, int sortNo, double value)
{
    // The RecNumber comes from the current maximum within the same transaction, and it is what the
    // caller gets back on success.
    const int rec = NextRecNumber();
    if (!Exec(QStringLiteral(
                  "INSERT INTO CommonValue (RecNumber, SeriesID, ParaID, ParaDisName, UnitCategoryID, "
                  "SubUnitCategoryID, LanId, SortNo, NumPopData) VALUES (?, ?, ?, '', ?, ?, ?, ?, ?)"),
              {rec, list.family, list.paraId, list.categoryId, list.unitId, CommonValueLanId, sortNo, value}))
        return std::unexpected(m_dm.database().lastError().text());
    return rec;
}

bool TSettingsStore::UpdateValue(int recNumber, int sortNo, double value)
{
    // Only SortNo and the value change; the row keeps its list and its RecNumber.
    return Exec(QStringLiteral("UPDATE CommonValue SET SortNo=?, NumPopData=? WHERE RecNumber=?"),
                {sortNo, value, recNumber});
}

bool TSettingsStore::DeleteValue(int recNumber)
{
    // Protected rows are refused before any SQL runs, so false here is not always a database
    // error.
    if (IsProtectedRecNumber(recNumber)) return false;
    return Exec(QStringLiteral("DELETE FROM CommonValue WHERE RecNumber=?"), {recNumber});
}

template <class Step> bool TSettingsStore::Nested(Step step)
{
    // Each call opens one more level on the DM connection; Commit and Rollback unwind such levels
    // by transactionDepth.
    if (!m_dm.BeginTrans()) return false;
    if (step()) {
        if (m_dm.CommitTrans()) return true;
    }
    // Reached when the step or its commit fails; only this level is rolled back, and the outer one
    // stays open.
    m_dm.RollbackTrans();
    return false;
}

std::expected<int, QString> TSettingsStore::AddScheme(const QString& name, const QString& memo)
{
    int id = -1;
    // id stays -1 unless the new master row's id was read back.
    const bool ok = Nested([&] {
        if (!Exec(QStringLiteral("INSERT INTO UnitSchemeMaster (SchemeName, Memol) VALUES (?, ?)"),
                  {name, memo}))
            return false;
        DataTable t;
        // The new scheme is taken to be the one with the highest SchemeID, read back right after
        // the insert.
        if (!Select(QStringLiteral("SELECT SchemeID FROM UnitSchemeMaster ORDER BY SchemeID DESC"), {}, t) ||
            t.isEmpty())
            return false;
        id = t.value(0, 0).toInt();
        // Copies every SeriesDetail item, with its default unit ids, into the new scheme's
        // details.
        return Exec(
            QStringLiteral("INSERT INTO UnitSchemeDetail (SchemeID, SeriesID, ItemID, UnitCategoryID, "
                           "SubUnitCategoryID) SELECT ?, SeriesID, ItemID, DefUnitCategoryID, "
                           "DefSubUnitCategoryID FROM SeriesDetail"),
            {id});
    });
    // On failure the step's level is already rolled back; the error text is the connection's last
    // error.
    if (!ok) return std::unexpected(m_dm.database().lastError().text());
    return id;
}

bool TSettingsStore::ModifyScheme(int schemeId, const QString& name, const QString& memo)
{
    return Nested([&] {
        return Exec(QStringLiteral("UPDATE UnitSchemeMaster SET SchemeName=?, Memol=? WHERE SchemeID=?"),
                    {name, memo, schemeId});
    });
}

bool TSettingsStore::DeleteScheme(int schemeId)
{
    return Nested([&] {
        // The details are deleted before the master row; if either delete fails, Nested undoes
        // both.
        return Exec(QStringLiteral("DELETE FROM UnitSchemeDetail WHERE SchemeID=?"), {schemeId}) &&
               Exec(QStringLiteral("DELETE FROM UnitSchemeMaster WHERE SchemeID=?"), {schemeId});
    });
}

bool TSettingsStore::SetItemUnit(int schemeId, int family, int itemId, int unitId)
{
    // Only the sub-unit id changes, and the category id written by AddScheme stays; this runs at
    // the current transaction level, without a savepoint of its own.
    return Exec(
        QStringLiteral("UPDATE UnitSchemeDetail SET SubUnitCategoryID=? WHERE SchemeID=? AND ItemID=? AND "
                       "SeriesID=?"),
        {unitId, schemeId, itemId, family});
}

bool TSettingsStore::AreaAvailable(const QString& seriesName, int areaProduct)
{
    const QString column = AreaColumn(areaProduct);
    if (column.isEmpty()) return false;
    // The column name is one of four fixed names; the family's name is bound.
    DataTable t;
    if (!Select(QStringLiteral("SELECT %1 FROM Series WHERE SeriesName=?").arg(column), {seriesName}, t) ||
        t.isEmpty())
        return false;
    // Only the first row's flag is read; any non-zero value means the family is offered.
    return t.value(0, 0).toInt() != 0;
}

} // namespace sizing
