/*
 * Helpers shared by the sub-commands. namedOptions turns the words after a sub-command into a
 * name-to-value map. number reads one entry of that map as a finite double, or gives a default.
 * motionJson builds the JSON object of a motion result, using pairs to write each chart series.
 * Parsing comes first, because number only reads the map that namedOptions returned.
 */
#include "cli/CommandOptions.h"

#include "sizing/actuator/ConditionsJson.h"

#include <QJsonArray>
#include <QLocale>
#include <cmath>

namespace cli {

namespace {

// Each point becomes a two-element array in the same order as the input, so (0.5, 120) is written
// as [0.5,120] and an empty vector gives [].
QJsonArray pairs(const QVector<QPointF>& points)
{
    QJsonArray a;
    for (const QPointF& p : points)
        a.append(QJsonArray{p.x(), p.y()});
    return a;
}

} // namespace

std::expected<QHash<QString, QString>, QString> namedOptions(const QStringList& args,
                                                             const QStringList& known)
{
    QHash<QString, QString> out;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // a.mid(2) drops the leading dashes, so "--V" is looked up as "V". A bare word or an
        // unlisted name stops parsing at once.
        if (!a.startsWith("--") || !known.contains(a.mid(2)))
            return std::unexpected("unknown argument: " + sizing::EchoText(a));
        if (i + 1 >= args.size()) return std::unexpected(a + " needs a value");
        if (out.contains(a.mid(2))) return std::unexpected(a + " is given twice");
        // ++i uses up the value word, so a value that itself starts with dashes is still taken as
        // a value: "--V --S" gives V = "--S".
        out.insert(a.mid(2), args[++i]);
    }
    return out;
}

std::expected<double, QString> number(const QHash<QString, QString>& opts, const QString& name, bool required,
                                      double def)
{
    if (!opts.contains(name)) {
        if (required) return std::unexpected("--" + name + " is missing");
        return def;
    }
    bool ok = false;
    // The C locale fixes the decimal point: "1.5" is accepted and "1,5" is refused whatever the
    // system language. trimmed() lets " 2 " through as 2.
    const double d = QLocale::c().toDouble(opts[name].trimmed(), &ok);
    if (!ok || !std::isfinite(d))
        return std::unexpected("--" + name + ": not a finite number: " + sizing::EchoText(opts[name]));
    return d;
}

QJsonObject motionJson(const sizing::TMotionResult& m)
{
    return QJsonObject{
        {"T1", m.T1},
        {"T2", m.T2},
        {"T3", m.T3},
        {"T5", m.T5},
        {"T", m.T},
        {"speed", pairs(m.Speed)},
        {"position", pairs(m.Position)},
        {"axes", QJsonObject{{"left", QJsonArray{m.Left.Max, m.Left.Increment}},
                             {"right", QJsonArray{m.Right.Max, m.Right.Increment}},
                             {"bottom", QJsonArray{m.Bottom.Max, m.Bottom.Increment}}}},
    };
}

} // namespace cli
