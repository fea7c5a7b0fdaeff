#pragma once
// One lamp of the lights-out grid (the game's own lamp cell, not an engine light): its sprite
// shows lit or unlit, and its first two children, its glow, are shown exactly while it is lit.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Rindle::Game {

class Light : public engine::Behaviour {
 public:
  engine::Ref<engine::SpriteRenderer> sr;

  bool IsActive() const { return m_active; }
  // Switches the lamp and shows `sprite`.
  void SetLight(std::shared_ptr<engine::Sprite> sprite);
  // Puts the lamp out and shows `sprite`.
  void Init(std::shared_ptr<engine::Sprite> sprite);

 protected:
  void Awake() override;

 private:
  void Show(std::shared_ptr<engine::Sprite> sprite);
  bool m_active = false;
};

}  // namespace Rindle::Game
