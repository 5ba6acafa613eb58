/*
 * Writes, reads and checks the key=value text of saved history files, and turns one saved section
 * into a list of control values to restore. THistoryText either collects lines through
 * BeginSection, AddLine and EndSection, called in that order per section, or is rebuilt by
 * FromBytes. Both keep, per section, the first value of each trimmed, case-folded key. A section
 * counts as closed once it holds the DecimalSeparator line. The whole text is complete when every
 * section is closed and the bytes end in a line break. ParseHistoryFile enforces this together
 * with the expected section order.
 */
#include "sizing/history/HistoryText.h"

#include "sizing/history/HistoryScrambler.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <limits>

namespace sizing {

namespace {

// EndSection writes this key as the last line of every section, and FromBytes takes its presence
// as the mark that the section was written through.
const QString DecimalSeparatorKey = QStringLiteral("DecimalSeparator");

QString folded(const QString& name)
{
    // Names and keys are compared after trimming and case folding, so " edit1.text" finds
    // "Edit1.Text".
    return name.trimmed().toCaseFolded();
}

bool isDigits(QStringView s)
{
    // An empty view is not digits, which refuses "" and a lone sign in the readers below; only
    // ASCII 0 to 9 count.
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

} // namespace

std::optional<THistoryKind> HistoryKindOfExtension(const QString& extension)
{
    const QString e = extension.trimmed().toUpper();
    if (e == QLatin1String("SEA")) return THistoryKind::SEA;
    if (e == QLatin1String("CEA")) return THistoryKind::CEA;
    if (e == QLatin1String("SEG")) return THistoryKind::SEG;
    if (e == QLatin1String("CEG")) return THistoryKind::CEG;
    return std::nullopt;
}

std::optional<THistoryKind> HistoryKindOfFile(const QString& fileName)
{
    // The suffix after the last dot: "run.2.cea" gives CEA, and a name without a dot gives no
    // kind.
    return HistoryKindOfExtension(QFileInfo(fileName).suffix());
}

QString HistoryExtension(THistoryKind kind)
{
    switch (kind) {
    case THistoryKind::SEA: return QStringLiteral("SEA");
    case THistoryKind::CEA: return QStringLiteral("CEA");
    case THistoryKind::SEG: return QStringLiteral("SEG");
    case THistoryKind::CEG: return QStringLiteral("CEG");
    }
    return {};
}

int HistoryWorkMode(THistoryKind kind)
{
    switch (kind) {
    case THistoryKind::SEA: return 0;
    case THistoryKind::CEA: return 3;
    case THistoryKind::SEG: return 2;
    case THistoryKind::CEG: return 5;
    }
    return 0;
}

std::optional<THistoryKind> HistoryKindOfWorkMode(int mode)
{
    // Inverts HistoryWorkMode by trying each kind in turn; any other number gives no kind.
    for (THistoryKind k : {THistoryKind::SEA, THistoryKind::CEA, THistoryKind::SEG, THistoryKind::CEG})
        if (HistoryWorkMode(k) == mode) return k;
    return std::nullopt;
}

QStringList HistorySections(THistoryKind kind)
{
    switch (kind) {
    case THistoryKind::SEA:
        return {QStringLiteral("FrmSelectionActuator"), QStringLiteral("FrmActuatorSelection"),
                QStringLiteral("FrmResult")};
    case THistoryKind::CEA: return {QStringLiteral("FrmSelectionActuator"), QStringLiteral("FrmResult")};
    case THistoryKind::SEG:
    case THistoryKind::CEG: return {QStringLiteral("FrmGurippaSelect")};
    }
    return {};
}

QString HistoryNumberText(double value, QChar decimalSeparator)
{
    // The shortest text that reads back as the same double, with '.' swapped for the separator:
    // 0.5 with ',' becomes "0,5".
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (decimalSeparator != QLatin1Char('.')) text.replace(QLatin1Char('.'), decimalSeparator);
    return text;
}

std::optional<double> HistoryReadReal(const QString& text, QChar decimalSeparator)
{
    // Digits, at most one separator of the given kind, an optional exponent:
    // the other separator, a thousands mark or a word is no number.
    QString s = text.trimmed();
    qsizetype i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) ++i;
    qsizetype digits = 0;
    bool separator = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.isDigit() && c.unicode() < 128)
            ++digits;
        else if (c == decimalSeparator && !separator)
            separator = true;
        else
            break;
    }
    // A lone sign or separator has no digit and is refused.
    if (digits == 0) return std::nullopt;
    // With ',' as separator, "1,5e3" reads as 1500, "1.5" stops at '.' and is refused, and "1e" is
    // refused for its empty exponent.
    if (i < s.size() && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == QLatin1Char('-') || s[j] == QLatin1Char('+'))) ++j;
        if (!isDigits(QStringView(s).mid(j))) return std::nullopt;
        i = s.size();
    }
    if (i != s.size()) return std::nullopt;
    if (decimalSeparator != QLatin1Char('.')) s.replace(decimalSeparator, QLatin1Char('.'));
    bool ok = false;
    const double v = s.toDouble(&ok);
    // An exponent such as 1e999 gives no finite value and is refused.
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int> HistoryReadInteger(const QString& text)
{
    const QString s = text.trimmed();
    const QStringView digits = s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))
                                   ? QStringView(s).mid(1)
                                   : QStringView(s);
    // One optional sign, then only digits; a value beyond int fails toInt and is refused.
    if (!isDigits(digits)) return std::nullopt;
    bool ok = false;
    const int v = s.toInt(&ok);
    if (!ok) return std::nullopt;
    return v;
}

