#pragma once
// One slot of the character drawer: a transparent interface object under the drawer's row that
// holds at most one character. The drawer owns its slots and disposes them at the scene change.
#include <string>

#include "Scripts/Core/BaseScript.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
namespace UI {
class Graphic;
}
}  // namespace engine
namespace Rindle::Component::Character {
class CharacterComponent;
}

namespace Rindle::View {

// Shows the slot's character in the inspector; it does nothing else.
class CharacterShowInfo : public engine::Behaviour {
 public:
  engine::Ref<Rindle::Component::Character::CharacterComponent> character;
  float scale = 1;
};

class CharacterUIItem : public BaseScript {
 public:
  CharacterUIItem() = default;
  ~CharacterUIItem() override = default;

  // Names the slot object after its order and adds the inspector component.
  void Init();
  void Dispose() override { BaseScript::Dispose(true); }
  void OnDestroy() override;

  engine::RectTransform* transform() const { return _tranform.get(); }
  // Takes the slot's graphic and applies the pointer catching.
  void SetTransform(engine::RectTransform* value);
  bool RaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool value);
  Rindle::Component::Character::CharacterComponent* Character() const { return _character.get(); }
  // A character leaves its place for the slot (scale 100 under the slot's 0.01) and shows the
  // slot; none hides the slot.
  void SetCharacter(Rindle::Component::Character::CharacterComponent* value);
  // Without a transform only the warning is logged.
  void SetActive(bool value);

  engine::Ref<CharacterShowInfo> showinfo;
  engine::Ref<engine::RectTransform> _tranform;
  engine::Ref<engine::UI::Graphic> _graphic;
  bool _raycastTarget = true;
  engine::Ref<Rindle::Component::Character::CharacterComponent> _character;
  int order = 0;
  bool active = true;
};

}  // namespace Rindle::View
