#pragma once
// The head of a character: a container that carries one hat-like object on top of its range.
// A worn hat comes off when something is put on the head; a character parked in the drawer
// takes nothing on its head. The contents travel in the character record under "head".
#include <memory>
#include <optional>
#include <string>

#include "Scripts/Component/Character/CharacterSeam.h"
#include "Scripts/Model/BaseData.h"
#include "engine/core/Ref.h"

namespace Rindle::Component::Character {

class CharacterComponent;

class Head : public Container::ContainerComponent {
 public:
  engine::Ref<CharacterComponent> character;
  std::optional<Model::JObject> jArray;
  std::shared_ptr<size_t> pendingRestore;

  int16_t order() override { return 0; }
  void SetOrder(int16_t value) override { _order = value; }

  void Init() override;
  void SaveData() override;
  void GetData() override;
  bool CanComeIn(BaseComponent* cpt) override;
  void ComeIn(BaseComponent* cpt) override;
  void ComeOut(const std::string& instanceId) override;
  void SaveChilden(BaseComponent* component);
};

}  // namespace Rindle::Component::Character
