/*
 * Polls the mouse once per frame and passes on each button's state as events; Instance supplies a
 * shared object on demand.
 */
#include "Scripts/TestingScripts/Example.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

Example* Example::Instance() {
  if (!_instance) {
    // The search comes before the creation, so an Example already in the scene is not doubled.
    Example* found = engine::FindObjectOfType<Example>();
    if (!found) found = engine::GameObject::Create("Example")->AddComponent<Example>();
    _instance = found;
  }
  return _instance.get();
}

void Example::Update() {
  for (int button = 0; button < 3; ++button) {
    const engine::Vector3 position = engine::Input::mousePosition();
    if (engine::Input::GetMouseButtonDown(button)) onMouseDown.Invoke({button, position, MouseState::Down});
    if (engine::Input::GetMouseButtonUp(button)) onMouseUp.Invoke({button, position, MouseState::Up});
    if (engine::Input::GetMouseButton(button)) onMouseMove.Invoke({button, position, MouseState::Move});
  }
}
