#pragma once

#include <QString>

namespace sizing {

class TXMLLan;

// The title of a piece of work as the main window shows it: product title,
// group (selection or check) and the mode's button caption, joined with "-".
// Work modes 0 to 5; the captions come from the main window's language entries.
QString WorkTitleText(const TXMLLan& lan, int workMode);

} // namespace sizing
