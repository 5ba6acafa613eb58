// Reads arbitrary bytes as a history file of every kind: unscramble, check,
// parse and plan the restore of a screen with a control of every kind. The
// plan must stay within the caps, keep the control order and agree with what
// the text holds; a text written from the plan's values must read back.
#include "sizing/history/HistoryScrambler.h"
#include "sizing/history/HistoryText.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <cstdlib>

using namespace sizing;

namespace {

void check(bool condition)
{
    if (!condition) std::abort();
}

const QList<THistoryControl>& controls()
{
    using K = THistoryControlKind;
    static const QList<THistoryControl> all = {
        {"LblA", K::Label, 5},     {"EdtA", K::Edit},
        {"RetA", K::RichText},     {"KBA", K::Check},
        {"RdoA", K::Radio},        {"CmbA", K::ComboList},
        {"CBA", K::ComboEdit},     {"SpnA", K::SpinEdit, 0, false, 0, 9},
        {"SGA", K::Grid, 0, true}, {"SGB", K::Grid},
        {"NBA", K::PageControl},   {"SBA", K::UnitButton},
        {"SkbA", K::SkinButton}};
    return all;
}

void plan(const THistoryText& text, const QString& section)
{
    for (QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
        const THistoryRestore r = PlanHistoryRestore(text, section, controls(), separator);
        check(r.values.size() <= controls().size());
        if (r.error.isEmpty()) check(r.values.size() == controls().size());
        for (qsizetype i = 0; i < r.values.size(); ++i) {
            const THistoryValue& v = r.values[i];
            check(v.name == controls()[i].name);
            if (v.kind == THistoryControlKind::Grid) {
                check(v.rows >= 0 && v.rows <= MaxHistoryGridRows);
                check(v.columns >= 0 && v.columns <= MaxHistoryGridColumns);
                check(v.cells.size() == v.columns);
                for (const QStringList& column : v.cells)
                    check(column.size() == std::max(0, v.rows - v.firstRow));
            }
            if (v.kind == THistoryControlKind::SpinEdit) check(v.index >= 0 && v.index <= 9);
        }
        // What the plan read, written again, reads the same.
        THistoryText again;
        again.BeginSection(section);
        for (const THistoryValue& v : r.values)
            if (v.kind == THistoryControlKind::UnitButton) {
                again.AddLine(v.name + ".CurNum", HistoryNumberText(v.number, separator));
                check(HistoryReadReal(HistoryNumberText(v.number, separator), separator) == v.number);
            }
        again.EndSection(separator);
        check(THistoryText::FromBytes(again.ToBytes()).Complete());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (THistoryKind kind : {THistoryKind::SEA, THistoryKind::CEA, THistoryKind::SEG, THistoryKind::CEG}) {
        // As it lies on disk, and as a plain copy.
        for (bool scrambled : {true, false}) {
            const auto text = scrambled ? ReadScrambledHistory(bytes, kind) : ParseHistoryFile(bytes, kind);
            if (!text) {
                check(!text.error().isEmpty());
                continue;
            }
            check(text->Complete());
            check(text->Sections().size() == HistorySections(kind).size());
            for (const QString& section : HistorySections(kind))
                plan(*text, section);
        }
    }
    // The scramble is undone exactly, whatever the bytes.
    QByteArray round = bytes;
    ScrambleHistoryBytes(round);
    UnscrambleHistoryBytes(round);
    check(round == bytes);
    // The text model alone, without the file checks.
    plan(THistoryText::FromBytes(bytes), QStringLiteral("FrmGurippaSelect"));
    return 0;
}
