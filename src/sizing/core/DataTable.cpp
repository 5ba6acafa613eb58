/*
 * Holds a query result in memory as a column list and row vectors, with a cursor for the current
 * row and an open flag. The constructor and appendRow pad or cut every row to the column count, so
 * any column index below columnCount is valid in any row. The typed readers go through field,
 * which reads the cursor's row only while the table is open. toXml and loadXml carry a table as
 * text, naming cells by column position; loadXml replaces the whole table and opens it only on
 * success.
 */
#include "sizing/core/DataTable.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace sizing {

DataTable::DataTable(QVector<Column> columns, QVector<QVector<QVariant>> rows)
    : m_columns(std::move(columns)), m_rows(std::move(rows))
{
    // Short rows are padded with null cells, and cells beyond the last column are dropped.
    for (auto& r : m_rows) r.resize(m_columns.size());
}

int DataTable::columnIndex(const QString& name) const
{
    // The comparison ignores case, and the first matching column is returned.
    for (int i = 0; i < columnCount(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant DataTable::value(int row, int column) const
{
    // Any index out of range gives an invalid QVariant instead of touching the vectors.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return {};
    return m_rows[row][column];
}

QVariant DataTable::value(int row, const QString& column) const
{
    return value(row, columnIndex(column));
}

void DataTable::appendColumn(const QString& name, QMetaType::Type type)
{
    m_columns.append(Column{name, type});
    // Keeps every row as long as the column list by giving each a null cell.
    for (auto& r : m_rows) r.append(QVariant());
}

void DataTable::appendRow(QVector<QVariant> values)
{
    values.resize(m_columns.size());
    m_rows.append(std::move(values));
}

void DataTable::clear()
{
    m_columns.clear();
    m_rows.clear();
    // The open flag is left as it was; close is what also marks the table closed.
    m_cursor = 0;
}

void DataTable::open()
{
    m_open = true;
    m_cursor = 0;
}

void DataTable::close()
{
    clear();
    m_open = false;
}

QVariant DataTable::field(const QString& name) const
{
    // eof covers both a closed table and a cursor past the last row.
    if (eof()) return {};
    return value(m_cursor, name);
}

QString DataTable::asString(const QString& name) const
{
    const QVariant v = field(name);
    if (!v.isValid() || v.isNull()) return {};
    // Fifteen significant digits hide binary noise, so 0.1 reads as "0.1".
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

int DataTable::asInteger(const QString& name) const
{
    const QVariant v = field(name);
    // Doubles are truncated toward zero, so 2.9 gives 2 and -2.9 gives -2. A text such as "3.7"
    // fails toInt and falls back to 3.
    if (v.typeId() == QMetaType::Double) return int(v.toDouble());
    bool ok = false;
    const int i = v.toInt(&ok);
    return ok ? i : int(v.toDouble());
}

double DataTable::asFloat(const QString& name) const
{
    return field(name).toDouble();
}

bool DataTable::asBoolean(const QString& name) const
{
    const QVariant v = field(name);
    // A text counts as true when it reads "true" in any case or is a nonzero whole number, so " 1
    // " is true and "2.5" or "yes" is false.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return s.compare("true", Qt::CaseInsensitive) == 0 || s.toLongLong() != 0;
    }
    return v.toLongLong() != 0 || v.toBool();
}

namespace {

const char* typeName(QMetaType::Type t)
{
    switch (t) {
    case QMetaType::Int:
    // Int and LongLong are both written as i8 and come back as LongLong.
    case QMetaType::LongLong: return "i8";
    case QMetaType::Double: return "r8";
    case QMetaType::Bool: return "boolean";
    case QMetaType::QByteArray: return "bin.hex";
    default: return "string";
    }
}

QMetaType::Type typeFromName(QStringView n)
{
    // Any unknown type name reads as a text column.
    if (n == u"i8" || n == u"i4") return QMetaType::LongLong;
    if (n == u"r8") return QMetaType::Double;
    if (n == u"boolean") return QMetaType::Bool;
    if (n == u"bin.hex") return QMetaType::QByteArray;
    return QMetaType::QString;
}

QString cellText(const QVariant& v, QMetaType::Type t)
{
    switch (t) {
    // Seventeen significant digits let a double read back exactly.
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::Bool: return v.toBool() ? "1" : "0";
    case QMetaType::QByteArray: return QString::fromLatin1(v.toByteArray().toHex());
    default: return v.toString();
    }
}

QVariant cellValue(const QString& s, QMetaType::Type t)
{
    switch (t) {
    case QMetaType::LongLong: return s.toLongLong();
    case QMetaType::Double: return s.toDouble();
    // Any text other than "0" reads back as true.
    case QMetaType::Bool: return s != "0";
    case QMetaType::QByteArray: return QByteArray::fromHex(s.toLatin1());
    default: return s;
    }
}

} // namespace

// The text form: <DATAPACKET><METADATA><FIELDS><FIELD attrname= fieldtype=/>...
// </FIELDS></METADATA><ROWDATA><ROW c0="…" c1="…"/></ROWDATA></DATAPACKET>.
// Cells are attributes named by column position, so any column name survives;
// a missing attribute is a null cell.
QString DataTable::toXml() const
{
    QString out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeStartElement("DATAPACKET");
    w.writeAttribute("Version", "2.0");
    w.writeStartElement("METADATA");
    w.writeStartElement("FIELDS");
    for (const auto& c : m_columns) {
        w.writeEmptyElement("FIELD");
        w.writeAttribute("attrname", c.name);
        w.writeAttribute("fieldtype", typeName(c.type));
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeStartElement("ROWDATA");
    for (const auto& r : m_rows) {
        w.writeEmptyElement("ROW");
        for (int i = 0; i < columnCount(); ++i) {
            if (r[i].isNull()) continue;
            // An empty text still writes an attribute, so it reads back as an empty text rather
            // than null.
            w.writeAttribute(QStringLiteral("c%1").arg(i), cellText(r[i], m_columns[i].type));
        }
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

bool DataTable::loadXml(const QString& text)
{
    // Closing first leaves any failing or malformed text with a closed, empty table.
    close();
    if (text.isEmpty()) return false;
    QXmlStreamReader r(text);
    QVector<Column> cols;
    QVector<QVector<QVariant>> rows;
    bool sawPacket = false;
    while (!r.atEnd()) {
        // Only start elements matter; text and end elements are skipped.
        if (r.readNext() != QXmlStreamReader::StartElement) continue;
        const auto name = r.name();
        const auto attrs = r.attributes();
        if (name == u"DATAPACKET") {
            sawPacket = true;
        } else if (name == u"FIELD") {
            cols.append(Column{attrs.value("attrname").toString(), typeFromName(attrs.value("fieldtype"))});
        } else if (name == u"ROW") {
            // Each row is sized to the FIELD elements read so far.
            QVector<QVariant> row(cols.size());
            for (const auto& a : attrs) {
                const auto n = a.name();
                if (!n.startsWith(u'c')) continue;
                bool ok = false;
                const int i = n.mid(1).toInt(&ok);
                // Attributes that are not "c" followed by an index inside the columns are ignored.
                if (ok && i >= 0 && i < cols.size()) row[i] = cellValue(a.value().toString(), cols[i].type);
            }
            rows.append(std::move(row));
        }
    }
    // A parse error or a missing DATAPACKET element gives false, and the table stays closed.
    if (r.hasError() || !sawPacket) return false;
    m_columns = std::move(cols);
    m_rows = std::move(rows);
    open();
    return true;
}

} // namespace sizing
