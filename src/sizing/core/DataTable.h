#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace sizing {

// An in-memory result table: named, typed columns and all rows of one query.
// It stands in for a data packet loaded into a client table. Column names are
// matched without regard to case; the first column of a name wins. A table is
// either open (holding a result, with a current row) or closed (empty).
class DataTable {
public:
    struct Column {
        QString name;
        QMetaType::Type type = QMetaType::QString;
    };

    DataTable() = default;
    DataTable(QVector<Column> columns, QVector<QVector<QVariant>> rows);

    // --- shape ---
    const QVector<Column>& columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    int rowCount() const { return int(m_rows.size()); }
    int columnIndex(const QString& name) const; // -1 when missing
    bool hasColumn(const QString& name) const { return columnIndex(name) >= 0; }
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& column) const;
    const QVector<QVariant>& row(int r) const { return m_rows[r]; }

    void appendColumn(const QString& name, QMetaType::Type type);
    void appendRow(QVector<QVariant> values);
    void clear();

    // --- open/closed state and the row walk ---
    bool isOpen() const { return m_open; }
    void open();  // current row = first row
    void close(); // drops columns and rows
    bool isEmpty() const { return m_rows.isEmpty(); }
    void first() { m_cursor = 0; }
    void next()
    {
        if (m_cursor < rowCount()) ++m_cursor;
    }
    bool eof() const { return !m_open || m_cursor >= rowCount(); }
    int recNo() const { return m_cursor; } // 0-based
    void setRecNo(int r) { m_cursor = r; }

    // Field of the current row. A missing column or no current row gives an
    // invalid QVariant and the typed readers give 0 or an empty text.
    QVariant field(const QString& name) const;
    bool fieldExists(const QString& name) const { return hasColumn(name); }
    QString asString(const QString& name) const;
    int asInteger(const QString& name) const;
    double asFloat(const QString& name) const;
    bool asBoolean(const QString& name) const;

    // --- the packet as text (what the unit manager loads) ---
    QString toXml() const;
    // An empty or malformed text gives a closed, empty table and false.
    bool loadXml(const QString& text);

private:
    QVector<Column> m_columns;
    QVector<QVector<QVariant>> m_rows;
    bool m_open = false;
    int m_cursor = 0;
};

} // namespace sizing
