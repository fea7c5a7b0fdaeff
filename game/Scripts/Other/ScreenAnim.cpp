/*
 * Shows either a two-picture blink run by a coroutine or one still picture. Each touch advances
 * `index`, and SetSprite decides between the two, stopping the coroutine before a still is shown.
 * The stored step is read in Wire but applied only after loading, when the sprite count is known.
 */
#include "Scripts/Other/ScreenAnim.h"

#include <algorithm>

#include "Scripts/Tools/IEnumeratorCenter.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Rindle::Other {

ScreenAnim::ScreenAnim(Component::BaseComponent* cpt) : target(cpt) {}

void ScreenAnim::Wire() {
  Component::BaseComponent* cpt = target.get();
  if (!cpt) return;
  // The step is stored under "index"; it is checked against the pictures once they are there.
  index = std::max(0, Value<int>(cpt->jObject, "index"));
  Listen(cpt->onTouchDown, "TouchUp", [this](Manager::VTouchInfo*) { TouchUp(); });
  DisposeOnDestroy(cpt);
  Listen(cpt->loadedCompleted, "LoadedCompleted", [this] { LoadedCompleted(); });
}

void ScreenAnim::LoadedCompleted() {
  Component::BaseComponent* cpt = target.get();
  if (!cpt) return;
  const int count = static_cast<int>(cpt->sprites.size());
  if (count == 0) return;
  // A step past the end falls back to the last picture: with 5 sprites, a stored 9 becomes 4.
  if (index >= count) index = count - 1;
  SetSprite();
  if (count > 2 && cpt->sprites[2])
    if (auto* box = cpt->boxCollider.get()) {
      engine::Bounds b = cpt->sprites[2]->bounds();
      box->SetSize(b.size());
    }
}

void ScreenAnim::Show(int sprite) {
  Component::BaseComponent* cpt = target.get();
  if (!cpt || sprite < 0 || sprite >= static_cast<int>(cpt->sprites.size())) return;
  if (auto* r = cpt->Renderer()) r->SetSprite(cpt->sprites[static_cast<size_t>(sprite)]);
}

void ScreenAnim::Stop() {
  isPlaying = false;
  ToolsByTovik::IEnumeratorCenter::StopCoroutineTask(iePlay);
  iePlay = engine::Coroutine();
}

// Step 0 starts the blink and moves `index` on to 1, so the next touch goes to sprite 2. With 4
// sprites, touches from the blink give 2, 3, then the blink again.
void ScreenAnim::SetSprite() {
  if (index != 0) {
    Stop();
    Show(index);
  } else {
    Play();
    index = 1;
  }
}

void ScreenAnim::Play() {
  Stop();
  // Set after Stop, which clears it, and before the coroutine starts, whose loop would otherwise
  // end at its first check.
  isPlaying = true;
  iePlay = ToolsByTovik::IEnumeratorCenter::StartCoroutineTask(IEPlay());
}

engine::Coroutine ScreenAnim::IEPlay() {
  std::weak_ptr<Prop> weak = weak_from_this();
  auto alive = [weak, this] {
    auto self = weak.lock();
    return self && isPlaying && !disposedValue;
  };
  while (alive()) {
    Show(0);
    co_await engine::WaitForSeconds{engine::Random::Range(0.2f, 0.35f)};
    if (!alive()) co_return;
    Show(1);
    co_await engine::WaitForSeconds{engine::Random::Range(0.1f, 0.2f)};
    if (!alive()) co_return;
    Show(0);
    co_await engine::WaitForSeconds{engine::Random::Range(1.0f, 1.5f)};
  }
}

void ScreenAnim::TouchUp() {
  Component::BaseComponent* cpt = target.get();
  if (!cpt) return;
  const int count = static_cast<int>(cpt->sprites.size());
  if (count == 0) return;
  index = (index + 1) % count;
  SetSprite();
  // Stored after SetSprite because that call may change `index` from 0 to 1.
  cpt->jObject["index"] = index;
}

void ScreenAnim::OnDestroy() { Stop(); }

}  // namespace Rindle::Other