std::optional<bool> HistoryReadBool(const QString& text)
{
    const QString s = text.trimmed();
    if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    // Besides True or False in any case, any integer counts, nonzero meaning true: "2" is true and
    // "0" is false.
    if (const auto n = HistoryReadInteger(s)) return *n != 0;
    return std::nullopt;
}

// ---------------------------------------------------------------- the text

void THistoryText::BeginSection(const QString& name)
{
    m_lines << QLatin1Char('[') + name + QLatin1Char(']');
    m_sections.append({name, {}, false});
}

void THistoryText::AddLine(const QString& key, const QString& value)
{
    m_lines << key + QLatin1Char('=') + value;
    // Lines written before any section stay in the bytes but are not kept for Value, as FromBytes
    // also drops them.
    if (m_sections.isEmpty()) return;
    // A value with a line break reads back only up to the break.
    const qsizetype cut = value.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    const QString readable = (cut < 0 ? value : value.left(cut)).trimmed();
    QHash<QString, QString>& values = m_sections.last().values;
    const QString k = folded(key);
    // The first value of a key wins, as in FromBytes, so the text in memory answers as the saved
    // file would.
    if (!values.contains(k)) values.insert(k, readable);
}

void THistoryText::EndSection(QChar decimalSeparator)
{
    AddLine(DecimalSeparatorKey, QString(decimalSeparator));
    if (!m_sections.isEmpty()) m_sections.last().closed = true;
}

QByteArray THistoryText::ToBytes() const
{
    QByteArray out;
    for (const QString& line : m_lines) {
        // Every line, the last one included, ends in CRLF, so FromBytes finds the text complete.
        out += line.toUtf8();
        out += "\r\n";
    }
    return out;
}

THistoryText THistoryText::FromBytes(const QByteArray& bytes)
{
    THistoryText text;
    const QString all = QString::fromUtf8(bytes);
    // Bytes that do not end in a line break were cut off inside their last line.
    text.m_complete = all.isEmpty() || all.endsWith(QLatin1Char('\n'));
    const QStringList lines = all.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const QString trimmed = line.trimmed();
        // A trimmed line that starts with '[' and holds ']' names a section, and anything after
        // ']' is ignored; a line without ']' is read as a key line.
        if (trimmed.startsWith(QLatin1Char('['))) {
            const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
            if (close > 0) {
                text.m_sections.append({trimmed.mid(1, close - 1), {}, false});
                continue;
            }
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines without '=' and lines before the first section are dropped.
        if (eq < 0 || text.m_sections.isEmpty()) continue;
        TSection& s = text.m_sections.last();
        const QString key = folded(line.left(eq));
        // The separator key closes the section even when it is not the section's last line.
        if (key == folded(DecimalSeparatorKey)) s.closed = true;
        if (!s.values.contains(key)) s.values.insert(key, line.mid(eq + 1).trimmed());
    }
    for (const TSection& s : text.m_sections)
        if (!s.closed) text.m_complete = false;
    return text;
}

QStringList THistoryText::Sections() const
{
    QStringList names;
    for (const TSection& s : m_sections)
        names << s.name;
    return names;
}

