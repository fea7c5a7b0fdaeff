#pragma once
// The office microwave: each tap opens or closes its door; closing it with something inside
// makes it glow for a second and then puffs at each thing inside. The door's state is kept in
// "Open" and mirrored into the record's `use`, so a closed microwave takes nothing in.
#include "Scripts/Component/Container/CommonContainer.h"
#include "Scripts/Other/Prop.h"
#include "Scripts/Tools/Timer/Timer.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace Rindle::Other {

class Microwaver : public Prop {
 public:
  static constexpr const char* PuffEffect = "东西销毁生成特效";

  explicit Microwaver(Component::Container::CommonContainer* container);

  engine::Ref<Component::Container::CommonContainer> target;
  bool open = false;
  engine::Ref<engine::Transform> fire;
  engine::Ref<engine::SpriteRenderer> cover;

  engine::Transform* transform() const;
  void Restore();
  void Tap();

 protected:
  void Wire() override;
  void OnDestroy() override;

 private:
  void ApplyDoor();
  ToolsByTovik::Timer::Timer m_heat;
};

}  // namespace Rindle::Other
