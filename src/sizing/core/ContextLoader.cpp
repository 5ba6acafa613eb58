#include "sizing/core/ContextLoader.h"

#include "sizing/core/DatabaseSchema.h"
#include "sizing/core/ProgramFolder.h"

#include <QThread>

namespace sizing {

std::expected<TLoadedContext, QString> LoadContext(QThread* handTo)
{
    TLoadedContext loaded;
    loaded.dm = std::make_unique<TDM>(ProgramFolder());
    if (auto c = loaded.dm->Connect(); !c) return std::unexpected(c.error());
    // A table or column lacking would otherwise surface only as curves without
    // a value and fewer models, judged as if the data were whole.
    if (auto schema = VerifyDatabaseSchema(*loaded.dm); !schema) return std::unexpected(schema.error());
    auto base = TBaseClass::Create(*loaded.dm);
    if (!base) return std::unexpected(base.error());
    loaded.base = std::move(*base);
    loaded.base->LoadTranslatedNames();
    if (handTo && handTo != QThread::currentThread()) loaded.dm->HandOverTo(handTo);
    return loaded;
}

} // namespace sizing
