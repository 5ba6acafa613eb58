#pragma once

#include "sizing/actuator/EngineContext.h"

#include <QString>
#include <optional>

namespace sizing {

// Tests a filter (conditions each beginning with " And ") against table
// Actuator; the rows stay in ctx.QueryResult. False on an SQL error or when no
// row passes.
bool RunActuatorQuery(TEngineContext& ctx, const QString& filter);

// The statements run on table Actuator. Text values reach the SQL through
// SqlText, numbers through FilterNumber; model numbers and series codes come
// from files and typing and are never written raw. A filter is SQL the engine
// wrote itself and is used as it stands.

// "Select * From Actuator Where " and the filter, trimmed, without a leading
// "And " (exact case): what RunActuatorQuery runs.
QString ActuatorFilterSql(const QString& filter);
QString TemperatureRangeSql();
QString SeriesOfTypeSql(qint32 typeId);
// The model numbers of a type and series, each once, in order.
QString ModelsOfSeriesSql(qint32 typeId, const QString& series);

// Mounting and drive, the two choices only the slider type lists its models by.
struct TSliderChoice {
    qint32 Mounting = 0;
    qint32 Drive = 1;
};

// Motor types of a series at the standard stroke: slider type, other types.
QString MotorTypesOfSeriesSql(const QString& series, qint32 mounting, double strokeStd, qint32 drive);
QString MotorTypesOfSeriesSql(const QString& series, double strokeStd);

// The motor-type condition of the model picker: none for index 2 (the entry
// for all motor types), otherwise " And Motor_Type_ID=" and the index.
QString MotorTypeCondition(qint32 motorTypeIndex);

// Sizes of a series at the standard stroke, ascending.
QString SizesOfSeriesSql(const QString& series, double strokeStd, const std::optional<TSliderChoice>& slider,
                         qint32 motorTypeIndex);
// The model list of the picker; no size condition when size is empty.
QString ModelListSql(const QString& series, double strokeStd, const std::optional<TSliderChoice>& slider,
                     qint32 motorTypeIndex, std::optional<qint32> size);

// The rows of one model number, and its resting time.
QString ModelRowSql(const QString& model);
QString RestingTimeSql(const QString& model);

} // namespace sizing
