/*
 * Keeps an INI file as a list of raw byte lines plus an index built from them, so reads look up a
 * folded name in hashes and writes change single lines while every other byte stays as it was.
 * parse splits the text and records the byte order mark and the line ending; index then maps the
 * first header of each section to its key lines and its end. Readers go through findKey and decode
 * the value when asked. Writers copy the current content with loadForWrite, edit lines, and pass
 * the copy to commit, which re-indexes it, replaces the file and only then replaces m_content.
 */
#include "sizing/core/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <cmath>
#include <optional>

namespace sizing {

namespace {

constexpr char Bom[] = "\xEF\xBB\xBF";

// Bytes of multibyte UTF-8 characters are never among these six, so trimming never cuts a
// character in half.
bool isBlankByte(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

QByteArrayView trimmed(QByteArrayView v)
{
    // The result is a view into v's own bytes and lives only as long as they do.
    qsizetype b = 0, e = v.size();
    while (b < e && isBlankByte(v[b]))
        ++b;
    while (e > b && isBlankByte(v[e - 1]))
        --e;
    return v.sliced(b, e - b);
}

bool isBlankLine(const QByteArray& line)
{
    return trimmed(line).isEmpty();
}

bool isQuote(char c)
{
    return c == '"' || c == '\'';
}

// Every piece of text is decoded alike: a byte order mark that starts a name or
// value is a character of it, not something to skip as fromUtf8 would, and an
// unfinished sequence at the end is a replacement character, not nothing.
QString decode(QByteArrayView bytes)
{
    // A fresh decoder per call, so nothing from one name or value carries over into the next.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QString fold(QByteArrayView name)
{
    // The folded form is only the comparison key; the spelling shown to callers comes from
    // Section::name or from the line itself.
    return decode(name).toCaseFolded();
}

// The name a caller passes, in the form the index holds.
QString foldArg(const QString& name)
{
    // Trimming before folding matches how sectionName and keyName trim what they read, so a
    // caller's " Name " finds the key "name".
    return fold(trimmed(name.toUtf8()));
}

bool hasLineBreak(const QByteArray& v)
{
    // Either byte would split the line in two once the file is written and read back.
    return v.contains('\n') || v.contains('\r');
}

// The name inside "[...]", or no value when the line is no section header.
// The last ']' closes the name, so a name may itself hold brackets.
std::optional<QByteArrayView> sectionName(QByteArrayView line)
{
    const QByteArrayView t = trimmed(line);
    // Example: "  [A]B] ;x" trims to "[A]B] ;x", the last ']' is at 4, and the name is "A]B"; text
    // after it is ignored. "[abc" with no ']' is no header, while "[]" is a header with an empty
    // name.
    if (t.isEmpty() || t[0] != '[') return std::nullopt;
    const qsizetype close = t.lastIndexOf(']');
    if (close <= 0) return std::nullopt;
    return trimmed(t.sliced(1, close - 1));
}

// The key of a "key=value" line, or an empty view when the line is no key.
QByteArrayView keyName(QByteArrayView line)
{
    const qsizetype eq = line.indexOf('=');
    if (eq < 0) return {};
    const QByteArrayView key = trimmed(line.first(eq));
    // A line whose key would start with ';' or '#' is a comment, and one starting with '[' is no
    // key either, even when it holds '='.
    if (key.isEmpty() || key[0] == ';' || key[0] == '#' || key[0] == '[') return {};
    return key;
}

QByteArrayView rawValue(QByteArrayView line)
{
    // Only lines found through the key index reach this point, so '=' is always present; the value
    // starts after the first '=', so it may itself contain '='.
    QByteArrayView v = trimmed(line.sliced(line.indexOf('=') + 1));
    // A value like "x keeps its quote because its two ends differ, and a lone quote stays because
    // the size must be at least 2.
    if (v.size() >= 2 && isQuote(v.front()) && v.back() == v.front()) v = v.sliced(1, v.size() - 2);
    return v;
}

// Quotes a value that would not read back as it stands (blanks at its ends, or
// quotes around it, both of which reading removes).
QByteArray encodeValue(const QString& value)
{
    QByteArray v = value.toUtf8();
    if (v.isEmpty()) return v;
    // Example: " x" is written as "" x"", which rawValue trims as it is and then unquotes back to
    // " x"; a value "a" written with its quotes gets a second pair and reads back with one pair.
    const bool blankEnds = isBlankByte(v.front()) || isBlankByte(v.back());
    const bool quoted = v.size() >= 2 && isQuote(v.front()) && v.back() == v.front();
    if (blankEnds || quoted) v = '"' + v + '"';
    return v;
}

// No write permission bit at all is the read-only attribute: refused for
// every user, root included, as the read-only attribute is on Windows.
bool writableFile(const QString& path)
{
    const QFileInfo fi(path);
    // isWritable reflects the access of this process; the bit test below also refuses a file whose
    // mode grants write access to nobody.
    if (!fi.isFile() || !fi.isWritable()) return false;
    const auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return (fi.permissions() & anyWrite) != 0;
}

bool readWhole(const QString& path, QByteArray& out)
{
    // A directory or a missing path fails before any open; on a read error the partial data goes
    // into out, but false makes every caller ignore it.
    if (!QFileInfo(path).isFile()) return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    out = f.readAll();
    return f.error() == QFileDevice::NoError;
}

} // namespace

void IniFile::Content::parse(const QByteArray& text)
{
    lines.clear();
    QByteArrayView rest(text);
    // The mark is cut off here so it never becomes part of the first line, and serialize puts it
    // back.
    bom = rest.startsWith(QByteArrayView(Bom));
    if (bom) rest = rest.sliced(3);
    const qsizetype firstBreak = rest.indexOf('\n');
    // Only the first line decides: "a\r\nb\nc" is written back with CRLF after every line. A file
    // that starts with a bare '\n' counts as LF, and firstBreak > 0 keeps the index in range.
    crlf = firstBreak > 0 && rest[firstBreak - 1] == '\r';
    // A final newline ends the last line and adds no empty one: "a\nb\n" gives two lines, and
    // since serialize ends every line, text without a final newline gains one when written.
    while (!rest.isEmpty()) {
        const qsizetype nl = rest.indexOf('\n');
        QByteArrayView line = nl < 0 ? rest : rest.first(nl);
        if (line.endsWith('\r')) line.chop(1);
        lines.append(line.toByteArray());
        rest = nl < 0 ? QByteArrayView() : rest.sliced(nl + 1);
    }
    index();
}

void IniFile::Content::index()
{
    sectionIndex.clear();
    sections.clear();
    qsizetype current = -1; // index into sections, -1 outside a first occurrence
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (const auto name = sectionName(line)) {
            // Any header closes the open section, a repeated one too, and current becomes -1, so
            // keys under a repeated header are never indexed and the first occurrence wins.
            if (current >= 0) sections[current].end = i;
            current = -1;
            const QString folded = fold(*name);
            if (!sectionIndex.contains(folded)) {
                current = sections.size();
                sectionIndex.insert(folded, current);
                Section s;
                s.name = decode(*name);
                s.header = i;
                sections.append(std::move(s));
            }
            continue;
        }
        // Lines before the first header, and under a repeated header, belong to no section and are
        // never found.
        if (current < 0) continue;
        const QByteArrayView key = keyName(line);
        if (key.isEmpty()) continue;
        Section& s = sections[current];
        const QString folded = fold(key);
        // Only the first line of a duplicated key is indexed; DeleteKey scans the section's lines
        // itself to reach the later ones.
        if (!s.keys.contains(folded)) {
            s.keys.insert(folded, i);
            s.keyOrder.append(i);
        }
    }
    // The last section runs to the end of the text.
    if (current >= 0) sections[current].end = lines.size();
}

const IniFile::Section* IniFile::Content::find(const QString& section) const
{
    const auto it = sectionIndex.constFind(foldArg(section));
    // The pointer points into sections and stays valid only until that list is changed or rebuilt
    // by index.
    return it == sectionIndex.cend() ? nullptr : &sections[*it];
}

qsizetype IniFile::Content::findKey(const QString& section, const QString& key) const
{
    const Section* s = find(section);
    if (!s) return -1;
    return s->keys.value(foldArg(key), -1);
}

QByteArray IniFile::Content::serialize() const
{
    const QByteArrayView eol = crlf ? "\r\n" : "\n";
    // The exact size is counted first so out is allocated once.
    qsizetype size = bom ? 3 : 0;
    for (const QByteArray& line : lines)
        size += line.size() + eol.size();
    QByteArray out;
    out.reserve(size);
    if (bom) out.append(Bom);
    for (const QByteArray& line : lines) {
        out.append(line);
        out.append(eol);
    }
    return out;
}

IniFile::IniFile(QString path, QLocale locale) : IniFile(std::move(path), std::move(locale), true) {}

IniFile::IniFile(QString path, QLocale locale, bool readNow)
    : m_path(std::move(path)), m_locale(std::move(locale))
{
    // readNow is false only for fromBytes, which parses its own text afterwards.
    if (readNow) reload();
}

IniFile IniFile::fromBytes(const QByteArray& text, QLocale locale)
{
    IniFile ini(QString(), std::move(locale), false);
    ini.m_content.parse(text);
    return ini;
}

bool IniFile::reload()
{
    QByteArray data;
    // An empty path never touches the disk, and m_exists stays false.
    m_exists = !m_path.isEmpty() && readWhole(m_path, data);
    m_content.parse(m_exists ? data : QByteArray());
    return m_exists;
}

bool IniFile::readValue(const QString& section, const QString& key, QString& value) const
{
    const qsizetype line = m_content.findKey(section, key);
    if (line < 0) return false;
    // Nothing decoded is cached; each read decodes the line's value again.
    value = decode(rawValue(m_content.lines[line]));
    return true;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    QString value;
    return readValue(section, key, value) ? value : def;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    QString text;
    if (!readValue(section, key, text)) return def;
    bool ok = false;
    // Base 10 only, and a value outside int fails: "12abc", "0x10" and "3000000000" all give def.
    const int value = text.toInt(&ok, 10);
    return ok ? value : def;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    // def goes in as 1 or 0, so a missing or bad value maps back to def; "2" and "-1" are true.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double IniFile::ReadFloat(const QString& section, const QString& key, double def) const
{
    QString text;
    if (!readValue(section, key, text) || text.isEmpty()) return def;
    // Only the decimal separator follows the locale: digits, sign and exponent stay
    // ASCII, and a point is no separator where the locale uses another one.
    const QString sep = m_locale.decimalPoint();
    // Example with a comma locale: "1,5" becomes "1.5" and reads as 1.5, while "1.5" itself gives
    // def.
    if (sep != QLatin1String(".")) {
        if (text.contains(QLatin1Char('.'))) return def;
        text.replace(sep, QLatin1String("."));
    }
    QLocale c = QLocale::c();
    // Where the locale's separator is a point, this makes "1,000" fail instead of reading as 1000.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(text, &ok);
    // A non-finite result gives def, so a read never returns NaN or infinity.
    return ok && std::isfinite(value) ? value : def;
}

bool IniFile::writeValue(const QString& section, const QString& key, const QByteArray& value)
{
    const QByteArray sec = trimmed(section.toUtf8()).toByteArray();
    const QByteArray k = trimmed(key.toUtf8()).toByteArray();
    // Anything that would not read back as the same section, key and value.
    if (sec.isEmpty() || hasLineBreak(sec) || hasLineBreak(k) || hasLineBreak(value)) return false;
    // The key must read back whole: "a=b" gives "a=b=", whose key reads back as "a" and is too
    // short, and keys starting with ';', '#' or '[' read back empty; both are refused.
    if (k.isEmpty() || keyName(k + '=').size() != k.size()) return false;

    Content c;
    // All edits go to a fresh copy, so a failure anywhere below leaves m_content untouched.
    if (!loadForWrite(c)) return false;

    if (const qsizetype line = c.findKey(section, key); line >= 0) {
        // Keep the key as spelled in the file and the spacing around '='.
        QByteArray& text = c.lines[line];
        // Example: "Key = old" keeps "Key = " and becomes "Key = new"; only the blanks right after
        // '=' are kept, and everything after them is replaced.
        qsizetype valueStart = text.indexOf('=') + 1;
        while (valueStart < text.size() && (text[valueStart] == ' ' || text[valueStart] == '\t'))
            ++valueStart;
        text = text.first(valueStart) + value;
    }
    else if (const Section* s = c.find(section)) {
        // The new key goes after the last non-blank line of the section, so blank lines before the
        // next header stay below it; in an empty section it goes right after the header.
        qsizetype pos = s->end;
        while (pos > s->header + 1 && isBlankLine(c.lines[pos - 1]))
            --pos;
        c.lines.insert(pos, k + '=' + value);
    }
    else {
        // One blank line separates the new section from earlier text, unless the text already ends
        // in one.
        if (!c.lines.isEmpty() && !isBlankLine(c.lines.back())) c.lines.append(QByteArray());
        c.lines.append('[' + sec + ']');
        c.lines.append(k + '=' + value);
    }
    return commit(std::move(c));
}

bool IniFile::loadForWrite(Content& c) const
{
    // Without a path the object's own content is the only copy, so writes build on it; with a path
    // whose file does not exist, c stays empty and the write creates the file.
    if (m_path.isEmpty()) {
        c = m_content;
    }
    else if (QFileInfo::exists(m_path)) {
        QByteArray data;
        if (!writableFile(m_path) || !readWhole(m_path, data)) return false;
        c.parse(data);
    }
    return true;
}

bool IniFile::commit(Content&& c)
{
    // The insert or removal moved line numbers, so the copy is indexed again before it becomes
    // m_content.
    c.index();
    if (!m_path.isEmpty()) {
        const QByteArray bytes = c.serialize();
        // QSaveFile writes to a temporary file and renames it over the target only on commit, so a
        // short write or a failed commit leaves the old file whole.
        QSaveFile file(m_path);
        if (!file.open(QIODevice::WriteOnly)) return false;
        if (file.write(bytes) != bytes.size()) {
            file.cancelWriting();
            return false;
        }
        if (!file.commit()) return false;
        // After a successful write the file exists, even if it did not at construction.
        m_exists = true;
    }
    m_content = std::move(c);
    return true;
}

bool IniFile::DeleteKey(const QString& section, const QString& key)
{
    Content c;
    if (!loadForWrite(c)) return false;
    const Section* s = c.find(section);
    // A missing section or key counts as done and the file is not rewritten.
    if (!s || c.findKey(section, key) < 0) return true;
    // Every line of the key goes, the ignored later ones too: none of them may
    // come to light once the first is gone.
    const QString folded = foldArg(key);
    // Walking backward keeps the indices of lines not yet visited valid as lines are removed; only
    // the first section's range is scanned, so keys under a repeated header stay.
    for (qsizetype line = s->end - 1; line > s->header; --line) {
        const QByteArrayView name = keyName(c.lines[line]);
        if (!name.isEmpty() && fold(name) == folded) c.lines.removeAt(line);
    }
    return commit(std::move(c));
}

bool IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    return writeValue(section, key, encodeValue(value));
}

bool IniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    return writeValue(section, key, QByteArray::number(value));
}

bool IniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    return writeValue(section, key, value ? "1" : "0");
}

