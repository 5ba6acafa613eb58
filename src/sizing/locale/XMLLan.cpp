#include "sizing/locale/XMLLan.h"

#include <QDir>
#include <QDomNode>
#include <QDomProcessingInstruction>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace sizing {

namespace {

QDomElement childElementAt(const QDomElement& parent, int index)
{
    QDomElement e = parent.firstChildElement();
    for (int i = 0; i < index && !e.isNull(); ++i)
        e = e.nextSiblingElement();
    return e;
}

// The lines of a message or text list: each child element gives one line
// (all its text), and so does a run of text and CDATA between elements.
// Comments and processing instructions are notes in the file, not text.
QStringList contentLines(const QDomElement& e)
{
    QStringList lines;
    bool inText = false;
    for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isElement()) {
            lines << n.toElement().text();
            inText = false;
        }
        else if (n.isText()) { // CDATA sections are text nodes too
            if (inText)
                lines.last() += n.toText().data();
            else
                lines << n.toText().data();
            inText = true;
        }
    }
    return lines;
}

bool parseParaId(const QString& text, int& id)
{
    bool ok = false;
    id = text.trimmed().toInt(&ok);
    return ok;
}

QString cleanAbsolute(const QString& path)
{
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString nodeKind(const QDomNode& n)
{
    switch (n.nodeType()) {
    case QDomNode::CommentNode: return QStringLiteral("a comment");
    case QDomNode::ProcessingInstructionNode: return QStringLiteral("a processing instruction");
    case QDomNode::TextNode:
    case QDomNode::CDATASectionNode: return QStringLiteral("text");
    default: return QStringLiteral("another node");
    }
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
    load(f.readAll());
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
    m_doc = QDomDocument();
    m_forms = QDomElement();
    m_screens.clear();
    m_messages.clear();
    m_data.clear();
}

void TXMLLan::load(const QByteArray& xml)
{
    clear();
    m_loadError.clear();
    QString message;
    int line = 0;
    int column = 0;
    if (!m_doc.setContent(xml, false, &message, &line, &column)) {
        clear(); // a failed parse leaves a partial tree behind
        if (!message.endsWith(u'.')) message += u'.';
        m_loadError = QStringLiteral("The language file %1 is not well-formed: line %2, column %3: %4")
                          .arg(fileLabel(), QString::number(line), QString::number(column), message);
        return;
    }
    const QDomNode first = m_doc.firstChild();
    if (!first.isProcessingInstruction() ||
        first.toProcessingInstruction().target() != QLatin1String("xml")) {
        clear();
        m_loadError = QStringLiteral("The language file %1 has no XML declaration.").arg(fileLabel());
        return;
    }
    // The DOM keeps a document type declaration apart from the child nodes.
    if (!m_doc.doctype().name().isEmpty()) {
        clear();
        m_loadError = QStringLiteral("In the language file %1 a document type declaration stands between "
                                     "the XML declaration and the root element.")
                          .arg(fileLabel());
        return;
    }
    const QDomNode second = first.nextSibling();
    if (!second.isElement()) {
        const QString found = second.isNull() ? QStringLiteral("nothing") : nodeKind(second);
        clear();
        m_loadError = QStringLiteral("In the language file %1 the root element does not follow the XML "
                                     "declaration directly: %2 stands between them.")
                          .arg(fileLabel(), found);
        return;
    }
    m_loaded = true;
    buildIndex();
}

void TXMLLan::buildIndex()
{
    const QDomElement root = m_doc.documentElement();
    m_forms = childElementAt(root, 0);

    int position = 0;
    for (QDomElement s = m_forms.firstChildElement(); !s.isNull(); s = s.nextSiblingElement(), ++position) {
        if (m_screens.contains(s.tagName())) continue;
        Screen screen;
        screen.element = s;
        screen.position = position;
        for (QDomElement e = s.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            const Entry entry{screen.childCount++, e.attribute(QStringLiteral("value"))};
            if (!screen.lists.contains(e.tagName())) screen.lists.insert(e.tagName(), e);
            const QDomAttr name = e.attributeNode(QStringLiteral("ItemName"));
            if (!name.isNull() && !screen.byName.contains(name.value()))
                screen.byName.insert(name.value(), entry);
            const QDomAttr paraId = e.attributeNode(QStringLiteral("ParaId"));
            int id = 0;
            if (!paraId.isNull() && parseParaId(paraId.value(), id) && !screen.byId.contains(id))
                screen.byId.insert(id, entry);
        }
        m_screens.insert(s.tagName(), std::move(screen));
    }

    const QDomElement messages = childElementAt(root, 1);
    for (QDomElement e = messages.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (!m_messages.contains(e.tagName())) m_messages.insert(e.tagName(), e);

    const QDomElement data = childElementAt(root, 2);
    for (QDomElement g = data.firstChildElement(); !g.isNull(); g = g.nextSiblingElement()) {
        if (m_data.contains(g.tagName())) continue;
        QHash<QString, QString> entries;
        for (QDomElement e = g.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            if (!entries.contains(e.tagName())) entries.insert(e.tagName(), e.text());
        m_data.insert(g.tagName(), std::move(entries));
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
    return contentLines(*it).join(QChar(u'\r'));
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
    list = contentLines(*e);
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
    return m_forms.attribute(QStringLiteral("FontName"));
}

std::expected<int, QString> TXMLLan::CharSet() const
{
    if (!m_loaded)
        return std::unexpected(QStringLiteral("The character set cannot be read: %1").arg(m_loadError));
    const QString text = m_forms.attribute(QStringLiteral("CharSet"));
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return std::unexpected(QStringLiteral("The CharSet \"%1\" of the language file %2 is not an integer.")
                                   .arg(text, fileLabel()));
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
        QDomElement item = m_doc.createElement(QStringLiteral("Item"));
        item.setAttribute(QStringLiteral("ItemName"), key);
        item.setAttribute(QStringLiteral("ParaId"), QStringLiteral("0"));
        item.setAttribute(QStringLiteral("value"), text);
        s->element.appendChild(item);
        const Entry entry{s->childCount++, text};
        s->byName.insert(key, entry);
        if (!s->byId.contains(0)) s->byId.insert(0, entry);
        if (!s->lists.contains(item.tagName())) s->lists.insert(item.tagName(), item);
    }
    return save();
}

bool TXMLLan::save() const
{
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QTextStream out(&file);
    // Written in the encoding its declaration names, so that it reads back the same.
    m_doc.save(out, 2, QDomNode::EncodingFromDocument);
    out.flush();
    if (out.status() != QTextStream::Ok) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace sizing
