#include "gui/core/OutputModule.h"

#include "sizing/core/ProgramFolder.h"

#include <QLibrary>

#include <cstring>
#include <dlfcn.h>

namespace gui {

namespace {

using Entry = TOutputModule* (*)();

// An entry is called only when its module was built for this interface: a
// module of another version would be called through the wrong table.
Entry checkedEntry(void* entry, const void* iid, const QString& file, QString* why)
{
    if (!entry) {
        *why = QStringLiteral("%1 has no entry %2.").arg(file, OutputModuleEntry);
        return nullptr;
    }
    const char* found = static_cast<const char*>(iid);
    if (!found || std::strcmp(found, KORIMO_OUTPUT_MODULE_IID) != 0) {
        *why = QStringLiteral("%1 was built for another output interface (%2, needed %3).")
                   .arg(file, found ? QString::fromUtf8(found) : QStringLiteral("none"),
                        QStringLiteral(KORIMO_OUTPUT_MODULE_IID));
        return nullptr;
    }
    return reinterpret_cast<Entry>(entry);
}

} // namespace

TOutputModule* LoadOutputModule(const QString& file, QString* why)
{
    QString failure;
    // Never unloaded: the charts it made live as long as their screens.
    QLibrary library(file);
    TOutputModule* module = nullptr;
    if (!library.load())
        failure = QStringLiteral("%1 cannot be loaded: %2").arg(file, library.errorString());
    else if (Entry entry = checkedEntry(reinterpret_cast<void*>(library.resolve(OutputModuleEntry)),
                                        reinterpret_cast<const void*>(library.resolve(OutputModuleInterface)),
                                        file, &failure)) {
        module = entry();
        if (!module) failure = QStringLiteral("%1 gives no module.").arg(file);
    }
    if (!module && why) *why = failure;
    return module;
}

TOutputModule* OutputModule(QString* why)
{
    static TOutputModule* module = nullptr;
    static QString failure;
    if (!module && failure.isEmpty()) {
        // A program that links the module (the tests) has the entry already.
        if (void* linked = dlsym(RTLD_DEFAULT, OutputModuleEntry)) {
            if (Entry entry = checkedEntry(linked, dlsym(RTLD_DEFAULT, OutputModuleInterface),
                                           QStringLiteral("The linked output module"), &failure)) {
                module = entry();
                if (!module) failure = QStringLiteral("The linked output module gives no module.");
            }
        }
        else
            module = LoadOutputModule(sizing::ProgramFile(OutputModuleFile), &failure);
    }
    if (!module && why) *why = failure;
    return module;
}

} // namespace gui
