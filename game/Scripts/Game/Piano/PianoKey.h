#pragma once
// One key of the piano: a world button over its collider and the sprite that shows it pressed or
// released. The controller numbers the keys in child order and listens to their clicks (a click
// is a release over the key the press began on).
#include "Scripts/Tools/UI/MyButton_Game.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

class PianoKey : public engine::Behaviour {
 public:
  int id = 0;

  ToolsByTovik::MyCustomUI::MyButton_Game* Ket_btn() const { return m_btn.get(); }
  engine::SpriteRenderer* Sr() const { return m_sr.get(); }

 protected:
  void Awake() override;

 private:
  engine::Ref<ToolsByTovik::MyCustomUI::MyButton_Game> m_btn;
  engine::Ref<engine::SpriteRenderer> m_sr;
};
