/*
 * Builds a separate hammer child for the bell and swings it while a sound plays. Wire places the
 * child at once, but its picture is set only when the component reports that it has loaded. A tap
 * runs one swing, and m_IsDone blocks further taps until the tween's completion handler stops the
 * sound.
 */
#include "Scripts/Other/Alarm.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/tween/DOTween.h"

namespace Rindle::Other {

Alarm::Alarm(Component::BaseComponent* component, bool islong) : m_Cpt(component), m_islong(islong) {}

void Alarm::Wire() {
  Component::BaseComponent* cpt = m_Cpt.get();
  if (!cpt) return;
  engine::GameObject* child = engine::GameObject::Create("child", cpt->transform());
  child->transform()->SetLocalPosition(m_islong ? engine::Vector3{0.416f, 0.028f, 0} : engine::Vector3{0.416f, -0.41f, 0});
  auto* sr = child->AddComponent<engine::SpriteRenderer>();
  sr->SetSortingOrder(-1);
  m_Obj = engine::Ref<engine::GameObject>(child);
  Listen(cpt->loadedCompleted, "Loaded", [this] {
    Component::BaseComponent* c = m_Cpt.get();
    engine::GameObject* hammer = m_Obj.get();
    // The hammer uses the second sprite, so an object with fewer than two leaves the child without
    // a picture.
    if (!c || !hammer || c->sprites.size() < 2) return;
    if (auto* r = hammer->GetComponent<engine::SpriteRenderer>()) r->SetSprite(c->sprites[1]);
  });
  DisposeOnDestroy(cpt);
  Listen(cpt->onTouchUp, "Tap", [this](Manager::VTouchInfo*) { Tap(); });
}

void Alarm::Tap() {
  engine::GameObject* hammer = m_Obj.get();
  if (!m_IsDone || !hammer) return;
  m_IsDone = false;
  std::weak_ptr<Prop> weak = weak_from_this();
  // Twelve yoyo loops of 0.1 s take 1.2 s, and the even count brings the hammer back to its
  // starting angle.
  engine::DOLocalRotate(hammer->transform(), {0, 0, -25}, 0.1f)
      .SetLoops(12, engine::LoopType::Yoyo)
      .SetEase(engine::Ease::Linear)
      .OnComplete([weak, this] {
        // The tween can finish after the prop is gone, so this test comes before any member is
        // touched.
        if (!weak.lock()) return;
        m_IsDone = true;
        Manager::SoundManager::Instance()->Stop(sound);
        sound.reset();
      });
  sound = Manager::SoundManager::Instance()->Play(SoundName);
}

void Alarm::OnDestroy() {
  if (engine::GameObject* hammer = m_Obj.get()) engine::Object::Destroy(hammer);
  m_Obj = nullptr;
  if (Component::BaseComponent* cpt = m_Cpt.get()) Unlisten(cpt->onTouchUp, "Tap");
}

}  // namespace Rindle::Other
