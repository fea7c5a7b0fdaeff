#pragma once
// Scene script base for interface objects; transform() is the object's rectangle transform,
// cached (null when the object has a plain transform).
#include "Scripts/Core/INuboUI.h"
#include "Scripts/Core/NuboWorldBehaviour.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Ref.h"

namespace Rindle {

class NuboUIBehaviour : public NuboWorldBehaviour, public INuboUI {
 public:
  void Init() override { NuboWorldBehaviour::Init(); }

  engine::RectTransform* transform() {
    if (engine::RectTransform* cached = _transform.get()) return cached;
    engine::Transform* t = engine::Behaviour::transform();
    _transform = dynamic_cast<engine::RectTransform*>(t);
    return _transform.get();
  }

 protected:
  engine::Ref<engine::RectTransform> _transform;
};

}  // namespace Rindle
