/*
 * Polls the mouse once a frame and turns it into four events by comparing what a ray from the
 * camera hits with this object. Start makes sure there is a box collider for the ray to find.
 * `m_pressed` remembers between frames that the press began here, and drag, release and click
 * depend on it.
 */
#include "Scripts/Tools/UI/MyButton_Game.h"

#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace ToolsByTovik::MyCustomUI {

bool MyButton_Game::ClickUI() const { return MyTools::IsPointerOverGameObject(); }

void MyButton_Game::Start() {
  engine::BoxCollider* b = gameObject()->GetComponent<engine::BoxCollider>();
  if (b == nullptr) b = gameObject()->AddComponent<engine::BoxCollider>();
  m_box = b;
}

bool MyButton_Game::PointerOnMe(engine::Vector3 screenPoint) const {
  engine::Camera* cam = engine::Camera::main();
  if (cam == nullptr) return false;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(cam->ScreenPointToRay(screenPoint), hit)) return false;
  return hit.collider != nullptr && hit.collider->gameObject() == gameObject();
}

void MyButton_Game::Update() {
  engine::Vector3 mouse = engine::Input::mousePosition();
  // The events may destroy this behaviour; keep a handle to notice it.
  engine::Ref<MyButton_Game> self(this);
  if (engine::Input::GetMouseButtonDown(0)) {
    if (PointerOnMe(mouse)) {
      m_pressed = true;
      if (!ClickUI()) onMouseDown.Invoke();
    }
  } else if (m_pressed && engine::Input::GetMouseButton(0)) {
    if (!ClickUI()) onMouseDrag.Invoke();
  }
  if (!self) return;
  if (m_pressed && engine::Input::GetMouseButtonUp(0)) {
    m_pressed = false;
    if (!ClickUI()) onMouseUp.Invoke();
    // A release after dragging off the object raises onMouseUp but no click; `self` is tested
    // again because the release event may destroy the button.
    if (self && PointerOnMe(mouse) && !ClickUI()) onClick.Invoke();
  }
}

}  // namespace ToolsByTovik::MyCustomUI
