#include "sizing/core/DatabaseSchema.h"

#include "sizing/core/DM.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace sizing {

namespace {

QString quotedIdentifier(const QString& name)
{
    QString n = name;
    n.replace('"', "\"\"");
    return '"' + n + '"';
}

bool hasColumn(const QSqlRecord& record, const QString& column)
{
    for (int i = 0; i < record.count(); ++i)
        if (record.fieldName(i).compare(column, Qt::CaseInsensitive) == 0) return true;
    return false;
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

std::expected<void, QString> VerifyDatabaseSchema(TDM& dm)
{
    const QString path = dm.databasePath();
    if (!dm.isConnected()) return std::unexpected(QStringLiteral("The database %1 is not open.").arg(path));
    const QStringList have = dm.database().tables(QSql::AllTables);
    for (const TSchemaTable& table : DatabaseSchema()) {
        QString name;
        for (const QString& h : have)
            if (h.compare(table.Name, Qt::CaseInsensitive) == 0) name = h;
        if (name.isEmpty())
            return std::unexpected(
                QStringLiteral("The database %1 lacks the table %2.").arg(path, table.Name));
        const QSqlRecord record = dm.database().record(name);
        for (const QString& column : table.Columns)
            if (!hasColumn(record, column))
                return std::unexpected(QStringLiteral("The table %1 of the database %2 lacks the column %3.")
                                           .arg(table.Name, path, column));
        if (!table.NeedsRows) continue;
        QSqlQuery q(dm.database());
        q.setForwardOnly(true);
        if (!q.exec("Select 1 From " + quotedIdentifier(name) + " Limit 1"))
            return std::unexpected(QStringLiteral("The table %1 of the database %2 cannot be read: %3")
                                       .arg(table.Name, path, q.lastError().text()));
        if (!q.next())
            return std::unexpected(
                QStringLiteral("The table %1 of the database %2 holds no row.").arg(table.Name, path));
    }
    return {};
}

} // namespace sizing
