#pragma once

#include <QStringList>
#include <functional>

namespace sizing {

class TDM;
class DataTable;
class TCurveReader;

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

    // Runs one statement into QueryResult; false (and QueryResult closed) on any failure.
    bool ExecuteQuery(const QString& sql);
};

} // namespace sizing
