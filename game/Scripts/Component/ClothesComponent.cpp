/*
 * Loads an outfit's seven pictures and decides on release whether it dresses a character or simply
 * drops. TouchUp looks for a character within reach that may wear it; without one the ordinary
 * release applies. Otherwise the outfit worn before returns to the room, and this one moves into
 * the character's data and hierarchy and is hidden. The order of PartNames fixes the meaning of
 * each index in sprites.
 */
#include "Scripts/Component/ClothesComponent.h"

#include <cmath>

#include "Scripts/Component/Character/CharacterComponent.h"
#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Model/RoomServices.h"
#include "Scripts/Tools/Expand/OtherExpand.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace Rindle::Component {

namespace {
constexpr int kEffectOrder = 50;
}

const std::vector<std::string>& ClothesComponent::PartNames() {
  static const std::vector<std::string> names{"dianqi", "zhankai", "zuoshou", "youshou", "shenti", "zuojiao", "youjiao"};
  return names;
}

std::optional<std::vector<std::string>> ClothesComponent::LoadAbNames() const { return PartNames(); }

std::string ClothesComponent::SpritePath(size_t index) const {
  // Records write their folder with or without a closing "/"; the path has exactly one.
  std::string folder = data->abFolder;
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  // For folder "a/b/", name "x" and index 4 this gives "Atlas/a/b/x/x_shenti"; LoadAssets adds the
  // extension.
  return "Atlas/" + folder + "/" + data->name + "/" + data->name + "_" + PartNames()[index];
}

void ClothesComponent::Init() {
  BaseComponent::Init();
  DragDrop::Install();
}

void ClothesComponent::Reset() {
  BaseComponent::Reset();
  // The type is written through data, so a record must exist first.
  if (!data) data = std::make_shared<Model::BaseData>();
  data->componetType = Model::ComponentType::Cloths;
}

// Sprites are stored by index as the answers arrive, and only the last answer marks the load
// completed and notifies listeners. Should a second call start while the first is loading, its
// last answer finds the state already Completed and does not notify again.
void ClothesComponent::LoadAssets() {
  if (loadedState == Loaded::Completed) return;
  const size_t total = PartNames().size();
  // Sized before any request, because each answer writes to its own slot.
  sprites.assign(total, nullptr);
  loadedState = Loaded::Loading;
  engine::Ref<ClothesComponent> self(this);
  for (size_t i = 0; i < total; ++i) {
    Seam::RoomServices::Get().LoadSprite(SpritePath(i) + ".png", [self, i, total](std::shared_ptr<engine::Sprite> sprite) {
      ClothesComponent* me = self.get();
      if (!me) return;
      if (i < me->sprites.size()) me->sprites[i] = std::move(sprite);
      // Answers come in request order: the last index closes the load.
      if (i + 1 != total || me->loadedState == Loaded::Completed) return;
      if (auto* r = me->Renderer()) OtherExpand::SetSprite(r, me->sprites[0], [me] { me->FitBox(); });
      me->loadedState = Loaded::Completed;
      me->loadedCompleted.Invoke();
    });
  }
}

void ClothesComponent::TouchUp() {
  auto& services = ObjectServices::Get();
  Character::CharacterComponent* wearer = nullptr;
  const engine::Vector3 pos = transform()->position();
  for (BaseComponent* c : services.Roster()) {
    auto* who = dynamic_cast<Character::CharacterComponent*>(c);
    if (!who) continue;
    const engine::Vector3 p = who->transform()->position();
    // Depth is ignored, and the first match in roster order wins, not the nearest. Offsets of 0.3
    // in x and y (about 0.42) dress the character; 0.4 in both (about 0.57) do not.
    if (std::hypot(p.x - pos.x, p.y - pos.y) < DRESS_DISTANCE) {
      wearer = who;
      break;
    }
  }
  // An outfit the clothes table does not know cannot be put on: it is dropped, and the outfit
  // the character wears stays on.
  if (wearer && !services.ClothesInfoOf(data->name)) {
    NuboConsole::LogError(data->name + ": no entry in the clothes table, the outfit is dropped");
    wearer = nullptr;
  }
  if (!wearer) {
    DragDrop::Base_TouchUp(*this);
    return;
  }
  // The previous outfit is fetched and returned to the room before ChangeClothes replaces it. It
  // was hidden when put on, so it is made active again, and it is set to local x 1 with y and z
  // kept before it is sorted.
  if (auto* old = dynamic_cast<ClothesComponent*>(wearer->Clothes()); old && old != this) {
    wearer->CharacterToScene(old);
    DragDrop::RemoveQuote(*old);
    old->character = {};
    old->gameObject()->SetActive(true);
    const engine::Vector3 local = old->transform()->localPosition();
    old->transform()->SetLocalPosition({1, local.y, local.z});
    DragDrop::Sorting(*old);
  }
  wearer->ChangeClothes(this);
  DragDrop::DataMoveToHuman(*this, wearer);
  character = engine::Ref<Character::CharacterComponent>(wearer);
  DragDrop::SetParent(*this, wearer);
  // Back to the lying picture at normal scale before hiding, so the outfit looks right when it is
  // shown again; an outfit whose pictures were never requested has no sprites to set.
  if (auto* r = Renderer(); r && !sprites.empty()) r->SetSprite(sprites[0]);
  SetScale(1);
  gameObject()->SetActive(false);
  services.ShowEffect("换装特效", wearer->transform()->position(), kEffectOrder);
}

}  // namespace Rindle::Component
