#pragma once
// Background groups of a room scene. At its first frame each group that is not `unusual` takes
// the controller's curve, then every group records its layers' start positions. No layer is
// moved by the game.
#include <vector>

#include "Scripts/Core/NuboWorldBehaviour.h"
#include "Scripts/View/AnimationCurve.h"
#include "Scripts/View/NuboBgUnit.h"

namespace Rindle::View {

class BGContrl : public NuboWorldBehaviour {
 public:
  AnimationCurve curve = AnimationCurve::Linear(0, 0, 2, 2);
  std::vector<NuboBgUnit> bgUnits;

  void Init() override;
  void VisitFields(engine::FieldVisitor& visitor) override;
};

}  // namespace Rindle::View
