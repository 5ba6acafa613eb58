#pragma once

#include <QStringList>

namespace sizing {

// Every message key the program looks up, including the result code messages
// "MSGJUDGE-1" to "MSGJUDGE16" and "MSGCALJUDGE-1" to "MSGCALJUDGE3". Every
// language file must hold all of them; start-up refuses one that does not.
const QStringList& RequiredMessageKeys();

} // namespace sizing
