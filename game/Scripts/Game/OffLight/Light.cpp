/*
 * Keeps a lamp's lit flag, sprite and glow in step: Init and SetLight change the flag first, then
 * Show applies it.
 */
#include "Scripts/Game/OffLight/Light.h"

#include "engine/core/GameObject.h"

namespace Rindle::Game {

void Light::Awake() { sr = gameObject()->GetComponent<engine::SpriteRenderer>(); }

void Light::Show(std::shared_ptr<engine::Sprite> sprite) {
  // A lamp without a sprite renderer still switches its glow.
  if (sr) sr->SetSprite(std::move(sprite));
  for (int i = 0; i < 2 && i < transform()->childCount(); ++i) transform()->GetChild(i)->gameObject()->SetActive(m_active);
}

void Light::SetLight(std::shared_ptr<engine::Sprite> sprite) {
  m_active = !m_active;
  Show(std::move(sprite));
}

void Light::Init(std::shared_ptr<engine::Sprite> sprite) {
  m_active = false;
  Show(std::move(sprite));
}

}  // namespace Rindle::Game
