#include "sizing/actuator/ConditionsJson.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QLocale>
#include <QRegularExpression>
#include <QVariant>
#include <cmath>
#include <functional>
#include <limits>

namespace sizing {

namespace {

enum class Kind { Real, Int32, Byte, Text };

struct Field {
    const char* name;
    Kind kind;
    std::function<void(TConditionJudge&, const QVariant&)> set;
    std::function<QVariant(const TConditionJudge&)> get;
};

#define REAL(f) {#f, Kind::Real, [](TConditionJudge& c, const QVariant& v) { c.f = v.toDouble(); }, \
                  [](const TConditionJudge& c) { return QVariant(c.f); }}
#define INT32(f) {#f, Kind::Int32, [](TConditionJudge& c, const QVariant& v) { c.f = qint32(v.toLongLong()); }, \
                   [](const TConditionJudge& c) { return QVariant(qint64(c.f)); }}
#define BYTE(f) {#f, Kind::Byte, [](TConditionJudge& c, const QVariant& v) { c.f = quint8(v.toLongLong()); }, \
                  [](const TConditionJudge& c) { return QVariant(qint64(c.f)); }}
#define TEXT(f) {#f, Kind::Text, [](TConditionJudge& c, const QVariant& v) { c.f = v.toString(); }, \
                  [](const TConditionJudge& c) { return QVariant(c.f); }}

const std::vector<Field>& fields()
{
    static const std::vector<Field> f = {
        REAL(Temperature), INT32(TypeID), TEXT(Series), REAL(Stroke), REAL(StrokeStd), BYTE(Use),
        BYTE(Guide),       BYTE(Drive),   BYTE(Mounting), REAL(V),    REAL(m),         REAL(L),
        REAL(F),           REAL(m_jig),   REAL(Time_Ratio), REAL(Lx), REAL(Ly),        REAL(Lz),
        REAL(a1),          REAL(a2),      TEXT(Voltage), BYTE(MotorTypeID), TEXT(MotorType),
    };
    return f;
}

#undef REAL
#undef INT32
#undef BYTE
#undef TEXT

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
    if (d != std::floor(d)) return std::unexpected(key + ": the value must be a whole number");
    const double lo = f.kind == Kind::Byte ? 0 : double(std::numeric_limits<qint32>::min());
    const double hi = f.kind == Kind::Byte ? 255 : double(std::numeric_limits<qint32>::max());
    if (d < lo || d > hi)
        return std::unexpected(key + QStringLiteral(": the value must lie from %1 to %2").arg(lo, 0, 'f', 0).arg(hi, 0, 'f', 0));
    return QVariant(qint64(d));
}

} // namespace

const QStringList& ConditionFieldNames()
{
    static const QStringList names = [] {
        QStringList n;
        for (const Field& f : fields()) n << QString::fromLatin1(f.name);
        return n;
    }();
    return names;
}

std::expected<TConditionJudge, QString> ConditionsFromJson(const QJsonObject& object)
{
    TConditionJudge c;
    c.Voltage.clear();
    c.Drive = 0;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const Field* f = findField(it.key());
        if (!f) return std::unexpected(it.key() + ": unknown key");
        const QJsonValue v = it.value();
        if (f->kind == Kind::Text) {
            if (!v.isString()) return std::unexpected(it.key() + ": the value must be a text");
            f->set(c, v.toString());
            continue;
        }
        if (!v.isDouble()) return std::unexpected(it.key() + ": the value must be a number");
        auto checked = checkNumber(*f, v.toDouble());
        if (!checked) return std::unexpected(checked.error());
        f->set(c, *checked);
    }
    return c;
}

std::expected<TConditionJudge, QString> ConditionsFromJsonText(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error == QJsonParseError::IllegalNumber) {
        // A number beyond the range of a double: name the key it belongs to.
        static const QRegularExpression lastKey(R"re("([^"\\]*)"\s*:\s*[^:]*$)re");
        const auto m = lastKey.match(QString::fromUtf8(text.left(error.offset + 1)));
        if (m.hasMatch()) return std::unexpected(m.captured(1) + ": the value is not a finite number");
    }
    if (error.error != QJsonParseError::NoError)
        return std::unexpected(QStringLiteral("not valid JSON: %1 at offset %2").arg(error.errorString()).arg(error.offset));
    if (!doc.isObject()) return std::unexpected(QStringLiteral("the conditions must be one JSON object"));
    return ConditionsFromJson(doc.object());
}

QJsonObject ConditionsToJson(const TConditionJudge& c)
{
    QJsonObject o;
    for (const Field& f : fields()) o.insert(QString::fromLatin1(f.name), QJsonValue::fromVariant(f.get(c)));
    return o;
}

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
                } else {
                    quoted = false;
                }
            } else {
                cur += ch;
            }
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == ',') {
            out << cur;
            cur.clear();
        } else {
            cur += ch;
        }
    }
    out << cur;
    return out;
}

std::expected<TConditionJudge, QString> ConditionsFromCsv(const QStringList& header, const QStringList& values)
{
    if (values.size() != header.size())
        return std::unexpected(QStringLiteral("%1 fields where the header has %2").arg(values.size()).arg(header.size()));
    TConditionJudge c;
    c.Voltage.clear();
    c.Drive = 0;
    for (qsizetype i = 0; i < header.size(); ++i) {
        const QString key = header[i].trimmed();
        const Field* f = findField(key);
        if (!f) return std::unexpected(key + ": unknown key");
        const QString text = values[i].trimmed();
        if (f->kind == Kind::Text) {
            f->set(c, values[i]);
            continue;
        }
        if (text.isEmpty()) continue; // an empty cell is a missing value
        bool ok = false;
        const double d = QLocale::c().toDouble(text, &ok);
        if (!ok) return std::unexpected(key + ": the value must be a number");
        auto checked = checkNumber(*f, d);
        if (!checked) return std::unexpected(checked.error());
        f->set(c, *checked);
    }
    return c;
}

} // namespace sizing
