/*
 * Keeps a cup's drink in step between its fields, its record and the renderer of its drink layer.
 * PourFull and DrinkFinish change the fields and the renderer together, while SaveData and GetData
 * carry the fields to and from the record. A restored drink arrives in two steps: GetData asks for
 * the picture and stores it in fill, and Fill shows it when the hide-view notice comes. On
 * release, TouchUp offers a full cup to nearby eaters before the ordinary put-down.
 */
#include "Scripts/Component/CupComponent.h"

#include <algorithm>
#include <cmath>

#include "Scripts/Component/Character/IEat.h"
#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Core/BaseEvent.h"
#include "Scripts/Core/Const/EventConst.h"
#include "Scripts/Core/GlobalEventSystem.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Model/RoomServices.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "Scripts/Tools/Expand/OtherExpand.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Rindle::Component {

using Model::RecordJson::ReadBool;
using Model::RecordJson::ReadFloat;
using Model::RecordJson::ReadInt;
using Model::RecordJson::ReadString;
using ToolsByTovik::MyTools;

const char* CupTypeName(CupType type) {
  switch (type) {
    case CupType::Glass: return "Glass";
    case CupType::CoffeeCup: return "CoffeeCup";
    case CupType::OfficeCup: return "OfficeCup";
    case CupType::ConicalFlask: return "ConicalFlask";
    case CupType::Flask: return "Flask";
    case CupType::CoffeeCup2: return "CoffeeCup2";
    case CupType::Glass2: return "Glass2";
  }
  return "Glass";
}

namespace {
std::string ColorText(engine::Color c) {
  return "RGBA(" + NuboConsole::ToText(c.r) + ", " + NuboConsole::ToText(c.g) + ", " + NuboConsole::ToText(c.b) + ", " +
         NuboConsole::ToText(c.a) + ")";
}
std::string SpriteText(const std::shared_ptr<engine::Sprite>& s) { return s ? s->name() : "null"; }
}  // namespace

std::string CupComponent::default_abpath() const { return std::string("Atlas/Common/") + CupTypeName(cupType); }

// ---- set-up and events ------------------------------------------------------------------------

void CupComponent::Init() {
  // A cup without a "drink" child leaves drinkSr empty, which is why its users test it before
  // drawing; filling and emptying still update the fields.
  if (engine::Transform* drink = transform()->Find("drink"))
    drinkSr = engine::Ref<engine::SpriteRenderer>(drink->gameObject()->GetComponent<engine::SpriteRenderer>());
  BaseComponent::Init();
  DragDrop::Install();
  AddEvent();
}

// AddEvent and RemoveEvent both build their action here, so the one passed for removal has the
// same owner and name as the one that was added.
NuboAction<> CupComponent::FillAction() { return NuboAction<>(this, "CupComponent.Fill", [this] { Fill(); }); }

void CupComponent::AddEvent() { Seam::RoomServices::Get().AddHideViewListener(FillAction()); }

void CupComponent::RemoveEvent() {
  DragDrop::RemoveEvent(*this);
  Seam::RoomServices::Get().RemoveHideViewListener(FillAction());
}

void CupComponent::OnDestroy() {
  RemoveEvent();
  BaseComponent::OnDestroy();
}

// ---- record -----------------------------------------------------------------------------------

void CupComponent::SaveData() {
  BaseComponent::SaveData();
  jObject["isFull"] = isFull;
  jObject["drink_abPath"] = drink_abPath;
  jObject["cupType"] = static_cast<int32_t>(cupType);
  jObject["wr"] = Model::RecordJson::Float(waterColor.r);
  jObject["wg"] = Model::RecordJson::Float(waterColor.g);
  jObject["wb"] = Model::RecordJson::Float(waterColor.b);
  jObject["wa"] = Model::RecordJson::Float(waterColor.a);
}

void CupComponent::GetData() {
  BaseComponent::GetData();
  isFull = ReadBool(jObject, "isFull");
  drink_abPath = ReadString(jObject, "drink_abPath");
  const int32_t type = ReadInt(jObject, "cupType");
  const int32_t last = static_cast<int32_t>(CupType::Glass2);
  if (type < 0 || type > last) {
    // The number is logged before it is clamped, so a bad record can be traced: 9 becomes 6
    // (Glass2) and -1 becomes 0 (Glass).
    NuboConsole::LogError(data->instanceId + ": cupType " + std::to_string(type) + " out of range, clamped");
  }
  cupType = static_cast<CupType>(std::clamp(type, 0, last));
  // An old record without "wa" is opaque.
  waterColor = {ReadFloat(jObject, "wr"), ReadFloat(jObject, "wg"), ReadFloat(jObject, "wb"),
                jObject.contains("wa") ? ReadFloat(jObject, "wa", 1.0f) : 1.0f};
  // The request may be answered after the cup has gone, so the callback holds a Ref and tests it.
  // It stores the picture without drawing it; Fill does the drawing.
  if (engine::Application::isPlaying() && !MyTools::IsNull(drink_abPath)) {
    engine::Ref<CupComponent> self(this);
    Seam::RoomServices::Get().LoadSprite(drink_abPath + ".png", [self](std::shared_ptr<engine::Sprite> sprite) {
      CupComponent* me = self.get();
      if (!me) return;
      NuboConsole::Log(std::string("1111") + "drinkSr" + SpriteText(sprite));
      me->fill = std::move(sprite);
    });
  }
}

