// Arbitrary bytes as a language file: loading and every lookup must neither
// crash nor read out of bounds, loaded or not.
#include "sizing/locale/MessageKeys.h"
#include "sizing/locale/XMLLan.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

using sizing::TXMLLan;

namespace {

// Names that occur in the input, so that lookups also hit what the fuzzer wrote.
QStringList namesIn(const QByteArray& data)
{
    static const QRegularExpression name(QStringLiteral(R"([A-Za-z_][A-Za-z0-9_.\-]{0,40})"));
    QStringList names;
    auto it = name.globalMatch(QString::fromUtf8(data));
    for (int i = 0; i < 12 && it.hasNext(); ++i)
        names << it.next().captured();
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const QByteArray data(reinterpret_cast<const char*>(bytes), qsizetype(size));
    const TXMLLan lan = TXMLLan::fromBytes(data);

    QStringList keys{"FrmMainShell", "SeriesItems", "MSG001", "skbNew.Caption", "",
                     "Actuator",     "UnitCategory"};
    keys << namesIn(data);
    qsizetype total = lan.loadError().size() + lan.FontName().size();
    if (auto c = lan.CharSet()) total += *c;
    total += lan.MissingMessageKeys(sizing::RequiredMessageKeys()).size();
    for (const QString& a : keys) {
        total += lan.MessageText(a).size();
        total += lan.HasForm(a) + lan.FindFormIndex(a);
        for (const QString& b : keys) {
            total += lan.FormText(a, b).size() + lan.HasFormText(a, b) + lan.FindItemIndex(a, b);
            if (auto t = lan.DataText(a, QString(), b)) total += t->size();
            if (auto t = lan.DataText(a, QStringLiteral("1"), b)) total += t->size();
            QStringList list{QStringLiteral("unchanged")};
            if (lan.TextList(a, QString(), list, b)) total += list.size();
        }
        for (int id : {0, 1, 10, -1})
            total += lan.FormTextById(a, id).size();
        bool ok = false;
        const int id = a.toInt(&ok);
        if (ok) total += lan.FormTextById(keys.value(0), id).size();
    }
    static volatile qsizetype sink;
    sink = total; // keeps the calls from being optimised away
    return 0;
}
