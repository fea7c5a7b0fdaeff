#pragma once
// The record a template carries for the objects made from it at run time (the clone factory's
// templates): an authored JSON object, copied into the made object before it reads its data.
#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"

namespace Rindle::Core {

class AuthoredRecord : public engine::Behaviour {
 public:
  nlohmann::ordered_json record = nlohmann::ordered_json::object();
  void VisitFields(engine::FieldVisitor& visitor) override;
};

}  // namespace Rindle::Core
