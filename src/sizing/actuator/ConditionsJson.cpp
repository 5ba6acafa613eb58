/*
 * Reads and writes condition records as JSON or CSV, driven by one table of fields that pairs each
 * member of TConditionJudge with a kind, a setter and a getter. JSON text first goes through
 * ConditionsObjectFromJsonText, which parses it, names the key of a number too large for a double,
 * and refuses a key given twice. ConditionsFromJson then looks up each key, checks the value's
 * JSON type and, for numbers, runs checkNumber before the setter stores it. CSV lines are split by
 * SplitCsvLine, and the header is checked by ConditionsCsvHeader. ConditionsFromCsv turns each
 * cell into a number with numberOfText and passes it through the same checkNumber, so both forms
 * refuse the same values with the same messages.
 */
#include "sizing/actuator/ConditionsJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QVariant>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

namespace sizing {

namespace {

// The kind decides which JSON type is accepted and which range checkNumber applies: Real takes any
// finite number, Int32 a whole number in the qint32 range, Byte a whole number from 0 to 255, and
// Text a string.
enum class Kind { Real, Int32, Byte, Text };

// A setter receives only a value that has already passed checkNumber (or a text), so its narrowing
// cast cannot wrap.
struct Field {
    const char* name;
    Kind kind;
    std::function<void(TConditionJudge&, const QVariant&)> set;
    std::function<QVariant(const TConditionJudge&)> get;
};

// #f turns the member name into the key text, so a JSON key or CSV column must spell the member
// exactly, case included.
#define REAL(f)                                                                                              \
    {                                                                                                        \
#f, Kind::Real,                                                                                      \
            [](TConditionJudge & c,                                                                          \
               const QVariant&                                                                               \
                   v) { c.f = v.toDouble(); }, [](const TConditionJudge& c) { return QVariant(c.f); }        \
    }
// The getter widens to qint64, so QJsonValue::fromVariant writes a plain JSON number.
#define INT32(f)                                                                                             \
    {                                                                                                        \
#f, Kind::Int32,                                                                                     \
            [](TConditionJudge & c,                                                                          \
               const QVariant&                                                                               \
                   v) { c.f = qint32(v.toLongLong()); }, [](const TConditionJudge&                           \
                                                                c) { return QVariant(qint64(c.f)); }         \
    }
// A value already bounded to 0..255 by checkNumber fits quint8 exactly; the getter widens it for
// the same reason as INT32.
#define BYTE(f)                                                                                              \
    {                                                                                                        \
#f, Kind::Byte,                                                                                      \
            [](TConditionJudge & c,                                                                          \
               const QVariant&                                                                               \
                   v) { c.f = quint8(v.toLongLong()); }, [](const TConditionJudge&                           \
                                                                c) { return QVariant(qint64(c.f)); }         \
    }
#define TEXT(f)                                                                                              \
    {                                                                                                        \
#f, Kind::Text,                                                                                      \
            [](TConditionJudge & c,                                                                          \
               const QVariant&                                                                               \
                   v) { c.f = v.toString(); }, [](const TConditionJudge& c) { return QVariant(c.f); }        \
    }

// The table is built once, on first use; its order is the record order that ConditionFieldNames
// and the CSV columns follow.
const std::vector<Field>& fields()
{
    static const std::vector<Field> f = {
        REAL(Temperature), INT32(TypeID), TEXT(Series),     REAL(Stroke),      REAL(StrokeStd), BYTE(Use),
        BYTE(Guide),       BYTE(Drive),   BYTE(Mounting),   REAL(V),           REAL(m),         REAL(L),
        REAL(F),           REAL(m_jig),   REAL(Time_Ratio), REAL(Lx),          REAL(Ly),        REAL(Lz),
        REAL(a1),          REAL(a2),      TEXT(Voltage),    BYTE(MotorTypeID), TEXT(MotorType),
    };
    return f;
}

#undef REAL
#undef INT32
#undef BYTE
#undef TEXT

// Does a linear, case-sensitive exact match over the 23 entries; it returns null for any other
// name, the empty name included.
const Field* findField(const QString& name)
{
    for (const Field& f : fields())
        if (name == QLatin1String(f.name)) return &f;
    return nullptr;
}

// Checks one number against its field's kind.
std::expected<QVariant, QString> checkNumber(const Field& f, double d)
{
    const QString key = QString::fromLatin1(f.name);
    if (!std::isfinite(d)) return std::unexpected(key + ": the value is not a finite number");
    if (f.kind == Kind::Real) return QVariant(d);
    // For example, 2.5 for Use is refused here; 300 passes this test and is refused by the range
    // check below with "from 0 to 255".
    if (d != std::floor(d)) return std::unexpected(key + ": the value must be a whole number");
    // Both qint32 limits are held exactly by a double, so the comparison has no rounding at the
    // edges.
    const double lo = f.kind == Kind::Byte ? 0 : double(std::numeric_limits<qint32>::min());
    const double hi = f.kind == Kind::Byte ? 255 : double(std::numeric_limits<qint32>::max());
    if (d < lo || d > hi)
        return std::unexpected(
            key + QStringLiteral(": the value must lie from %1 to %2").arg(lo, 0, 'f', 0).arg(hi, 0, 'f', 0));
    return QVariant(qint64(d));
}

QString unknownKey(const QString& key)
{
    // An empty key would leave the message starting with ": ", so a placeholder names it.
    return (key.isEmpty() ? QStringLiteral("(a column without name)") : EchoText(key)) + ": unknown key";
}

// Why a well-formed number is none a double can hold: a number whose digits
// are not all 0 and that still reads as 0 lies below the smallest double.
QString outOfRange(const QString& key, const QByteArray& number)
{
    // Reading the written digits again tells the two ways of leaving a double's range apart:
    // "1e400" gives infinity and is too large, while "1e-400" underflows to 0 and is too small.
    const double d = std::strtod(number.constData(), nullptr);
    if (std::isinf(d)) return key + ": the value " + EchoText(QString::fromLatin1(number)) + " is too large";
    return key + ": the value " + EchoText(QString::fromLatin1(number)) +
           " is too small to be held (it would round to 0); write 0 or a larger number";
}

bool hasNonZeroDigit(const QByteArray& number)
{
    for (const char ch : number) {
        // Digits of the exponent are not counted, so "0e5" is a true zero, while "1e-400" has a
        // nonzero mantissa digit.
        if (ch == 'e' || ch == 'E') break;
        if (ch >= '1' && ch <= '9') return true;
    }
    return false;
}

// A number text as written in a file (a point as separator).
std::expected<double, QString> numberOfText(const QString& key, const QString& text)
{
    // The pattern only tells a number shape from junk; it lets a shaped text that fails to convert
    // be reported as out of range rather than as not a number.
    static const QRegularExpression wellFormed(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)");
    const bool formed = wellFormed.match(text).hasMatch();
    bool ok = false;
    const double d = QLocale::c().toDouble(text, &ok);
    // A well-formed text is out of range when it fails to convert, converts to a non-finite value,
    // or reads 0 despite a nonzero mantissa digit. A text such as "abc" or "1,5" falls through to
    // "must be a number".
    if (formed && ((ok && d == 0 && hasNonZeroDigit(text.toLatin1())) || !ok || !std::isfinite(d)))
        return std::unexpected(outOfRange(key, text.toLatin1()));
    if (!ok) return std::unexpected(key + ": the value must be a number");
    return d;
}

// The first key of the top-level object that occurs twice in a JSON text
// that is known to be valid; keys compare as decoded (escapes resolved).
std::optional<QString> repeatedKey(const QByteArray& text)
{
    // The scan assumes the text already parsed as one object, so the brackets and quotes balance.
    QSet<QString> seen;
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        // The depth counts only brackets outside strings, because each string is skipped whole,
        // escapes included.
        if (ch == '{' || ch == '[') {
            ++depth;
        }
        else if (ch == '}' || ch == ']') {
            --depth;
        }
        else if (ch == '"') {
            const qsizetype start = i;
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            // Only depth 1 holds the members of the top-level object; keys of nested objects are
            // not compared.
            if (depth != 1) continue;
            qsizetype next = i + 1;
            while (next < text.size() && QChar::isSpace(uchar(text[next])))
                ++next;
            // Only a string followed by a colon is a key.
            if (next >= text.size() || text[next] != ':') continue; // a value, not a key
            const QByteArray raw = text.mid(start, i - start + 1);
            const QString key = QJsonDocument::fromJson('[' + raw + ']').array().at(0).toString();
            if (seen.contains(key)) return key;
            seen.insert(key);
        }
    }
    return std::nullopt;
}

} // namespace

