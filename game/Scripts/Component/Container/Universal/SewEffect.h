#pragma once
// A sewing machine: a spool of thread ("线卷") or a ball of yarn ("毛线球") dropped on it becomes
// a toy showing one of five pictures; the toy keeps the yarn's record, so that throwing the toy
// away brings the yarn back. Anything else falls elsewhere.
#include <array>

#include "Scripts/Component/Container/Universal/BaseInEffect.h"

namespace Rindle::Component::Container::Universal {

class SewEffect : public BaseInEffect {
 public:
  static constexpr std::array<const char*, 5> SPRITESPATHS{"Yin_wanju_1", "Yin_wanju_2", "Yin_wanju_3",
                                                           "Yin_wanju_4", "Yin_wanju_5"};
  static constexpr const char* Effect = "东西销毁生成特效";
  explicit SewEffect(UniversalContainer* container) : BaseInEffect(container) {}
  void Invoke(BaseComponent* object) override;
};

}  // namespace Rindle::Component::Container::Universal