void CupComponent::Reset() {
  BaseComponent::Reset();
  if (!data) data = std::make_shared<Model::BaseData>();
  data->componetType = Model::ComponentType::Cup;
}

// ---- pictures ---------------------------------------------------------------------------------

void CupComponent::LoadAssets() {
  if (loadedState == Loaded::Completed) return;
  loadedState = Loaded::Loading;
  if (!LoadAbNames() && data->spritesAbPath) SetLoadAbNames(data->spritesAbPath);
  engine::Ref<CupComponent> self(this);
  auto& queue = Seam::RoomServices::Get();
  // The plain drink picture is requested before the list of names is examined, so a cup with no
  // pictures of its own still gets one for colour drinks.
  queue.LoadSprite(default_abpath() + ".png", [self](std::shared_ptr<engine::Sprite> sprite) {
    if (CupComponent* me = self.get()) me->defaultSpr = std::move(sprite);
  });
  auto names = LoadAbNames();
  if (!names || names->empty()) {
    loadedCompleted.Invoke();
    loadedState = Loaded::Completed;
    return;
  }
  sprites.clear();
  const size_t total = names->size();
  for (const std::string& name : *names) {
    queue.LoadSprite(name + ".png", [self, total](std::shared_ptr<engine::Sprite> sprite) {
      CupComponent* me = self.get();
      if (!me) return;
      me->sprites.push_back(std::move(sprite));
      // Each callback adds one picture, and the one that brings the count to total finishes the
      // load. With two names, the first callback returns here and the second draws sprites[0],
      // marks the load completed and tells the listeners.
      if (me->sprites.size() != total) return;
      if (auto* r = me->Renderer()) OtherExpand::SetSprite(r, me->sprites[0], [me] { me->FitBox(); });
      me->loadedState = Loaded::Completed;
      if (engine::Application::isPlaying()) me->FindSortingPoint();
      me->loadedCompleted.Invoke();
    });
  }
}

void CupComponent::Fill() {
  engine::SpriteRenderer* sr = drinkSr.get();
  if (!sr) return;
  sr->SetSprite(fill);
  // The path tells the two kinds of drink apart. For a Glass, "Atlas/Common/Glass" means the plain
  // picture, which takes waterColor; another path is a drink picture and leaves the renderer's
  // colour alone.
  if (drink_abPath == default_abpath()) sr->SetColor(waterColor);
  // Comes last so that an empty cup ends with no picture, even when fill still holds the previous
  // drink.
  if (!isFull) sr->SetSprite(nullptr);
}

// ---- filling and emptying ---------------------------------------------------------------------

void CupComponent::PourFull(std::shared_ptr<engine::Sprite> sprite, const std::string& path, engine::Color color) {
  NuboConsole::Log(SpriteText(sprite) + path + ColorText(color));
  if (isFull) return;
  engine::SpriteRenderer* sr = drinkSr.get();
  // A colour drink needs both the picture and the path to be missing. A path with a null picture
  // takes the other branch, where the path is recorded and the layer shows nothing.
  if (!sprite && MyTools::IsNull(path)) {
    if (sr) sr->SetColor(color);
    waterColor = color;
    isFull = true;
    drink_abPath = default_abpath();
    if (sr) sr->SetSprite(defaultSpr);
    // What a restore shows once the room has loaded.
    fill = defaultSpr;
    return;
  }
  if (sr) {
    // White removes the tint that an earlier colour drink may have left on the renderer.
    sr->SetColor(engine::Color::white());
    sr->SetSprite(sprite);
  }
  // The move empties the local pointer, so the renderer has to be given the picture before this.
  fill = std::move(sprite);
  drink_abPath = path;
  isFull = true;
  waterColor = engine::Color::white();
}

void CupComponent::DrinkFinish() {
  if (engine::SpriteRenderer* sr = drinkSr.get()) sr->SetSprite(nullptr);
  // Neither fill nor waterColor is cleared; the false flag is what stops a later Fill from showing
  // the old drink.
  isFull = false;
  drink_abPath.clear();
}

// ---- touch ------------------------------------------------------------------------------------

void CupComponent::TouchMove() {
  DragDrop::Base_TouchMove(*this);
  Core::GlobalEventSystem::Invoke(Core::BaseEvent(Event::EventConst::CATCH_WATER, static_cast<BaseComponent*>(this)));
}

void CupComponent::TouchUp() {
  // Read before Base_TouchUp, whose put-down can hand the cup to a container or start pulling it
  // back into view.
  const engine::Vector3 pos = transform()->position();
  for (BaseComponent* eater : ObjectServices::Get().Biotices()) {
    auto* e = eater ? eater->gameObject()->GetComponent<IEat>() : nullptr;
    // The flag is tested for each eater, so a cup emptied during the loop is not offered again.
    if (!e || !isFull) continue;
    const engine::Vector3 mouth = e->GetMouth();
    // A cup 0.3 across and 0.4 down from a mouth is 0.5 away and is offered; at 0.4 and 0.5 the
    // distance is about 0.64 and it is not. An eater whose Drink returns false leaves the cup for
    // the next one, and the first that returns true ends the search.
    if (std::hypot(pos.x - mouth.x, pos.y - mouth.y) < DRINK_OFFER_DISTANCE && e->Drink(this)) break;
  }
  DragDrop::Base_TouchUp(*this);
}

}  // namespace Rindle::Component