QString EchoText(const QString& text, qsizetype maxChars)
{
    // With the default of 40, a 41-character text becomes its first 39 characters plus the
    // ellipsis, 40 in all.
    if (text.size() <= maxChars) return text;
    return text.left(std::max<qsizetype>(maxChars - 1, 0)) + QChar(0x2026);
}

const QStringList& ConditionFieldNames()
{
    // The list is built once, on first use, from the field table, so it keeps the table's order.
    static const QStringList names = [] {
        QStringList n;
        for (const Field& f : fields())
            n << QString::fromLatin1(f.name);
        return n;
    }();
    return names;
}

std::expected<TConditionJudge, QString> ConditionsFromJson(const QJsonObject& object)
{
    TConditionJudge c;
    // Clearing these here makes an absent key leave them empty or 0, as the form promises,
    // whatever the record starts with.
    c.Voltage.clear();
    c.Drive = 0;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const Field* f = findField(it.key());
        // The first refused key ends the reading; fields set before it are discarded with the
        // record.
        if (!f) return std::unexpected(unknownKey(it.key()));
        const QJsonValue v = it.value();
        if (f->kind == Kind::Text) {
            // Numbers and texts are not converted into each other, so "Series": 5 is refused.
            if (!v.isString()) return std::unexpected(it.key() + ": the value must be a text");
            f->set(c, v.toString());
            continue;
        }
        // JSON true, null, or a number written as a string are all refused here.
        if (!v.isDouble()) return std::unexpected(it.key() + ": the value must be a number");
        auto checked = checkNumber(*f, v.toDouble());
        if (!checked) return std::unexpected(checked.error());
        f->set(c, *checked);
    }
    return c;
}

