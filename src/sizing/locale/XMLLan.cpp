#include "sizing/locale/XMLLan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cstring>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace sizing {

namespace {

// --- Markup declarations ---
//
// A language file has no document type declaration and declares no entities.
// A reader expands the entities of a declaration while it reads the
// declaration itself (parameter entities) and wherever the document refers to
// them, and reports the declaration only at its end, wherever it stands: a
// small file can so make the reader build gigabytes of text. The bytes are
// therefore searched for the start of a declaration before any reader sees
// them. Only the markup delimiters count, which are ASCII in every encoding a
// language file can have; the search stops at the first declaration.

// The code units of the file: 1, 2 or 4 bytes each, found as the reader finds
// the encoding (byte order mark, else the first "<").
class CodeUnits {
  public:
    explicit CodeUnits(QByteArrayView bytes) : m_bytes(bytes)
    {
        const auto starts = [&](const char* mark, qsizetype n) {
            return bytes.size() >= n && std::memcmp(bytes.data(), mark, size_t(n)) == 0;
        };
        if (starts("\xFF\xFE\0\0", 4))
            set(4, false, 4);
        else if (starts("\0\0\xFE\xFF", 4))
            set(4, true, 4);
        else if (starts("\xFE\xFF", 2))
            set(2, true, 2);
        else if (starts("\xFF\xFE", 2))
            set(2, false, 2);
        else if (starts("\xEF\xBB\xBF", 3))
            set(1, false, 3);
        else if (starts("<\0\0\0", 4))
            set(4, false, 0);
        else if (starts("\0\0\0<", 4))
            set(4, true, 0);
        else if (starts("<\0", 2))
            set(2, false, 0);
        else if (starts("\0<", 2))
            set(2, true, 0);
        else
            set(1, false, 0);
    }

    qsizetype size() const { return m_size; }

    char32_t at(qsizetype i) const
    {
        const auto* p = reinterpret_cast<const uchar*>(m_bytes.data()) + m_start + i * m_width;
        if (m_width == 1) return *p;
        char32_t c = 0;
        for (int k = 0; k < m_width; ++k)
            c |= char32_t(p[m_bigEndian ? m_width - 1 - k : k]) << (8 * k);
        return c;
    }

    // The first unit at or after from where the ASCII text begins; -1 when none.
    qsizetype find(QLatin1StringView text, qsizetype from) const
    {
        if (m_width == 1) {
            const qsizetype i = m_bytes.indexOf(QByteArrayView(text.data(), text.size()), m_start + from);
            return i < 0 ? -1 : i - m_start;
        }
        for (qsizetype i = from; i + text.size() <= m_size; ++i)
            if (startsWith(text, i)) return i;
        return -1;
    }

    bool startsWith(QLatin1StringView text, qsizetype i) const
    {
        if (i + text.size() > m_size) return false;
        for (qsizetype k = 0; k < text.size(); ++k)
            if (at(i + k) != char32_t(uchar(text.data()[k]))) return false;
        return true;
    }

    // Line and column (both from 1) of unit i, counted in characters.
    std::pair<qsizetype, qsizetype> position(qsizetype i) const
    {
        qsizetype line = 1;
        qsizetype column = 1;
        for (qsizetype k = 0; k < i; ++k) {
            const char32_t c = at(k);
            if (c == u'\n' || (c == u'\r' && (k + 1 >= m_size || at(k + 1) != u'\n'))) {
                ++line;
                column = 1;
            }
            else if (!(m_width == 1 && (c & 0xC0) == 0x80) && !(m_width == 2 && c >= 0xDC00 && c < 0xE000)) {
                ++column; // not the continuation of a UTF-8 sequence or of a surrogate pair
            }
        }
        return {line, column};
    }

  private:
    void set(int width, bool bigEndian, qsizetype start)
    {
        m_width = width;
        m_bigEndian = bigEndian;
        m_start = start;
        m_size = (m_bytes.size() - start) / width;
    }

