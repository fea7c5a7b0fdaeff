/*
 * Gives the cable car's destroy hook a body that does nothing.
 */
#include "Scripts/Other/Cablecar.h"

namespace Rindle::Other {

void Cablecar::OnDestroy() {}

}  // namespace Rindle::Other
