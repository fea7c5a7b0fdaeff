#pragma once
// Swaps in the English picture of an image or a sprite renderer unless the module's pages are
// Chinese (CPNSData::IsZh, which they never are).
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"

namespace CPNS {

class ExLocale : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Sprite> enSp;
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};

}  // namespace CPNS
