/*
 * Looks up the key's button and renderer once, for the controller's use.
 */
#include "Scripts/Game/Piano/PianoKey.h"

#include "engine/core/GameObject.h"

void PianoKey::Awake() {
  m_btn = gameObject()->GetComponent<ToolsByTovik::MyCustomUI::MyButton_Game>();
  m_sr = gameObject()->GetComponent<engine::SpriteRenderer>();
}