const THistoryText::TSection* THistoryText::section(const QString& name) const
{
    const QString f = folded(name);
    for (const TSection& s : m_sections)
        if (folded(s.name) == f) return &s;
    return nullptr;
}

bool THistoryText::HasSection(const QString& name) const
{
    return section(name) != nullptr;
}

std::optional<QString> THistoryText::Value(const QString& sectionName, const QString& key) const
{
    const TSection* s = section(sectionName);
    if (!s) return std::nullopt;
    const auto it = s->values.constFind(folded(key));
    if (it == s->values.cend()) return std::nullopt;
    return *it;
}

QString THistoryText::Read(const QString& sectionName, const QString& key, const QString& fallback) const
{
    return Value(sectionName, key).value_or(fallback);
}

// ---------------------------------------------------------------- checks

std::expected<THistoryText, QString> ParseHistoryFile(const QByteArray& plain, THistoryKind kind)
{
    if (plain.isEmpty()) return std::unexpected(QStringLiteral("The file is empty."));
    if (plain.size() > MaxHistoryFileBytes)
        return std::unexpected(QStringLiteral("The file is larger than a history file can be (%1 MB).")
                                   .arg(MaxHistoryFileBytes / (1024 * 1024)));
    // Invalid UTF-8 or any NUL byte means the bytes are not history text.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(plain);
    if (utf8.hasError() || plain.contains('\0'))
        return std::unexpected(QStringLiteral("The file holds no history text."));
    THistoryText text = THistoryText::FromBytes(plain);
    const QStringList expected = HistorySections(kind);
    const QStringList found = text.Sections();
    if (found.isEmpty()) return std::unexpected(QStringLiteral("The file holds no history text."));
    // A file cut short ends inside its sections: a prefix of the expected list.
    bool prefix = found.size() <= expected.size();
    for (qsizetype i = 0; prefix && i < found.size(); ++i)
        prefix = found[i].compare(expected[i], Qt::CaseInsensitive) == 0;
    if (!prefix)
        return std::unexpected(
            QStringLiteral("The file is not a %1 history file.").arg(HistoryExtension(kind)));
    // Even with every expected section present, an unclosed section or a missing final line break
    // still counts as cut short.
    if (found.size() < expected.size() || !text.Complete())
        return std::unexpected(QStringLiteral("The file is incomplete."));
    return text;
}

std::expected<THistoryText, QString> ReadScrambledHistory(QByteArray scrambled, THistoryKind kind)
{
    // An oversized file is not unscrambled; ParseHistoryFile refuses it by its size. The argument
    // is a copy, so the caller's bytes stay scrambled.
    if (scrambled.size() > MaxHistoryFileBytes) return ParseHistoryFile(scrambled, kind);
    UnscrambleHistoryBytes(scrambled);
    return ParseHistoryFile(scrambled, kind);
}

// ---------------------------------------------------------------- the restore