std::expected<QJsonObject, QString> ConditionsObjectFromJsonText(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    // This error code is what the parser gives for a number beyond a double's range. The pattern
    // looks for the last "key": number pair in the text up to the error.
    if (error.error == QJsonParseError::IllegalNumber) {
        // A number beyond the range of a double: name the key it belongs to.
        static const QRegularExpression lastKey(R"re("([^"\\]*)"\s*:\s*([-+0-9.eE]*)[^:]*$)re");
        // The text taken runs up to and including the byte the parser stopped at.
        const auto m = lastKey.match(QString::fromUtf8(text.left(error.offset + 1)));
        if (m.hasMatch()) {
            // The number runs on past the offset the parser stopped at.
            QByteArray number = m.captured(2).toLatin1();
            // The rest of the number is gathered from the text that follows, so the message quotes
            // all of it.
            for (qsizetype i = error.offset + 1;
                 i < text.size() && QByteArray("+-0123456789.eE").contains(text[i]); ++i)
                number += text[i];
            return std::unexpected(outOfRange(EchoText(m.captured(1)), number));
        }
    }
    if (error.error != QJsonParseError::NoError)
        return std::unexpected(
            QStringLiteral("not valid JSON: %1 at offset %2").arg(error.errorString()).arg(error.offset));
    // An array or a single value at the top level is refused.
    if (!doc.isObject()) return std::unexpected(QStringLiteral("the conditions must be one JSON object"));
    // The parsed object keeps only one value for a repeated key, so the raw text is scanned for
    // repeats.
    if (const auto key = repeatedKey(text))
        return std::unexpected(EchoText(*key) + ": the key is given twice");
    return doc.object();
}

std::expected<TConditionJudge, QString> ConditionsFromJsonText(const QByteArray& text)
{
    auto object = ConditionsObjectFromJsonText(text);
    if (!object) return std::unexpected(object.error());
    return ConditionsFromJson(*object);
}

QJsonObject ConditionsToJson(const TConditionJudge& c)
{
    // Every field is written, zeros and empty texts included, so reading the output back gives the
    // same record.
    QJsonObject o;
    for (const Field& f : fields())
        o.insert(QString::fromLatin1(f.name), QJsonValue::fromVariant(f.get(c)));
    return o;
}

// Does not trim. For example, a,"b,""c""",d splits into a, b,"c" and d; an empty line gives one
// empty field.
QStringList SplitCsvLine(const QString& line)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar ch = line[i];
        if (quoted) {
            if (ch == '"') {
                if (i + 1 < line.size() && line[i + 1] == '"') {
                    cur += '"';
                    ++i;
                }
                else {
                    quoted = false;
                }
            }
            else {
                cur += ch;
            }
        }
        else if (ch == '"') {
            quoted = true;
        }
        else if (ch == ',') {
            out << cur;
            cur.clear();
        }
        else {
            cur += ch;
        }
    }
    out << cur;
    return out;
}

std::expected<QStringList, QString> ConditionsCsvHeader(const QStringList& fields)
{
    QStringList header;
    for (const QString& field : fields) {
        // The trim lets " Stroke " name the Stroke column; a duplicate is detected after trimming.
        const QString key = field.trimmed();
        if (!findField(key)) return std::unexpected(unknownKey(key));
        if (header.contains(key)) return std::unexpected(key + ": the column is given twice");
        header << key;
    }
    return header;
}

std::expected<TConditionJudge, QString> ConditionsFromCsv(const QStringList& header,
                                                          const QStringList& values)
{
    // The count must match exactly, so a line with a trailing comma has one field too many.
    if (values.size() != header.size())
        return std::unexpected(
            QStringLiteral("%1 fields where the header has %2").arg(values.size()).arg(header.size()));
    TConditionJudge c;
    c.Voltage.clear();
    c.Drive = 0;
    for (qsizetype i = 0; i < header.size(); ++i) {
        // The header is trimmed again, so a header that did not pass through ConditionsCsvHeader
        // still finds its fields.
        const QString key = header[i].trimmed();
        const Field* f = findField(key);
        if (!f) return std::unexpected(unknownKey(key));
        const QString text = values[i].trimmed();
        if (f->kind == Kind::Text) {
            // A text cell is stored even when empty; unlike a number cell, it is never treated as
            // missing.
            f->set(c, text);
            continue;
        }
        // A skipped cell leaves the value the record started with (0, and 0 for Drive after the
        // line above).
        if (text.isEmpty()) continue; // an empty cell is a missing value
        // Numbers use the C locale, so "1.5" is read and "1,5" is refused.
        const auto d = numberOfText(key, text);
        if (!d) return std::unexpected(d.error());
        auto checked = checkNumber(*f, *d);
        if (!checked) return std::unexpected(checked.error());
        f->set(c, *checked);
    }
    return c;
}

} // namespace sizing