bool IniFile::WriteFloat(const QString& section, const QString& key, double value)
{
    if (!std::isfinite(value)) return false;
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    // The shortest text that reads back in the C locale, then the point swapped for the locale's
    // separator so ReadFloat accepts it: 1.5 in a comma locale is written "1,5".
    QString text = c.toString(value, 'g', QLocale::FloatingPointShortest);
    text.replace(QLatin1Char('.'), m_locale.decimalPoint());
    return writeValue(section, key, encodeValue(text));
}

bool IniFile::SectionExists(const QString& section) const
{
    return m_content.find(section) != nullptr;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const
{
    return m_content.findKey(section, key) >= 0;
}

QStringList IniFile::Sections() const
{
    QStringList names;
    names.reserve(m_content.sections.size());
    for (const Section& s : m_content.sections)
        names.append(s.name);
    return names;
}

QStringList IniFile::Keys(const QString& section) const
{
    QStringList names;
    const Section* s = m_content.find(section);
    if (!s) return names;
    names.reserve(s->keyOrder.size());
    // Names are read from the lines again, so they keep the file's spelling in first-occurrence
    // order.
    for (const qsizetype line : s->keyOrder)
        names.append(decode(keyName(m_content.lines[line])));
    return names;
}

QByteArray IniFile::toBytes() const
{
    // The same bytes commit would write, with the mark and line ending the content holds.
    return m_content.serialize();
}

} // namespace sizing
