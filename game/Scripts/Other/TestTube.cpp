/*
 * Turns carrying a tube into a pour: Moved asks the beaker whether the place counts, swaps the
 * picture for the armature and plays it once, and the COMPLETE event then reports the colour.
 * isDone allows one pour until Released clears it.
 */
#include "Scripts/Other/TestTube.h"

#include "Scripts/Other/Beaker.h"
#include "engine/animation/ArmatureComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace Rindle::Other {

TestTube::TestTube(Component::BaseComponent* cpt, std::string c) : target(cpt), color(std::move(c)) {}

void TestTube::Wire() {
  Component::BaseComponent* cpt = target.get();
  if (!cpt) return;
  DisposeOnDestroy(cpt);
  Listen(cpt->onTouchMove, "Move", [this](Manager::VTouchInfo*) { Moved(); });
  uac = engine::Ref<engine::ArmatureComponent>(cpt->gameObject()->GetComponentInChildren<engine::ArmatureComponent>());
  // Hidden until a pour; from then on ShowTube keeps just one of picture and armature visible.
  if (auto* a = uac.get()) a->gameObject()->SetActive(false);
  Listen(cpt->onTouchUp, "Up", [this](Manager::VTouchInfo*) { Released(); });
  if (auto* a = uac.get()) {
    std::weak_ptr<Prop> weak = weak_from_this();
    a->AddDBEventListener(engine::EventObject::COMPLETE, [weak, this](const std::string&, const engine::EventObject&) {
      // The event may come after the tube is gone, so the weak reference is tested before any
      // member is read. canPlay lets a started pour report only once.
      if (!weak.lock() || !canPlay) return;
      canPlay = false;
      if (Beaker* beaker = Beaker::instance) beaker->ShowEffect(color);
    });
  }
}

void TestTube::ShowTube(bool tube) {
  Component::BaseComponent* cpt = target.get();
  if (!cpt) return;
  if (auto* a = uac.get()) a->gameObject()->SetActive(!tube);
  if (auto* r = cpt->Renderer()) r->SetEnabled(tube);
}

void TestTube::Moved() {
  Component::BaseComponent* cpt = target.get();
  Beaker* beaker = Beaker::instance;
  if (isDone || !cpt || !beaker) return;
  engine::Vector3 p = cpt->Positon();
  // On false nothing has changed, so the next move simply asks again.
  if (!beaker->ShowEffect(engine::Vector2{p.x, p.y}, color)) return;
  ShowTube(false);
  if (auto* a = uac.get()) a->animation().Play("hd", 1);
  isDone = true;
  canPlay = true;
}

void TestTube::Released() {
  isDone = false;
  ShowTube(true);
}

}  // namespace Rindle::Other
