/*
 * Hands the authored JSON to the engine's field visitor, after the base behaviour's own fields.
 */
#include "Scripts/Core/AuthoredRecord.h"

#include "engine/core/Registry.h"

namespace Rindle::Core {

void AuthoredRecord::VisitFields(engine::FieldVisitor& visitor) {
  engine::Behaviour::VisitFields(visitor);
  visitor.Field("record", record);
}

}  // namespace Rindle::Core
