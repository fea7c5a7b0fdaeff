/*
 * Turns a press on a tray into a dragged topping and decides at release whether it lands.
 * MouseDown creates the object and listens for the release, IngredientItem's moveEvent keeps it
 * under the pointer, and Drop either snaps it to a spot or destroys it. Each tray's own count
 * decides when it stops giving, while the static allCount, shared by the trays, decides the win
 * and leads to WinExit. The static fitcount lets just one tray run the scene's entry step.
 */
#include "Scripts/Game/Cooking/Ingredient.h"

#include <cmath>

#include "Scripts/Game/Cooking/IngredientItem.h"
#include "Scripts/Game/MiniGameFrame.h"
#include "Scripts/Manager/EffectManager.h"
#include "Scripts/Manager/FirbaseManager.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Shortcuts.h"

namespace Rindle::Game {

namespace {
const MiniGameDoor& Door() { return MiniGameFrame::DoorOf("Cooking"); }

void ToPointer(engine::Transform* t) {
  engine::Vector2 p = ToolsByTovik::MyTools::TouchPosWithWorld();
  t->SetPosition({p.x, p.y, 0});
}
}  // namespace

void Ingredient::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Field("itemSpr", itemSpr);
  v.Field("poss", poss);
}

void Ingredient::Start() {
  // The first tray to start fits the camera and logs the start event; the others find fitcount at
  // 1 and skip this.
  if (fitcount == 0) {
    MiniGameFrame::FitMainCamera();
    MiniGameFrame::LogEvent(Door().startEvent);
    fitcount = 1;
  }
  m_setUpTimer = MiniGameFrame::AfterStartDelay(MiniGameFrame::IfAlive(this, [this] {
    btn = gameObject()->GetComponent<ToolsByTovik::MyCustomUI::MyButton_Game>();
    if (!btn) {
      engine::Log::Error("Ingredient: tray " + gameObject()->name() + " has no MyButton_Game");
      return;
    }
    engine::Ref<Ingredient> self(this);
    m_pressId = btn->onMouseDown.AddListener([self] {
      if (self) self->MouseDown();
    });
  }));
}

void Ingredient::OnDestroy() {
  m_setUpTimer.Kill();
  // A topping still held when the tray goes would otherwise be left without an owner.
  if (m_item) engine::Object::Destroy(m_item.get());
}

void Ingredient::MouseDown() {
  if (!btn || m_mouseUp != 0) return;  // one topping per drag
  auto* go = engine::GameObject::Create("IngredientItem", transform()->parent());
  auto* renderer = go->AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(itemSpr);
  renderer->SetSortingOrder(ItemOrder);
  auto* item = go->AddComponent<IngredientItem>();
  item->isClick = true;
  engine::Ref<engine::Transform> moved(go->transform());
  item->moveEvent.AddListener(NuboAction<>(item, "ToPointer", [moved] {
    if (moved) ToPointer(moved.get());
  }));
  ToPointer(go->transform());
  m_item = go;
  engine::Ref<Ingredient> self(this);
  m_mouseUp = btn->onMouseUp.AddListener([self] {
    if (self) self->Drop();
  });
}

void Ingredient::Drop() {
  if (btn && m_mouseUp != 0) btn->onMouseUp.RemoveListener(m_mouseUp);
  m_mouseUp = 0;
  engine::GameObject* go = m_item.get();
  // Let go of the topping first: once placed it belongs to the pizza, and OnDestroy must not
  // remove it.
  m_item = nullptr;
  if (!go) return;
  ToPointer(go->transform());
  const engine::Vector3 at = go->transform()->position();
  for (auto& spot : poss) {
    if (!spot) continue;
    const engine::Vector3 p = spot->position();
    const float dx = p.x - at.x, dy = p.y - at.y;
    // Offsets of 0.6 and 0.7 give about 0.92 and snap; 0.8 and 0.8 give about 1.13 and do not.
    if (std::sqrt(dx * dx + dy * dy) >= SnapDistance) continue;
    if (auto* renderer = go->GetComponent<engine::SpriteRenderer>()) renderer->SetSortingOrder(0);
    engine::DOMove(go->transform(), p, 0.3f);
    auto* item = go->GetComponent<IngredientItem>();
    // Stops the pointer following, which would fight the glide to the spot.
    if (item) item->isClick = false;
    ++count;
    ++allCount;
    // With three spots, the third placed topping removes the press listener, so the tray ignores
    // later presses.
    if (count == static_cast<int>(poss.size()) && btn && m_pressId != 0) {
      btn->onMouseDown.RemoveListener(m_pressId);
      m_pressId = 0;
    }
    auto* sounds = Manager::SoundManager::Instance();
    if (allCount == WinAt) {
      sounds->Play("4全部完成");
      auto exit = MiniGameFrame::IfAlive(this, [this] { WinExit(); });
      // If the effect is missing, its stop will never come, so the exit runs at once.
      if (!MiniGameFrame::ShowVictory(exit, 50)) exit();
    } else {
      sounds->Play("2拖拽正确食材");
      if (auto info = Manager::EffectManager::Instance()->ShowEffect("小游戏的小胜利效果", p)) info->SetOrder(50);
    }
    // Removes just the component; the topping's object stays on the pizza.
    if (item) engine::Object::Destroy(item);
    return;
  }
  engine::Object::Destroy(go);
}

void Ingredient::WinExit() {
  const MiniGameDoor& door = Door();
  MiniGameFrame::UnLoadSound(door);
  if (MiniGameFrame::IsMapRun()) MiniGameFrame::NextRoom(door.scene);
  else MiniGameFrame::LeaveTo(door.room);
  // Logged by name because the Cooking row has an empty exit event.
  Manager::FirbaseManager::Instance()->LogEvent("退出餐厅小游戏！");
  ResetCounts();
}

}  // namespace Rindle::Game
