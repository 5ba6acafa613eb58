/*
 * Wraps one SQLite connection per module, registered under a name that is unique in the process.
 * Connect checks the file before opening it, and Close closes it; each real open or close bumps
 * m_generation so that caches can notice a reconnect. RunCommand translates the Jet forms, runs
 * the statement forward-only and copies every row into a DataTable with one type per column.
 * Execute runs statements that return no rows. Nested transactions map onto savepoints counted in
 * m_depth, which Close resets. Failures are kept in m_lastError and are never shown.
 */
#include "sizing/core/DM.h"

#include "sizing/core/DatabaseSchema.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

namespace sizing {

namespace {

// The first module gets the connection name "KRVData-0", the next "KRVData-1", and so on.
QAtomicInt connectionCounter;

// A declared integer, double, byte-array or bool type decides the column type. Otherwise the
// value's own type decides, and anything else falls to QString. For example, declared Int gives
// LongLong, an undeclared column with a Double value gives Double, and a null value with no known
// declared type gives QString.
QMetaType::Type columnType(const QVariant& v, QMetaType::Type declared)
{
    switch (declared) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return QMetaType::LongLong;
    case QMetaType::Double: return QMetaType::Double;
    case QMetaType::QByteArray: return QMetaType::QByteArray;
    case QMetaType::Bool: return QMetaType::Bool;
    default: break;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int: return QMetaType::LongLong;
    case QMetaType::Double: return QMetaType::Double;
    case QMetaType::QByteArray: return QMetaType::QByteArray;
    default: return QMetaType::QString;
    }
}

} // namespace

