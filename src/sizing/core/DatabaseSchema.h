#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <expected>

namespace sizing {

class TDM;

// One table of the product database as the program reads it.
struct TSchemaTable {
    QString Name;
    QStringList Columns;
    // A table whose rows are the product itself: without a row every
    // selection would quietly find nothing, or no curve would give a limit.
    bool NeedsRows = false;
};

// Every table and column the program reads, in the order data/db creates them.
const QVector<TSchemaTable>& DatabaseSchema();

// Checks an open database against DatabaseSchema (names compared without
// regard to case, as SQL does; further tables and columns are allowed). The
// first fault is the one message: the table and, where it is one, the column.
// Reads only; never changes the file.
std::expected<void, QString> VerifyDatabaseSchema(TDM& dm);

} // namespace sizing
