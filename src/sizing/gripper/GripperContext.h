#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

namespace sizing {

class TDM;
class DataTable;

// What the gripper engine works with: the database, the shared query result,
// the three filter texts and the trace, which live as long as the program.
// The application context keeps one; the command-line tool makes one per run.
struct TGripperContext {
    TGripperContext(TDM& dm, DataTable& queryResult, std::function<void(const QStringList&)> showTrace = {})
        : DM(dm), QueryResult(queryResult), ShowTrace(std::move(showTrace))
    {
    }

    TDM& DM;
    DataTable& QueryResult;
    // Shows the trace lines in the diagnostic window; empty where there is none.
    std::function<void(const QStringList&)> ShowTrace;

    // Conditions on table Gurippa, each beginning with " And ".
    QString BaseFilter;
    QString StageFilter;
    QString ExternalFilter;

    QStringList GripperTrace;
    bool Tracing = false; // switched on by the first TraceGripJudgement, for good

    // The statement that raised an SQL error during the last action, ": " and
    // the database's reason. Each action clears it first.
    QString QueryFailure;
    // Why the last action refused the condition or a row (a TN, friction or
    // mass of 0, a divisor of 0, a row lacking a column). Cleared likewise.
    QString Refusal;

    // Runs one statement into QueryResult; false on any failure, which an SQL
    // error also leaves in QueryFailure.
    bool ExecuteQuery(const QString& sql);
    void ClearFailure();
    bool Failed() const { return !QueryFailure.isEmpty() || !Refusal.isEmpty(); }
    // QueryFailure, else Refusal.
    QString FailureText() const;
};

// The statements the gripper screens run (texts through SqlText).
QString GripperModelSql(const QString& model);         // Select * … where Model_No = '…'
QString GripperStrokeSql(const QString& model);        // Select Str_All … where Model_No = '…'
QString GripperSeriesModelsSql(const QString& series); // Select Model_No … where Series_ID = '…'
QString GripForceLimitsSql(const QString& series);     // Select HD_MIN, HD_MAX … where Series_ID = '…'

} // namespace sizing
