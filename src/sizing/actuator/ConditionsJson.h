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
// Only the form is checked here; ConditionRules.h holds what the values must meet.
std::expected<TConditionJudge, QString> ConditionsFromJson(const QJsonObject& object);
// The same from the text of a conditions file; a text that is no JSON object
// is refused too, and so is a key given twice (a parsed object keeps one of
// them silently). A number beyond a double's range is refused as too large or
// too small to be held (1e-400 would round to 0).
std::expected<TConditionJudge, QString> ConditionsFromJsonText(const QByteArray& text);
QJsonObject ConditionsToJson(const TConditionJudge& c);
// The object of a conditions file before its keys are read: the same refusals
// of the text (no JSON object, a key given twice, a number beyond a double).
std::expected<QJsonObject, QString> ConditionsObjectFromJsonText(const QByteArray& text);

// The field names in record order (also the columns of a conditions CSV file).
const QStringList& ConditionFieldNames();

// The columns of a conditions CSV file from its split header line, trimmed;
// an unknown or repeated column is refused, naming it.
std::expected<QStringList, QString> ConditionsCsvHeader(const QStringList& fields);

// One CSV line (fields in the order of header) as conditions; the same rules
// as the JSON form, with numbers written with a point. Every cell is trimmed,
// texts as numbers; an empty number cell is a missing value.
std::expected<TConditionJudge, QString> ConditionsFromCsv(const QStringList& header,
                                                          const QStringList& fields);

// A text from input as a message quotes it: at most maxChars characters, a
// longer one cut with an ellipsis, so that a huge value cannot flood the output.
QString EchoText(const QString& text, qsizetype maxChars = 40);

// Splits one CSV line: commas, fields optionally in double quotes ("" inside quotes is a quote).
QStringList SplitCsvLine(const QString& line);

} // namespace sizing
