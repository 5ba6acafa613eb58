#include "sizing/actuator/Curves.h"

namespace sizing {

TCurveReader::TCurveReader(TDM& dm) : m_dm(dm) {}

} // namespace sizing