THistoryRestore PlanHistoryRestore(const THistoryText& text, const QString& section,
                                   const QList<THistoryControl>& controls, QChar decimalSeparator)
{
    THistoryRestore plan;
    // Keys are the control name plus a property suffix, such as Edit1.Text, and the fallback
    // stands in when the key is absent.
    const auto read = [&](const QString& name, const QString& suffix, const QString& fallback) {
        return text.Read(section, name + suffix, fallback);
    };
    const auto refuse = [&](const QString& name, const QString& suffix, const QString& value,
                            const QString& what) {
        // Sets the plan's error; each caller then returns the plan at once, with the values
        // gathered up to that control.
        plan.error = QStringLiteral("\"%1\" is not %2 (%3%4).").arg(value, what, name, suffix);
    };
    const QString anInteger = QStringLiteral("a valid integer");
    // A line read as an integer or a boolean; one that is none ends the plan with its refusal.
    const auto readInteger = [&](const QString& name, const QString& suffix, const QString& fallback) {
        const QString s = read(name, suffix, fallback);
        const auto n = HistoryReadInteger(s);
        if (!n) refuse(name, suffix, s, anInteger);
        return n;
    };
    const auto readBool = [&](const QString& name, const QString& suffix) {
        const QString s = read(name, suffix, QStringLiteral("True"));
        const auto b = HistoryReadBool(s);
        if (!b) refuse(name, suffix, s, QStringLiteral("a valid boolean"));
        return b;
    };
    for (const THistoryControl& c : controls) {
        THistoryValue v;
        v.name = c.name;
        v.kind = c.kind;
        switch (c.kind) {
        case THistoryControlKind::Label:
            // Labels whose tag lies outside 1 to 7999 are skipped and get no entry.
            if (c.labelTag < 1 || c.labelTag >= 8000) continue;
            v.text = read(c.name, ".Caption", QStringLiteral("0"));
            break;
        case THistoryControlKind::Edit:
        case THistoryControlKind::RichText:
        case THistoryControlKind::ComboEdit: v.text = read(c.name, ".Text", QStringLiteral("0")); break;
        case THistoryControlKind::Check:
        case THistoryControlKind::Radio:
            // Only the exact text True checks the box; unlike readBool, "true" or "1" leaves it
            // unchecked.
            v.flag = read(c.name, ".Checked", QStringLiteral("False")) == QLatin1String("True");
            break;
        case THistoryControlKind::ComboList:
        case THistoryControlKind::PageControl: {
            const QString suffix =
                c.kind == THistoryControlKind::ComboList ? ".ItemIndex" : ".ActivePageIndex";
            const auto n = readInteger(c.name, suffix, QStringLiteral("0"));
            if (!n) return plan;
            v.index = *n;
            break;
        }
        case THistoryControlKind::SpinEdit: {
            const auto n = readInteger(c.name, ".Value", QStringLiteral("2"));
            if (!n) return plan;
            // The saved value is clamped into the range whichever way round its ends are given, so
            // 15 in 1 .. 10 gives 10; equal ends leave it as saved.
            v.index = c.spinMin == c.spinMax
                          ? *n
                          : std::clamp(*n, std::min(c.spinMin, c.spinMax), std::max(c.spinMin, c.spinMax));
            break;
        }
        case THistoryControlKind::Grid: {
            const QString rs = read(c.name, ".RowCount", QStringLiteral("1"));
            const QString cs = read(c.name, ".ColCount", QStringLiteral("1"));
            const auto rows = HistoryReadInteger(rs);
            const auto cols = HistoryReadInteger(cs);
            // Both counts are bounded before any cell is read, which caps the reads below at
            // MaxHistoryGridRows times MaxHistoryGridColumns.
            if (!rows || *rows < 0 || *rows > MaxHistoryGridRows) {
                refuse(c.name, ".RowCount", rs,
                       QStringLiteral("a row count from 0 to %1").arg(MaxHistoryGridRows));
                return plan;
            }
            if (!cols || *cols < 0 || *cols > MaxHistoryGridColumns) {
                refuse(c.name, ".ColCount", cs,
                       QStringLiteral("a column count from 0 to %1").arg(MaxHistoryGridColumns));
                return plan;
            }
            v.rows = *rows;
            v.columns = *cols;
            // A fixed row is not restored: with fixedRow and a RowCount of 3, each column holds
            // rows 1 and 2, read from keys such as Grid1.Cells[0,1].
            v.firstRow = c.fixedRow ? 1 : 0;
            for (int col = 0; col < v.columns; ++col) {
                QStringList cells;
                for (int row = v.firstRow; row < v.rows; ++row)
                    cells << read(c.name, QStringLiteral(".Cells[%1,%2]").arg(col).arg(row),
                                  QStringLiteral("0"))
                                 .trimmed();
                v.cells << cells;
            }
            break;
        }
        case THistoryControlKind::UnitButton: {
            // The caption may be absent; Enabled falls back to True, and a missing CurNum to 0.
            v.text = read(c.name, ".Caption", QString()).trimmed();
            const auto enabled = readBool(c.name, ".Enabled");
            if (!enabled) return plan;
            v.flag = *enabled;
            const QString ns = read(c.name, ".CurNum", QStringLiteral("0"));
            // CurNum is read with the decimal separator passed in, so a number saved with the
            // other separator is refused.
            const auto number = HistoryReadReal(ns, decimalSeparator);
            if (!number) {
                refuse(c.name, ".CurNum", ns, QStringLiteral("a valid number"));
                return plan;
            }
            v.number = *number;
            const auto index = readInteger(c.name, ".ItemIndex", QStringLiteral("0"));
            if (!index) return plan;
            v.index = *index;
            break;
        }
        case THistoryControlKind::SkinButton: {
            const auto enabled = readBool(c.name, ".Enabled");
            if (!enabled) return plan;
            v.flag = *enabled;
            break;
        }
        }
        // Values are kept in control order, and skipped labels leave no gap.
        plan.values << v;
    }
    return plan;
}

} // namespace sizing
