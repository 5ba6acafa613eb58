#pragma once

#include "sizing/core/BaseClass.h"
#include "sizing/core/DM.h"

#include <QString>
#include <expected>
#include <memory>

class QThread;

namespace sizing {

// The database module and the application context, opened together. The
// context refers to the module, so it is declared after it and goes first.
struct TLoadedContext {
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TBaseClass> base;
};

// Opens the database of the program folder, checks its tables and creates the
// context with its translated names: every start-up step that needs no window.
// The first step that fails gives the reason. It may run on a worker thread:
// the connection is then handed to handTo, the thread that goes on using it.
std::expected<TLoadedContext, QString> LoadContext(QThread* handTo = nullptr);

} // namespace sizing
