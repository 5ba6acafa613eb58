#include "gui/core/OutputModule.h"

#include "sizing/core/ProgramFolder.h"

#include <QLibrary>

#include <dlfcn.h>

namespace gui {

TOutputModule* LoadOutputModule(const QString& file, QString* why)
{
    using Entry = TOutputModule* (*)();
    // Never unloaded: the charts it made live as long as their screens.
    QLibrary library(file);
    Entry entry = nullptr;
    if (library.load()) entry = reinterpret_cast<Entry>(library.resolve(OutputModuleEntry));
    TOutputModule* module = entry ? entry() : nullptr;
    if (!module && why) {
        *why = entry ? QStringLiteral("%1 gives no module.").arg(file)
                     : QStringLiteral("%1 cannot be loaded: %2").arg(file, library.errorString());
    }
    return module;
}

TOutputModule* OutputModule(QString* why)
{
    using Entry = TOutputModule* (*)();
    static TOutputModule* module = nullptr;
    static QString failure;
    if (!module && failure.isEmpty()) {
        // A program that links the module (the tests) has the entry already.
        if (auto entry = reinterpret_cast<Entry>(dlsym(RTLD_DEFAULT, OutputModuleEntry)))
            module = entry();
        else
            module = LoadOutputModule(sizing::ProgramFile(OutputModuleFile), &failure);
    }
    if (!module && why) *why = failure;
    return module;
}

} // namespace gui
