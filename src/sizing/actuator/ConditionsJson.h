#pragma once

#include "sizing/actuator/ConditionJudge.h"

#include <QJsonObject>
#include <QStringList>
#include <expected>

namespace sizing {

// Conditions as the command-line tool reads them: a JSON object whose keys are
// the field names of TConditionJudge. A missing key keeps 0 or an empty text;
// an unknown key, a value of the wrong type, a number that is not finite or an
// integer field out of its range is refused with a message naming the key.
std::expected<TConditionJudge, QString> ConditionsFromJson(const QJsonObject& object);
// The same from the text of a conditions file; a text that is no JSON object is refused too.
std::expected<TConditionJudge, QString> ConditionsFromJsonText(const QByteArray& text);
QJsonObject ConditionsToJson(const TConditionJudge& c);

// The field names in record order (also the columns of a conditions CSV file).
const QStringList& ConditionFieldNames();

// One CSV line (fields in the order of header) as conditions; the same rules
// as the JSON form, with numbers written with a point.
std::expected<TConditionJudge, QString> ConditionsFromCsv(const QStringList& header, const QStringList& fields);

// Splits one CSV line: commas, fields optionally in double quotes ("" inside quotes is a quote).
QStringList SplitCsvLine(const QString& line);

} // namespace sizing
