/*
 * Builds the main window's work title from three captions of the main shell screen in the language
 * data, chosen by the work mode.
 */
#include "sizing/report/ReportTitle.h"

#include "sizing/locale/XMLLan.h"

namespace sizing {

QString WorkTitleText(const TXMLLan& lan, int mode)
{
    static const char* const buttons[6] = {"skbActuatorSelect",   "skbRotarySelect",   "skbGurippaSelect",
                                           "skbActuatorCalculat", "skbRotaryCalculat", "skbGurippaCalculat"};
    const QString screen = QStringLiteral("FrmMainShell");
    const auto caption = [&](const QString& control) { return lan.FormText(screen, control + ".Caption"); };
    // Modes up to 2 take the selection group and higher ones the check group. For example, mode 4
    // gives LblCalculat and skbRotaryCalculat. A mode outside 0 to 5 gets an empty button caption,
    // so the title ends with the separator.
    const QString group = caption(mode <= 2 ? QStringLiteral("LblSelect") : QStringLiteral("LblCalculat"));
    const QString button = mode >= 0 && mode < 6 ? caption(QString::fromLatin1(buttons[mode])) : QString();
    return caption(QStringLiteral("LblExtMainTitle")) + "-" + group + "-" + button;
}

} // namespace sizing
