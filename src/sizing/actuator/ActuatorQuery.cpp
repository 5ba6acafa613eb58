/*
 * Builds the SQL text that reads table Actuator for the sizing engine and the model picker, and
 * runs a filter against it. Shared fragments (series and stroke, slider mounting and drive, motor
 * type) are pasted into the select statements in one order, so each statement is a plain chain of
 * And conditions. A filter passes through ActuatorFilterSql. It drops the filter's leading And.
 * When the filter excludes more than MaxPlainExclusions ids one by one, it folds those exclusions
 * into a single NOT IN list before RunActuatorQuery executes it.
 */
#include "sizing/actuator/ActuatorQuery.h"

#include "sizing/core/DM.h"
#include "sizing/core/DataTable.h"
#include "sizing/core/NumberText.h"

#include <QRegularExpression>

namespace sizing {

namespace {

QString seriesAtStroke(const QString& series, double strokeStd)
{
    return " where Series=" + SqlText(series) + " And Stroke=" + FilterNumber(strokeStd);
}

// Empty for a type other than the slider, so the statement then holds no mounting or drive
// condition.
QString sliderConditions(const std::optional<TSliderChoice>& slider)
{
    if (!slider) return {};
    return " And MountingID = " + QString::number(slider->Mounting) +
           " And Drive_ID = " + QString::number(slider->Drive);
}

// SQLite refuses expressions nested deeper than 1000 levels, and every
// " And ID <> n" of a filter is one more level. Past this many exclusions the
// ids are gathered into one "ID NOT IN (...)" condition: the same rows, since a
// filter is a plain conjunction.
constexpr int MaxPlainExclusions = 64;

// Walks the text from quote to quote. Each stretch outside quotes loses its "And ID <> n"
// conditions into ids; each stretch inside is copied as it is. A doubled quote in a literal
// toggles twice around an empty stretch, so the literal stays whole. With 65 such conditions the
// result is the rest of the filter plus " And ID NOT IN (n1,...,n65)". With 64 or fewer the input
// comes back unchanged.
QString gatherExclusions(const QString& rest)
{
    static const QRegularExpression exclusion(QStringLiteral(R"(\s*\bAnd\s+ID\s*<>\s*(\d+))"));
    // Only the parts outside quotes may hold conditions.
    QStringList ids;
    QString out;
    out.reserve(rest.size());
    qsizetype start = 0;
    bool quoted = false;
    // The pass at i == size flushes the tail after the last quote; any other part ends with the
    // quote that ends its stretch.
    for (qsizetype i = 0; i <= rest.size(); ++i) {
        if (i < rest.size() && rest[i] != '\'') continue;
        const QString part = rest.mid(start, i - start + (i < rest.size() ? 1 : 0));
        if (quoted) {
            out += part;
        }
        else {
            qsizetype last = 0;
            for (auto it = exclusion.globalMatch(part); it.hasNext();) {
                const auto m = it.next();
                out += part.mid(last, m.capturedStart() - last);
                ids << m.captured(1);
                last = m.capturedEnd();
            }
            out += part.mid(last);
        }
        quoted = !quoted;
        start = i + 1;
    }
    // Few exclusions keep the filter as written, and out is then discarded.
    if (ids.size() <= MaxPlainExclusions) return rest;
    return out + " And ID NOT IN (" + ids.join(',') + ')';
}

} // namespace

QString ActuatorFilterSql(const QString& filter)
{
    QString rest = filter.trimmed();
    // mid(4) drops "And" and the one character after it, so the first condition loses its And and
    // is never gathered.
    if (rest.startsWith(QLatin1String("And"))) rest = rest.mid(4);
    return "Select * From Actuator Where " + gatherExclusions(rest);
}

bool RunActuatorQuery(TEngineContext& ctx, const QString& filter)
{
    if (!ctx.ExecuteQuery(ActuatorFilterSql(filter))) return false;
    // A query that matches no row also gives false, so the result alone does not tell it apart
    // from an SQL error.
    return ctx.QueryResult.rowCount() > 0;
}

QString TemperatureRangeSql()
{
    return QStringLiteral("Select DISTINCT TemperatureMin, TemperatureMax from Actuator");
}

QString SeriesOfTypeSql(qint32 typeId)
{
    return "Select DISTINCT(Series) From Actuator where TypeID=" + QString::number(typeId);
}

QString ModelsOfSeriesSql(qint32 typeId, const QString& series)
{
    return "Select DISTINCT Model_No From Actuator where TypeID=" + QString::number(typeId) +
           " And Series=" + SqlText(series) + " order by Model_No";
}

QString MotorTypesOfSeriesSql(const QString& series, qint32 mounting, double strokeStd, qint32 drive)
{
    return "Select Motor_Type_ID From Actuator where Series=" + SqlText(series) +
           " And MountingID=" + QString::number(mounting) + " And Stroke=" + FilterNumber(strokeStd) +
           " And Drive_Id = " + QString::number(drive);
}

QString MotorTypesOfSeriesSql(const QString& series, double strokeStd)
{
    return "Select Motor_Type_ID From Actuator" + seriesAtStroke(series, strokeStd);
}

QString MotorTypeCondition(qint32 motorTypeIndex)
{
    if (motorTypeIndex == 2) return {};
    return " And Motor_Type_ID=" + QString::number(motorTypeIndex);
}

QString SizesOfSeriesSql(const QString& series, double strokeStd, const std::optional<TSliderChoice>& slider,
                         qint32 motorTypeIndex)
{
    return "Select DISTINCT(Size_DB) from Actuator" + seriesAtStroke(series, strokeStd) +
           sliderConditions(slider) + MotorTypeCondition(motorTypeIndex) + " order by Size_DB";
}

QString ModelListSql(const QString& series, double strokeStd, const std::optional<TSliderChoice>& slider,
                     qint32 motorTypeIndex, std::optional<qint32> size)
{
    QString sql = "Select Model_No, Size_DB, Feed_screw_lead, Repeatability, Motor_Type_ID From Actuator" +
                  seriesAtStroke(series, strokeStd) + sliderConditions(slider) +
                  MotorTypeCondition(motorTypeIndex);
    if (size) sql += " And Size_DB=" + QString::number(*size);
    return sql;
}

QString ModelRowSql(const QString& model)
{
    return "Select * From Actuator Where Model_No=" + SqlText(model);
}

QString RestingTimeSql(const QString& model)
{
    return "Select Resting_time From Actuator Where Model_No=" + SqlText(model);
}

} // namespace sizing
