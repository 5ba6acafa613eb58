#pragma once

#include "sizing/core/DataTable.h"

#include <QSqlDatabase>
#include <QString>
#include <expected>

class QThread;

namespace sizing {

// Turns the few Jet SQL forms the program writes into SQLite:
// "DELETE * FROM" becomes "DELETE FROM", the Jet booleans True/False outside
// quotes become 1/0. Everything between quotes stays as it is.
QString JetToSqlite(const QString& sql);

// Quotes a text value for SQL: single quotes doubled, the whole between quotes.
QString SqlText(const QString& value);

// The tables of DatabaseSchema, by name.
const QStringList& RequiredTables();

// The database module: one connection to data/KRVData.db in the program
// folder, kept open for the whole process. Failures are results: RunCommand
// gives false, RunQueryText an empty text; nothing is shown.
class TDM {
  public:
    explicit TDM(QString programFolder);
    ~TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    // Opens the file; a missing or empty file, or one that is not a database,
    // gives the reason (the file is never created by opening it).
    std::expected<void, QString> Connect();
    void Close();
    bool isConnected() const;
    QString databasePath() const { return m_path; }
    void setDatabasePath(const QString& path) { m_path = path; }

    // Grows by one whenever the connection is opened or closed; readers that
    // cache table contents compare it to know when to drop their copy.
    quint64 generation() const { return m_generation; }

    bool RunCommand(const QString& sql, DataTable& packet);
    QString RunQueryText(const QString& sql);
    // Runs a statement that returns no rows (INSERT, UPDATE, DELETE); false on any error.
    bool Execute(const QString& sql);

    // Tables the program needs that the file lacks (empty when all are there).
    QStringList MissingTables(const QStringList& required) const;

    // Transactions; a nested begin becomes a savepoint.
    bool BeginTrans();
    bool CommitTrans();
    bool RollbackTrans();
    int transactionDepth() const { return m_depth; }

    QSqlDatabase database() const;
    // A connection belongs to the thread that opened it. A thread that opened
    // it may give it to another; from then on only that thread uses it.
    void HandOverTo(QThread* thread);
    QString lastError() const { return m_lastError; }

  private:
    QString m_path;
    QString m_connectionName;
    QString m_lastError;
    int m_depth = 0;
    quint64 m_generation = 0;
};

} // namespace sizing
