/*
 * Builds the list of message keys that every language file must hold. The named keys are written
 * out by hand and the numbered result and explanation keys are generated by loops. The list is
 * built on the first request and the same list is returned for the rest of the program's life.
 */
#include "sizing/locale/MessageKeys.h"

namespace sizing {

namespace {

// Returns the named keys, then 18 MSGJUDGE keys (codes -1 to 16), 5 MSGCALJUDGE keys (-1 to 3) and
// 12 MSGExplaintion keys (1 to 12), in that order.
QStringList buildKeys()
{
    QStringList keys{
        "MSG001",          "MSGYES",          "MSGNO",      "MSGOK",       "MSGCANCEL",
        "MSGSAVE",         "MSGNOSAVE",       "MSG0034",    "MSG0031",     "MSG0032",
        "MSG0040",         "MSG0041",         "MSG0075",    "INFORMATION", "CONNDATABASE",
        "MSGConvertError", "MSG0017",         "MSG0015",    "MSG0014",     "UnitButtonHint",
        "MSG0020",         "MSG0018",         "MSG0019",    "MSG0021",     "MSG0035",
        "MSG0068",         "INFILENAME",      "MSG9001",    "MSG9002",     "FILEOVER",
        "SAVEFILESUC",     "SAVEFILEFAIL",    "MSG0061",    "MSG0063",     "MSG0064",
        "MSG0065",         "MSG0066",         "MSG0072",    "MSGEMPTYNO",  "MSGUNKNOWNMODEL",
        "MSGPRESSSPEED",   "MSGMODELMISSING", "MSGLianJie", "INFOCHOOSE",  "INFOCALCULATE",
        "MSGJUDGEFL",      "MSGJUDGEFA",      "MSGJUDGEFC", "MSGJUDGEFD",  "MSGJUDGEFV",
        "MSGJUDGELH",      "MSGJUDGELHB",     "MSGJUDGEMP", "MSGJUDGEMY",  "MSGJUDGEMR",
        "MSGOUTSTR",       "MSGSHUOMING1",
    };
    // Selection results -1 to 16 (13: no model of the series offers the stroke), check results -1 to 3.
    for (int code = -1; code <= 16; ++code)
        keys << QStringLiteral("MSGJUDGE%1").arg(code);
    // %1 formats the code with its sign, so -1 yields "MSGCALJUDGE-1".
    for (int code = -1; code <= 3; ++code)
        keys << QStringLiteral("MSGCALJUDGE%1").arg(code);
    for (int i = 1; i <= 12; ++i)
        keys << QStringLiteral("MSGExplaintion%1").arg(i);
    return keys;
}

} // namespace

const QStringList& RequiredMessageKeys()
{
    // The function-local static is initialised once, on the first call, which the language makes
    // thread-safe; later calls return the same reference.
    static const QStringList keys = buildKeys();
    return keys;
}

} // namespace sizing