    QByteArrayView m_bytes;
    int m_width = 1;
    bool m_bigEndian = false;
    qsizetype m_start = 0;
    qsizetype m_size = 0;
};

bool isAsciiLetter(char32_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Where the first markup declaration (<!DOCTYPE, <!ENTITY, ...) starts outside
// comments, CDATA sections, processing instructions and tags: line and column
// from 1. Nothing when there is none, or when the bytes end before one is
// certain; what is malformed is left to the reader.
std::optional<std::pair<qsizetype, qsizetype>> findMarkupDeclaration(QByteArrayView bytes)
{
    const CodeUnits u(bytes);
    const auto past = [&](QLatin1StringView end, qsizetype from) {
        const qsizetype i = u.find(end, from);
        return i < 0 ? i : i + end.size();
    };
    for (qsizetype i = u.find("<"_L1, 0); i >= 0; i = u.find("<"_L1, i)) {
        if (u.startsWith("<!--"_L1, i)) {
            i = past("-->"_L1, i + 4);
        }
        else if (u.startsWith("<![CDATA["_L1, i)) {
            i = past("]]>"_L1, i + 9);
        }
        else if (u.startsWith("<!"_L1, i)) {
            if (i + 2 < u.size() && isAsciiLetter(u.at(i + 2))) return u.position(i);
            return std::nullopt;
        }
        else if (u.startsWith("<?"_L1, i)) {
            i = past("?>"_L1, i + 2);
        }
        else { // a tag: to its ">", passing over quoted attribute values
            char32_t quote = 0;
            for (++i; i < u.size(); ++i) {
                const char32_t c = u.at(i);
                if (quote != 0) {
                    if (c == quote) quote = 0;
                }
                else if (c == u'"' || c == u'\'') {
                    quote = c;
                }
                else if (c == u'>') {
                    break;
                }
            }
            i = i < u.size() ? i + 1 : -1;
        }
        if (i < 0) break;
    }
    return std::nullopt;
}

QString declarationRefusal(const QString& file, qsizetype line, qsizetype column)
{
    return QStringLiteral("The language file %1 is refused: line %2, column %3: a document type or entity "
                          "declaration, which a language file must not have.")
        .arg(file, QString::number(line), QString::number(column));
}

// Text of white space only between the elements of a file is its layout, not
// text, and is passed over everywhere below; character references count as
// what they stand for, CDATA sections are always text. A document type
// declaration that the search above did not find is refused all the same.

bool isLayout(const QXmlStreamReader& r)
{
    return !r.isCDATA() && r.text().trimmed().isEmpty();
}

const QString DeclarationFound = QStringLiteral("document type declaration");

void refuseMisplaced(QXmlStreamReader& r)
{
    if (r.tokenType() == QXmlStreamReader::DTD) r.raiseError(DeclarationFound);
}

// Moves to the next child element of the element the reader is in: false at
// that element's end (or on an error).
bool nextChild(QXmlStreamReader& r)
{
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement: return true;
        case QXmlStreamReader::EndElement: return false;
        default: refuseMisplaced(r); break;
        }
    }
    return false;
}

// Passes over the element the reader stands on, to its end.
void skipElement(QXmlStreamReader& r)
{
    for (int depth = 1; depth > 0 && !r.atEnd();) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement: ++depth; break;
        case QXmlStreamReader::EndElement: --depth; break;
        default: refuseMisplaced(r); break;
        }
    }
}

// All text inside the element the reader stands on, that of the elements in
// it included; the reader is left on the element's end.
QString elementText(QXmlStreamReader& r)
{
    QString text;
    for (int depth = 1; depth > 0 && !r.atEnd();) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement: ++depth; break;
        case QXmlStreamReader::EndElement: --depth; break;
        case QXmlStreamReader::Characters: // CDATA sections too
            if (!isLayout(r)) text += r.text();
            break;
        default: refuseMisplaced(r); break;
        }
    }
    return text;
}

// The lines of a message or text list (the element the reader stands on):
// each child element gives one line (all its text), and so does a run of text
// and CDATA between elements. Comments and processing instructions are notes
// in the file, not text. The reader is left on the element's end.
QStringList contentLines(QXmlStreamReader& r)
{
    QStringList lines;
    bool inText = false;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement:
            lines << elementText(r);
            inText = false;
            break;
        case QXmlStreamReader::EndElement: return lines;
        case QXmlStreamReader::Characters:
            if (isLayout(r)) break;
            if (inText)
                lines.last() += r.text();
            else
                lines << r.text().toString();
            inText = true;
            break;
        default: refuseMisplaced(r); break;
        }
    }
    return lines;
}

