/*
 * Steps through a list of sprites at a fixed frame time and shows each on the object's
 * SpriteRenderer, once through for each Replay.
 */
#include "engine/animation/SpriteSheetAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"

namespace engine {

void SpriteSheetAnimation::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Field("frames", frames);
  v.Field("frameTime", frameTime);
  v.Field("hideWhenDone", hideWhenDone);
  v.Field("playOnAwake", playOnAwake);
}

void SpriteSheetAnimation::Start() {
  if (playOnAwake) Replay();
}

void SpriteSheetAnimation::Replay() {
  m_playing = !frames.empty();
  m_frame = 0;
  m_elapsed = 0;
  if (m_playing) Show(0);
}

void SpriteSheetAnimation::Stop() {
  m_playing = false;
  if (hideWhenDone) Show(-1);
}

void SpriteSheetAnimation::Update() {
  if (!m_playing) return;
  m_elapsed += Time::deltaTime();
  const float step = frameTime > 0 ? frameTime : 0.05f;
  // A long step moves several frames: 0.25 s at 0.1 s a frame advances two and keeps 0.05 s.
  // Without hideWhenDone the last frame stays visible.
  while (m_playing && m_elapsed >= step) {
    m_elapsed -= step;
    if (++m_frame >= static_cast<int>(frames.size())) {
      m_playing = false;
      if (hideWhenDone) Show(-1);
      return;
    }
    Show(m_frame);
  }
}

void SpriteSheetAnimation::Show(int index) {
  auto* r = gameObject()->GetComponent<SpriteRenderer>();
  if (!r) return;
  // An index outside the list, such as the -1 used for hiding, clears the sprite.
  r->SetSprite(index >= 0 && index < static_cast<int>(frames.size()) ? frames[static_cast<size_t>(index)] : nullptr);
}

}  // namespace engine
