#include "sizing/core/DatabaseSchema.h"

#include "sizing/core/DM.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace sizing {

namespace {

QString quotedIdentifier(const QString& name)
{
    QString n = name;
    n.replace('"', "\"\"");
    return '"' + n + '"';
}

} // namespace

const QVector<TSchemaTable>& DatabaseSchema()
{
    static const QVector<TSchemaTable> schema = {
        {"DBVersion", {"VersionID"}},
        {"UnitCategory",
         {"UnitCategoryId", "SubUnitCategoryId", "UnitName", "UnitNameExt", "MultiPlier", "AddNum"}},
        {"ParaInfo",
         {"SeriesID", "ParaId", "ParaType", "UnitCategoryID", "SubUnitCategoryID", "IsDefaultUnit",
          "Avail_DecPoint", "InputMin", "InputMax", "Confine", "LanId", "DefNum"}},
        {"UnitSchemeMaster", {"SchemeID", "SchemeName", "Memol"}},
        {"UnitSchemeDetail", {"SchemeID", "SeriesID", "ItemID", "UnitCategoryID", "SubUnitCategoryID"}},
        {"CommonValue",
         {"RecNumber", "SeriesID", "ParaID", "ParaDisName", "UnitCategoryID", "SubUnitCategoryID", "LanId",
          "SortNo", "NumPopData"}},
        {"SeriesItems", {"SeriesID", "SeriesTag", "ParaID", "ItemTag"}},
        {"SeriesDetail",
         {"SeriesID", "ItemID", "ItemName", "ItemTag", "DefUnitCategoryID", "DefSubUnitCategoryID"}},
        {"Series", {"SeriesName", "ALLAREA", "ASIA", "EUROPE", "NORTHAMERICA"}},
        // The result page and the report read the whole row (Select *).
        {"Actuator",
         {"ID",
          "TypeID",
          "Series",
          "Model_No",
          "Stroke",
          "Size_DB",
          "Feed_screw_lead",
          "Motor_type_ID",
          "MountingID",
          "Drive_ID",
          "Guide_ID",
          "TemperatureMin",
          "TemperatureMax",
          "v_min",
          "V_Max_horizontal",
          "V_Max_vertical",
          "V_Pressing_Max",
          "V_Pressing_Default",
          "a_Max",
          "m_Max_horizontal_2000",
          "m_Max_horizontal_3000",
          "m_Max_horizontal",
          "m_Max_vertical",
          "st_max",
          "Ly_sh_Max",
          "Lz_sh_Max",
          "Lx_sh_Max",
          "Ly_kb_Max",
          "Lz_kb_Max",
          "Lx_kb_Max",
          "Ly_st_Max",
          "Lz_st_Max",
          "F",
          "k",
          "L1",
          "L2",
          "D",
          "F_Min",
          "F_Max_1",
          "F_Max_2",
          "F_Max_3",
          "F_Max_4",
          "w_Table",
          "RepeatabilityID",
          "Repeatability",
          "Controller",
          "Software",
          "Teaching_box",
          "Power_rated",
          "Power_stand_by",
          "Power_instantaneous",
          "Humidity",
          "m_Main_body",
          "Resting_time"},
         true},
        {"Exp",
         {"SeriesName", "PageNumber", "PictureNumber", "CurveNumber", "SegmentNumber", "FunctionType", "a0",
          "a1", "a2", "a3", "a4", "Xmin", "Xmax", "Ymin", "Ymax"},
         true},
        // The gripper screens read the whole row too; an empty table would let
        // every selection end with "no model" for a reason that is no condition.
        {"Gurippa",
         {"ID",         "SERIES_ID",    "Model_No",      "STR_ALL",     "SIZE_CM",      "TN",
          "HAND_MAX",   "HAND_MIN",     "HD_MIN",        "HD_MAX",      "YMAX_100A",    "SLOPE_100A",
          "YMAX_100B",  "SLOPE_100B",   "YMAX_100C",     "SLOPE_100C",  "YMAX_70A",     "SLOPE_70A",
          "YMAX_70B",   "SLOPE_70B",    "YMAX_70C",      "SLOPE_70C",   "YMAX_40A",     "SLOPE_40A",
          "YMAX_40B",   "SLOPE_40B",    "YMAX_40C",      "SLOPE_40C",   "OVH_ALL_100",  "OVH_ALL_70",
          "OVH_ALL_40", "OYMAX_100_70", "OSLOPE_100_70", "OYMAX_70_40", "OSLOPE_70_40", "FV_ALL",
          "MP_ALL",     "MY_ALL",       "MR_ALL",        "SP_MAX",      "OA_SP_MIN",    "OA_SP_MAX",
          "Con",        "Set_Soft",     "Teach_Box",     "Hand_Show",   "OC_SP_RANGE",  "OA_SP_RANGE",
          "GB_S",       "GB_NS",        "SHOCK",         "OND_H",       "STD_H",        "WEIGHT_H",
          "POWER",      "POWER_MIN",    "POWER_MAX"},
         true},
    };
    return schema;
}

namespace {

// Why a table's statement failed: the table or the first declared column it
// lacks; empty when both are there (the statement failed for another reason).
QString missingPart(TDM& dm, const TSchemaTable& table, const QString& path)
{
    QSqlQuery q(dm.database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("Select p.name From sqlite_master m, pragma_table_info(m.name) p "
                             "Where m.type In ('table', 'view') And m.name = ? Collate NoCase"));
    q.addBindValue(table.Name);
    if (!q.exec()) return {};
    QSet<QString> columns;
    bool any = false;
    while (q.next()) {
        any = true;
        columns.insert(q.value(0).toString().toCaseFolded());
    }
    if (!any) return QStringLiteral("The database %1 lacks the table %2.").arg(path, table.Name);
    for (const QString& column : table.Columns)
        if (!columns.contains(column.toCaseFolded()))
            return QStringLiteral("The table %1 of the database %2 lacks the column %3.")
                .arg(table.Name, path, column);
    return {};
}

} // namespace

std::expected<void, QString> VerifyDatabaseSchema(TDM& dm)
{
    const QString path = dm.databasePath();
    if (!dm.isConnected()) return std::unexpected(QStringLiteral("The database %1 is not open.").arg(path));

    // One statement per table naming every column it must have: it is prepared
    // only when all are there, so a start pays for a dozen small statements;
    // only a failure asks which table or column is missing.
    for (const TSchemaTable& table : DatabaseSchema()) {
        QStringList columns;
        // In brackets: SQLite reads a double-quoted name it cannot find as a
        // string, which would let a missing column pass.
        for (const QString& column : table.Columns)
            columns << '[' + column + ']';
        QSqlQuery q(dm.database());
        q.setForwardOnly(true);
        if (!q.exec("Select " + columns.join(", ") + " From " + quotedIdentifier(table.Name) + " Limit 1")) {
            const QString missing = missingPart(dm, table, path);
            if (!missing.isEmpty()) return std::unexpected(missing);
            return std::unexpected(QStringLiteral("The table %1 of the database %2 cannot be read: %3")
                                       .arg(table.Name, path, q.lastError().text()));
        }
        if (table.NeedsRows && !q.next())
            return std::unexpected(
                QStringLiteral("The table %1 of the database %2 holds no row.").arg(table.Name, path));
    }
    return {};
}

} // namespace sizing
