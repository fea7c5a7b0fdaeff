#pragma once
// Developer trial behaviour: sprays on its own sprite with the spray painter. At its first frame
// the painter covers the renderer's bounds at two thirds of the sprite's resolution (the object
// is scaled by 1.5 to match) and the renderer shows the painter's texture; every frame uploads.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class SpriteRenderer;
}

namespace Rindle::Other {
class Paint;
}

class PainterTest : public engine::Behaviour {
 public:
  PainterTest();
  ~PainterTest() override;

  std::unique_ptr<Rindle::Other::Paint> paint;
  engine::Ref<engine::SpriteRenderer> showSr;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;
};
