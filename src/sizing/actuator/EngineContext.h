#pragma once

#include <QStringList>
#include <functional>

namespace sizing {

class TDM;
class DataTable;
class TCurveReader;
class TActuatorCatalogue;

// What the actuator engines work with: the database, the shared query result
// whose current row the allowable-value operations read, the curve reader, and
// the diagnostic window. The application context hands one out; the
// command-line tool builds one without any language file.
struct TEngineContext {
    TDM& DM;
    DataTable& QueryResult;
    TCurveReader& Curves;
    // Shows trace lines in the diagnostic window (memo cleared, lines added,
    // shown modally); empty where there is no window.
    std::function<void(const QStringList&)> ShowDiagnostics;
    // The statement that raised an SQL error during the last engine action,
    // ": " and the database's reason; empty when none did. Each action starts
    // by clearing it. While it is set the action's answer means nothing: the
    // screen shows QueryErrorText() and abandons the action, the command line
    // reports the statement.
    QString QueryFailure;
    // The copy of table Actuator that batch and explanation runs judge from;
    // none: such a run reads a copy of its own.
    TActuatorCatalogue* Catalogue = nullptr;

    // Runs one statement into QueryResult; false (and QueryResult closed) on
    // any failure, which an SQL error also leaves in QueryFailure.
    bool ExecuteQuery(const QString& sql);
    // Forgets the failure of an earlier action (here and in the curve reader).
    void ClearQueryFailure();
    // Takes over a failed curve lookup; true when any statement failed.
    bool QueryFailed();
};

// The message and caption of a statement that failed during an action, fixed
// texts of the program (not in the language files).
QString QueryErrorText();
QString QueryErrorCaption();

} // namespace sizing
