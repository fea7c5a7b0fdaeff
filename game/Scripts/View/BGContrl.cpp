/*
 * Hands the shared curve to each unit not marked `unusual` before its Init; an unusual one keeps
 * its own.
 */
#include "Scripts/View/BGContrl.h"

#include "engine/core/Registry.h"

namespace Rindle::View {

void BGContrl::Init() {
  NuboWorldBehaviour::Init();
  for (auto& unit : bgUnits) {
    if (!unit.unusual) unit.curve = curve;
    unit.Init();
  }
}

void BGContrl::VisitFields(engine::FieldVisitor& v) {
  NuboWorldBehaviour::VisitFields(v);
  v.Field("bgUnits", bgUnits);
}

}  // namespace Rindle::View
