#include "sizing/core/ContextLoader.h"

#include "sizing/core/ProgramFolder.h"

#include <QThread>

namespace sizing {

std::expected<TLoadedContext, QString> LoadContext(QThread* handTo)
{
    TLoadedContext loaded;
    loaded.dm = std::make_unique<TDM>(ProgramFolder());
    if (auto c = loaded.dm->Connect(); !c) return std::unexpected(c.error());
    if (const QStringList missing = loaded.dm->MissingTables(RequiredTables()); !missing.isEmpty())
        return std::unexpected(QStringLiteral("The database %1 lacks the table(s) %2.")
                                   .arg(loaded.dm->databasePath(), missing.join(", ")));
    auto base = TBaseClass::Create(*loaded.dm);
    if (!base) return std::unexpected(base.error());
    loaded.base = std::move(*base);
    loaded.base->LoadTranslatedNames();
    if (handTo && handTo != QThread::currentThread()) loaded.dm->HandOverTo(handTo);
    return loaded;
}

} // namespace sizing
