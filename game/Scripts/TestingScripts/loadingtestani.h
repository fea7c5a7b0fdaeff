#pragma once
// Developer trial behaviour: cycles a light through a list of colours, 1.5 s each, for ever.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class Light;
}

class loadingtestani : public engine::Behaviour {
 public:
  std::vector<engine::Color> colors;
  engine::Ref<engine::Light> _light;

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Sequence m_sequence;
};