// Text outside quotes gathers in plain and is rewritten at each opening quote and at the end;
// quoted text is copied unchanged until the same quote character appears. "SET A=True WHERE
// B='True'" becomes "SET A=1 WHERE B='True'". A doubled quote, as in 'it''s', closes and at once
// reopens the quote, so its content still passes untouched.
QString JetToSqlite(const QString& sql)
{
    // Work on the parts outside quotes only.
    QString out;
    out.reserve(sql.size());
    QString plain;
    auto flush = [&] {
        // Compiled once for all calls. The word boundaries keep "TrueValue" from being rewritten.
        static const QRegularExpression deleteStar(R"(\bDELETE\s+\*\s+FROM\b)",
                                                   QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression truthy(R"(\bTrue\b)", QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression falsy(R"(\bFalse\b)", QRegularExpression::CaseInsensitiveOption);
        plain.replace(deleteStar, "DELETE FROM");
        plain.replace(truthy, "1");
        plain.replace(falsy, "0");
        out += plain;
        plain.clear();
    };
    QChar quote;
    for (QChar c : sql) {
        if (quote.isNull()) {
            if (c == '\'' || c == '"') {
                flush();
                quote = c;
                out += c;
            }
            else {
                plain += c;
            }
        }
        else {
            out += c;
            if (c == quote) quote = QChar();
        }
    }
    flush();
    return out;
}

const QStringList& RequiredTables()
{
    // Built once, on the first call, in the order of DatabaseSchema.
    static const QStringList tables = [] {
        QStringList names;
        for (const TSchemaTable& t : DatabaseSchema())
            names << t.Name;
        return names;
    }();
    return tables;
}

QString SqlText(const QString& value)
{
    QString v = value;
    // Doubles each quote, so O'Neil becomes 'O''Neil'.
    v.replace('\'', "''");
    return '\'' + v + '\'';
}

TDM::TDM(QString programFolder)
    : m_path(QDir(programFolder).filePath("data/KRVData.db")),
      m_connectionName(QStringLiteral("KRVData-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
}

TDM::~TDM()
{
    Close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase TDM::database() const
{
    // The false stops this lookup from opening the connection.
    return QSqlDatabase::database(m_connectionName, false);
}

void TDM::HandOverTo(QThread* thread)
{
    // Does nothing without a target thread or a registered connection; only the driver object is
    // moved.
    if (!thread || !QSqlDatabase::contains(m_connectionName)) return;
    if (QSqlDriver* driver = database().driver()) driver->moveToThread(thread);
}

bool TDM::isConnected() const
{
    return QSqlDatabase::contains(m_connectionName) && database().isOpen();
}

std::expected<void, QString> TDM::Connect()
{
    // Closing an open connection bumps the generation, and a successful open bumps it again.
    Close();
    const QFileInfo fi(m_path);
    // The file checks come before addDatabase and open, so a missing path is reported rather than
    // created. The header test rejects files that are not SQLite.
    if (!fi.exists())
        return std::unexpected(QStringLiteral("The database file %1 does not exist.").arg(m_path));
    if (fi.size() == 0) return std::unexpected(QStringLiteral("The database file %1 is empty.").arg(m_path));
    {
        QFile f(m_path);
        if (!f.open(QIODevice::ReadOnly) || !f.read(16).startsWith("SQLite format 3"))
            return std::unexpected(QStringLiteral("The file %1 is not a database.").arg(m_path));
    }
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? QSqlDatabase::database(m_connectionName, false)
                          : QSqlDatabase::addDatabase("QSQLITE", m_connectionName);
    db.setDatabaseName(m_path);
    // A locked file is retried for up to 2000 ms before a statement fails.
    db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=2000");
    if (!db.open())
        return std::unexpected(
            QStringLiteral("The database %1 cannot be opened: %2").arg(m_path, db.lastError().text()));
    // Opening does not read the file, so a first query proves it is a database; if it fails, the
    // connection is closed again.
    QSqlQuery probe(db);
    if (!probe.exec("select count(*) from sqlite_master")) {
        db.close();
        return std::unexpected(QStringLiteral("The file %1 is not a database.").arg(m_path));
    }
    ++m_generation;
    return {};
}

void TDM::Close()
{
    if (!QSqlDatabase::contains(m_connectionName)) return;
    QSqlDatabase db = database();
    if (db.isOpen()) {
        db.close();
        ++m_generation;
    }
    // The depth is reset even when nothing was open, since no transaction survives a closed
    // connection.
    m_depth = 0;
}

bool TDM::RunCommand(const QString& sql, DataTable& packet)
{
    // Closing first means every failure below leaves the packet closed and empty.
    packet.close();
    if (!isConnected()) {
        m_lastError = "not connected";
        return false;
    }
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!q.exec(JetToSqlite(sql))) {
        m_lastError = q.lastError().text();
        return false;
    }
    const QSqlRecord rec = q.record();
    QVector<DataTable::Column> cols;
    QVector<QVector<QVariant>> rows;
    cols.reserve(rec.count());
    for (int i = 0; i < rec.count(); ++i)
        cols.append(DataTable::Column{rec.fieldName(i), QMetaType::Type(rec.field(i).metaType().id())});
    bool typed = false;
    while (q.next()) {
        QVector<QVariant> row(cols.size());
        for (int i = 0; i < cols.size(); ++i)
            row[i] = q.value(i);
        if (!typed) {
            // SQLite types by value; the first row fixes the column types.
            for (int i = 0; i < cols.size(); ++i)
                cols[i].type = columnType(row[i], cols[i].type);
            typed = true;
        }
        rows.append(std::move(row));
    }
    // With no rows, each type comes from the declared type alone.
    if (!typed)
        for (auto& c : cols)
            c.type = columnType(QVariant(), c.type);
    // An error while stepping through rows also gives false; the packet is assigned only at the
    // end.
    if (q.lastError().isValid()) {
        m_lastError = q.lastError().text();
        return false;
    }
    // Jet hands out whole numbers and floats by column type; keep a column
    // holding any float entirely double so readers see one type per column.
    for (int i = 0; i < cols.size(); ++i) {
        bool anyDouble = false;
        for (const auto& r : rows)
            if (r[i].typeId() == QMetaType::Double) {
                anyDouble = true;
                break;
            }
        // For example, a column holding 2 and 2.5 ends as 2.0 and 2.5, both double; null cells
        // stay null.
        if (anyDouble) {
            cols[i].type = QMetaType::Double;
            for (auto& r : rows)
                if (!r[i].isNull()) r[i] = r[i].toDouble();
        }
    }
    packet = DataTable(std::move(cols), std::move(rows));
    packet.open();
    return true;
}

QString TDM::RunQueryText(const QString& sql)
{
    DataTable t;
    // A successful run always gives XML, so an empty text means failure.
    if (!RunCommand(sql, t)) return {};
    return t.toXml();
}

bool TDM::Execute(const QString& sql)
{
    if (!isConnected()) return false;
    QSqlQuery q(database());
    if (!q.exec(JetToSqlite(sql))) {
        m_lastError = q.lastError().text();
        return false;
    }
    return true;
}

QStringList TDM::MissingTables(const QStringList& required) const
{
    QStringList missing;
    // Without a connection, every required table is reported missing.
    if (!isConnected()) return required;
    const QStringList have = database().tables();
    for (const QString& t : required) {
        bool found = false;
        for (const QString& h : have)
            if (h.compare(t, Qt::CaseInsensitive) == 0) {
                found = true;
                break;
            }
        if (!found) missing << t;
    }
    return missing;
}

bool TDM::BeginTrans()
{
    if (!isConnected()) return false;
    QSqlQuery q(database());
    // The name comes from the depth before the increment: the second begin makes sp1, the third
    // sp2.
    const bool ok = m_depth == 0 ? q.exec("BEGIN") : q.exec(QStringLiteral("SAVEPOINT sp%1").arg(m_depth));
    if (ok) ++m_depth;
    return ok;
}

bool TDM::CommitTrans()
{
    if (!isConnected() || m_depth == 0) return false;
    QSqlQuery q(database());
    // At depth 3 this releases sp2, the savepoint made by the third begin.
    const bool ok =
        m_depth == 1 ? q.exec("COMMIT") : q.exec(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(m_depth - 1));
    if (ok) --m_depth;
    return ok;
}

bool TDM::RollbackTrans()
{
    if (!isConnected() || m_depth == 0) return false;
    QSqlQuery q(database());
    bool ok;
    if (m_depth == 1) {
        ok = q.exec("ROLLBACK");
    }
    else {
        // A rollback to a savepoint keeps it open, so it is then released; the depth drops only
        // when both succeed.
        ok = q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT sp%1").arg(m_depth - 1)) &&
             q.exec(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(m_depth - 1));
    }
    if (ok) --m_depth;
    return ok;
}

} // namespace sizing
