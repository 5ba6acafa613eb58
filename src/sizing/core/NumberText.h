#pragma once

#include <QLocale>
#include <QString>

namespace sizing {

// The one place where numbers become text.
//
// "General form": the value correctly rounded to 15 significant digits (what
// a double carries reliably), trailing zeros dropped, no grouping; exponent
// form only below 1E-5 or from 1E15 up, written as "1E-7", "-1.5E20" (no plus
// sign, no leading zeros in the exponent). 0.1 + 0.2 gives "0.3", -0 gives "0".

// A number as it is written into SQL: filters, the curve number of a curve
// condition. General form with a point. Anything that is not a finite number
// gives "NULL": a comparison with NULL holds for no row, so such a condition
// selects nothing and the statement keeps its shape.
QString FilterNumber(double value);

// A number written into a filter that a later statement must find again by
// equality: the general form with the fewest significant digits, at most 15,
// that reads back as the same double. A value that no text of 15 digits
// reads back as (0.1 + 0.2) is written with 17. Not finite: "NULL".
QString ExactFilterNumber(double value);

// General form with a point, for trace and diagnostic lines. NaN gives "NAN",
// infinities "INF" and "-INF".
QString GeneralNumber(double value);
// The same with the locale's decimal separator, for texts shown to the user.
QString GeneralNumber(double value, const QLocale& locale);

// Fixed notation: `decimals` places after the locale's decimal separator, no
// grouping, ASCII digits. The value is first taken to 15 significant digits
// (what a double carries reliably, so 2.675 counts as 2.675 and not as the
// binary 2.67499…), then rounded half away from zero: 2.675 gives "2.68",
// -2.5 with 0 places "-3". A result that rounds to zero carries no sign.
// NaN and infinities give "-", the text the result pages show for a value
// that cannot be worked out.
QString FormatFixed(double value, int decimals, const QLocale& locale = QLocale());

} // namespace sizing