bool parseParaId(QStringView text, int& id)
{
    bool ok = false;
    id = text.trimmed().toInt(&ok);
    return ok;
}

QString cleanAbsolute(const QString& path)
{
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

TXMLLan::TXMLLan(const QString& path) : m_path(path)
{
    QFile f(path);
    if (!f.exists()) {
        m_loadError = QStringLiteral("The language file %1 does not exist.").arg(path);
        return;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        m_loadError = QStringLiteral("The language file %1 cannot be read: %2.").arg(path, f.errorString());
        return;
    }
    // A declaration stands near the start of a file that has one: the rest
    // need not be read to refuse it.
    QByteArray xml = f.read(64 * 1024);
    if (const auto at = findMarkupDeclaration(xml)) {
        m_loadError = declarationRefusal(fileLabel(), at->first, at->second);
        return;
    }
    xml += f.readAll();
    load(xml);
}

TXMLLan TXMLLan::fromBytes(const QByteArray& xml)
{
    TXMLLan lan;
    lan.load(xml);
    return lan;
}

void TXMLLan::ReloadFile(const QString& path)
{
    if (!m_path.isEmpty() && cleanAbsolute(path) == cleanAbsolute(m_path)) return;
    *this = TXMLLan(path);
}

QString TXMLLan::fileLabel() const
{
    return m_path.isEmpty() ? QStringLiteral("(language data without a file)") : m_path;
}

void TXMLLan::clear()
{
    m_loaded = false;
    m_source.clear();
    m_additions.clear();
    m_fontName.clear();
    m_charSet.clear();
    m_screens.clear();
    m_messages.clear();
    m_data.clear();
}

void TXMLLan::load(const QByteArray& xml)
{
    clear();
    m_loadError.clear();
    if (const auto at = findMarkupDeclaration(xml)) {
        m_loadError = declarationRefusal(fileLabel(), at->first, at->second);
        return;
    }
    QXmlStreamReader r(xml);
    r.setNamespaceProcessing(false); // names are compared as written, prefixes and all

    // Before the root: the declaration, then directly the root element. What
    // breaks that rule is reported only once the whole file proved well-formed.
    r.readNext(); // the start of the document is reported with or without a declaration
    const bool declared = !r.documentVersion().isEmpty();
    QString between; // the first thing between the declaration and the root
    while (!r.atEnd() && r.readNext() != QXmlStreamReader::StartElement) {
        QString found;
        switch (r.tokenType()) {
        case QXmlStreamReader::DTD: refuseMisplaced(r); break;
        case QXmlStreamReader::Comment: found = QStringLiteral("a comment"); break;
        case QXmlStreamReader::ProcessingInstruction:
            found = QStringLiteral("a processing instruction");
            break;
        case QXmlStreamReader::Characters:
            if (!isLayout(r)) found = QStringLiteral("text");
            break;
        default: break;
        }
        if (between.isEmpty()) between = found;
    }

    // The root's first three child elements are the forms, messages and data
    // sections; when a name or key occurs again, the first one counts.
    int section = 0;
    while (nextChild(r)) {
        switch (section++) {
        case 0: readForms(r); break;
        case 1:
            while (nextChild(r)) {
                const QString key = r.qualifiedName().toString();
                if (m_messages.contains(key))
                    skipElement(r);
                else
                    m_messages.insert(key, contentLines(r).join(QChar(u'\r')));
            }
            break;
        case 2:
            while (nextChild(r)) {
                const QString group = r.qualifiedName().toString();
                if (m_data.contains(group)) {
                    skipElement(r);
                    continue;
                }
                QHash<QString, QString> entries;
                while (nextChild(r)) {
                    const QString name = r.qualifiedName().toString();
                    if (entries.contains(name))
                        skipElement(r);
                    else
                        entries.insert(name, elementText(r));
                }
                m_data.insert(group, std::move(entries));
            }
            break;
        default: skipElement(r); break;
        }
    }
    while (!r.atEnd()) { // what follows the root must be well-formed too
        r.readNext();
        refuseMisplaced(r);
    }

    if (r.error() == QXmlStreamReader::CustomError && r.errorString() == DeclarationFound) {
        m_loadError = declarationRefusal(fileLabel(), r.lineNumber(), r.columnNumber());
    }
    else if (r.hasError()) {
        QString message = r.errorString();
        if (!message.endsWith(u'.')) message += u'.';
        m_loadError = QStringLiteral("The language file %1 is not well-formed: line %2, column %3: %4")
                          .arg(fileLabel(), QString::number(r.lineNumber()),
                               QString::number(r.columnNumber()), message);
    }
    else if (!declared) {
        m_loadError = QStringLiteral("The language file %1 has no XML declaration.").arg(fileLabel());
    }
    else if (!between.isEmpty()) {
        m_loadError = QStringLiteral("In the language file %1 the root element does not follow the XML "
                                     "declaration directly: %2 stands between them.")
                          .arg(fileLabel(), between);
    }
    if (!m_loadError.isEmpty()) {
        clear();
        return;
    }
    m_source = xml;
    m_loaded = true;
}

void TXMLLan::readForms(QXmlStreamReader& r)
{
    const QXmlStreamAttributes forms = r.attributes();
    m_fontName = forms.value(QLatin1String("FontName")).toString();
    m_charSet = forms.value(QLatin1String("CharSet")).toString();

    for (int position = 0; nextChild(r); ++position) {
        const QString name = r.qualifiedName().toString();
        if (m_screens.contains(name)) {
            skipElement(r);
            continue;
        }
        Screen screen;
        screen.position = position;
        while (nextChild(r)) {
            const QXmlStreamAttributes a = r.attributes();
            const Entry entry{screen.childCount++, a.value(QLatin1String("value")).toString()};
            if (a.hasAttribute(QLatin1String("ItemName"))) {
                const QString itemName = a.value(QLatin1String("ItemName")).toString();
                if (!screen.byName.contains(itemName)) screen.byName.insert(itemName, entry);
            }
            int id = 0;
            if (a.hasAttribute(QLatin1String("ParaId")) &&
                parseParaId(a.value(QLatin1String("ParaId")), id) && !screen.byId.contains(id))
                screen.byId.insert(id, entry);
            const QString tag = r.qualifiedName().toString();
            if (screen.lists.contains(tag))
                skipElement(r);
            else
                screen.lists.insert(tag, contentLines(r));
        }
        m_screens.insert(name, std::move(screen));
    }
}

std::expected<QString, QString> TXMLLan::TryMessageText(const QString& key) const
{
    if (!m_loaded)
        return std::unexpected(QStringLiteral("The message %1 cannot be read: %2").arg(key, m_loadError));
    const auto it = m_messages.constFind(key);
    if (it == m_messages.cend())
        return std::unexpected(
            QStringLiteral("The message %1 is missing in the language file %2.").arg(key, fileLabel()));
    return *it;
}

QString TXMLLan::MessageText(const QString& key) const
{
    auto text = TryMessageText(key);
    return text ? *text : QStringLiteral("[missing message %1]").arg(key);
}

QStringList TXMLLan::MissingMessageKeys(const QStringList& keys) const
{
    QStringList missing;
    for (const QString& key : keys)
        if (!m_messages.contains(key)) missing << key;
    return missing;
}

QString TXMLLan::FormText(const QString& screen, const QString& key) const
{
    const auto s = m_screens.constFind(screen);
    if (s == m_screens.cend()) return QString();
    const auto e = s->byName.constFind(key);
    return e == s->byName.cend() ? QString() : e->value;
}

QString TXMLLan::FormTextById(const QString& screen, int paraId) const
{
    const auto s = m_screens.constFind(screen);
    if (s == m_screens.cend()) return QString();
    const auto e = s->byId.constFind(paraId);
    return e == s->byId.cend() ? QString() : e->value;
}

bool TXMLLan::HasFormText(const QString& screen, const QString& key) const
{
    const auto s = m_screens.constFind(screen);
    return s != m_screens.cend() && s->byName.contains(key);
}

bool TXMLLan::TextList(const QString& screen, const QString& key, QStringList& list,
                       const QString& prefix) const
{
    const auto s = m_screens.constFind(screen);
    if (s == m_screens.cend()) return false;
    const auto e = s->lists.constFind(prefix + key);
    if (e == s->lists.cend()) return false;
    list = *e;
    return true;
}

int TXMLLan::FindFormIndex(const QString& screen) const
{
    const auto s = m_screens.constFind(screen);
    return s == m_screens.cend() ? -1 : s->position;
}

int TXMLLan::FindItemIndex(const QString& screen, const QString& key) const
{
    const auto s = m_screens.constFind(screen);
    if (s == m_screens.cend()) return -1;
    const auto e = s->byName.constFind(key);
    return e == s->byName.cend() ? -1 : e->position;
}

QString TXMLLan::FontName() const
{
    return m_fontName;
}

std::expected<int, QString> TXMLLan::CharSet() const
{
    if (!m_loaded)
        return std::unexpected(QStringLiteral("The character set cannot be read: %1").arg(m_loadError));
    bool ok = false;
    const int value = m_charSet.trimmed().toInt(&ok);
    if (!ok)
        return std::unexpected(QStringLiteral("The CharSet \"%1\" of the language file %2 is not an integer.")
                                   .arg(m_charSet, fileLabel()));
    return value;
}

std::expected<QString, QString> TXMLLan::DataText(const QString& group, const QString& index,
                                                  const QString& prefix) const
{
    if (!m_loaded)
        return std::unexpected(
            QStringLiteral("The data group %1 cannot be read: %2").arg(group, m_loadError));
    const auto g = m_data.constFind(group);
    if (g == m_data.cend())
        return std::unexpected(
            QStringLiteral("The data group %1 is missing in the language file %2.").arg(group, fileLabel()));
    return g->value(prefix + index);
}

bool TXMLLan::AddMissingItem(const QString& screen, const QString& key, const QString& text)
{
    if (!m_loaded || m_path.isEmpty()) return false;
    const auto s = m_screens.find(screen);
    if (s == m_screens.end()) return false;
    if (!s->byName.contains(key)) {
        const Entry entry{s->childCount++, text};
        s->byName.insert(key, entry);
        if (!s->byId.contains(0)) s->byId.insert(0, entry);
        if (!s->lists.contains(QStringLiteral("Item")))
            s->lists.insert(QStringLiteral("Item"), QStringList());
        m_additions.append({screen, key, text});
    }
    return save();
}

bool TXMLLan::save() const
{
    // The file as read, token by token, with the added entries at the end of
    // their screen elements (the first element of each name, as the lookups).
    QByteArray out;
    {
        QXmlStreamReader r(m_source);
        r.setNamespaceProcessing(false);
        QXmlStreamWriter w(&out);
        int depth = 0;
        int rootChildren = 0;
        bool inForms = false;
        QSet<QString> seen;
        QString receiving; // the screen element being copied, when it takes the additions
        while (!r.atEnd()) {
            switch (r.readNext()) {
            case QXmlStreamReader::StartDocument: w.writeStartDocument(r.documentVersion().toString()); break;
            case QXmlStreamReader::StartElement:
                ++depth;
                if (depth == 2) inForms = rootChildren++ == 0;
                if (depth == 3 && inForms) {
                    const QString name = r.qualifiedName().toString();
                    receiving = seen.contains(name) ? QString() : name;
                    seen.insert(name);
                }
                w.writeCurrentToken(r);
                break;
            case QXmlStreamReader::EndElement:
                if (depth == 3 && inForms && !receiving.isEmpty()) {
                    for (const Addition& a : m_additions) {
                        if (a.screen != receiving) continue;
                        w.writeEmptyElement(QStringLiteral("Item"));
                        w.writeAttribute(QStringLiteral("ItemName"), a.key);
                        w.writeAttribute(QStringLiteral("ParaId"), QStringLiteral("0"));
                        w.writeAttribute(QStringLiteral("value"), a.text);
                    }
                }
                --depth;
                w.writeCurrentToken(r);
                break;
            default: w.writeCurrentToken(r); break;
            }
        }
        if (r.hasError() || w.hasError()) return false;
    }
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(out) != out.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace sizing
