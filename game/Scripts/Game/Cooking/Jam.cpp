/*
 * Drives the sauce bottle through two layers, with index as the progress: 0 and 1 select the layer
 * being spread, 2 means both are done. MouseDown picks the layer and arms isClick, DragMove grows
 * it while the bottle is near the pizza, and a full layer calls ResetPos, which advances index and
 * disarms the drag. ResetPos then either brings the bottle back with its next sprite or opens the
 * topping stage for the trays collected in Start. The bottle also clears the trays' shared counts
 * when it is destroyed.
 */
#include "Scripts/Game/Cooking/Jam.h"

#include <cmath>

#include "Scripts/Game/Cooking/Ingredient.h"
#include "Scripts/Game/MiniGameFrame.h"
#include "Scripts/Manager/EffectManager.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/Shortcuts.h"

namespace Rindle::Game {

namespace {
const MiniGameDoor& Door() { return MiniGameFrame::DoorOf("Cooking"); }

// Gives null for a missing parent or an index out of range, so an incomplete scene reaches the
// error log in Start.
engine::Transform* ChildAt(engine::Transform* t, int i) {
  return t && i >= 0 && i < t->childCount() ? t->GetChild(i) : nullptr;
}
}  // namespace

void Jam::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Field("sprites", sprites);
  v.Field("ZOOMSPEED", ZOOMSPEED);
}

void Jam::Start() {
  drag = gameObject()->GetComponent<ToolsByTovik::MyCustomUI::MyButton_Game>();
  engine::Ref<Jam> self(this);
  if (drag) {
    drag->onMouseDrag.AddListener([self] {
      if (self) self->DragMove();
    });
    drag->onMouseDown.AddListener([self] {
      if (self) self->MouseDown();
    });
    drag->onMouseUp.AddListener([self] {
      if (self) self->MouseUp();
    });
  }
  const engine::Vector3 local = transform()->localPosition();
  startLocalPos = {local.x, local.y};
  sr = gameObject()->GetComponent<engine::SpriteRenderer>();
  if (engine::Transform* parent = transform()->parent()) pizza = parent->Find("pizza");
  if (pizza) {
    poss = pizza->Find("poss");
    jam1 = ChildAt(pizza.get(), 0);
    jam2 = ChildAt(pizza.get(), 1);
  }
  if (engine::Transform* s = ChildAt(transform(), 0)) shadow = s->gameObject();
  if (!pizza || !jam1 || !jam2 || !poss)
    engine::Log::Error("Jam: the scene needs \"pizza\" beside the bottle, with two sauce layers and \"poss\"");
  ingredients.clear();
  for (Ingredient* tray : engine::FindObjectsOfType<Ingredient>()) ingredients.emplace_back(tray);
  MiniGameFrame::FinishLoading();
}

void Jam::OnDestroy() {
  // Whatever road left the scene, the next visit counts from zero.
  Ingredient::ResetCounts();
  // Ends the tweens on the bottle's transform, which would otherwise outlive it.
  engine::DOKill(transform());
  if (sound) Manager::SoundManager::Instance()->Stop(sound);
}

void Jam::MouseDown() {
  engine::DORotate(transform(), PourRotation(), 0.5f);
  if (shadow) shadow->SetActive(false);
  jam = index == 0 ? jam1 : jam2;
  isClick = true;
  sound = Manager::SoundManager::Instance()->Play("1涂抹番茄酱芝士酱");
  if (sound) sound->SetLoop(true);
}

void Jam::DragMove() {
  if (!isClick) return;
  engine::Vector2 p = ToolsByTovik::MyTools::TouchPosWithWorld();
  transform()->SetPosition({p.x, p.y, 0});
  if (!jam || !pizza) return;
  engine::Vector3 here = transform()->position(), centre = pizza->position();
  const float dx = here.x - centre.x, dy = here.y - centre.y;
  if (std::sqrt(dx * dx + dy * dy) >= SpreadReach) return;
  // Growth follows time within reach, not distance moved: at ZOOMSPEED 1 a layer at scale 0.2
  // needs 0.8 s more. The clamp makes the last step land on 1.
  const float s = std::clamp(jam->localScale().x + engine::Time::deltaTime() * ZOOMSPEED, 0.0f, 1.0f);
  jam->SetLocalScale({s, s, s});
  if (s >= 1.0f) ResetPos();
}

void Jam::MouseUp() {
  if (sound) Manager::SoundManager::Instance()->Stop(sound);
}

void Jam::ResetPos() {
  const engine::Vector3 home{startLocalPos.x, startLocalPos.y, 0};
  engine::Ref<Jam> self(this);
  engine::Sequence seq = engine::DOTween::Sequence();
  // Ties the sequence to the transform and to the bottle's life, so DOKill in OnDestroy reaches
  // it.
  seq.SetTarget(transform(), [self] { return static_cast<bool>(self); });
  seq.Append(engine::DOLocalMove(transform(), home, 0.5f));
  seq.AppendCallback([self] {
    if (self && self->shadow) self->shadow->SetActive(true);
  });
  seq.Append(engine::DOLocalMoveX(transform(), AwayX, 0.6f));
  // Turns upright alongside the sequence, during the 0.5 s move home, rather than as a step of it.
  engine::DOLocalRotate(transform(), {0, 0, 0}, 0.5f);
  ++index;
  Manager::SoundManager::Instance()->Play("3完成后冒星星");
  if (index == 2) {
    if (poss) poss->gameObject()->SetActive(true);
    for (auto& tray : ingredients) {
      if (!tray) continue;
      engine::Transform* t = tray->transform();
      const float x = t->localPosition().x;
      // A tray at x 15 goes to 5 and one at -15 to -5; x 0 counts as left and goes to 10.
      engine::DOLocalMoveX(t, x > 0 ? x - TrayShift : x + TrayShift, 0.3f);
    }
  } else {
    // The sprite changes after the slide to AwayX, then the bottle returns: 0.5 + 0.6 + 0.6 s in
    // all. A list too short for next keeps the old look.
    const int next = index;
    seq.AppendCallback([self, next] {
      if (self && self->sr && next >= 0 && next < static_cast<int>(self->sprites.size()))
        self->sr->SetSprite(self->sprites[static_cast<std::size_t>(next)]);
    });
    seq.Append(engine::DOLocalMove(transform(), home, 0.6f));
  }
  if (auto info = Manager::EffectManager::Instance()->ShowEffect("小游戏的小胜利效果", {0, 0, 0})) info->SetOrder(50);
  // The finger may still be down; this makes DragMove ignore the rest of the drag, so a layer
  // finishes once.
  isClick = false;
}

void Jam::BackScene() {
  const MiniGameDoor& door = Door();
  MiniGameFrame::ShowInterstitial([door] {
    // The counts are cleared inside the continuation, together with the leaving. No exit event is
    // sent here.
    MiniGameFrame::UnLoadSound(door);
    MiniGameFrame::LeaveTo(MiniGameFrame::WayOut(door));
    Ingredient::ResetCounts();
  });
}

}  // namespace Rindle::Game
