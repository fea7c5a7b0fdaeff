#pragma once
// A button for objects in the game world (not on the interface canvas), driven by the mouse
// (or the first finger) over the object's box collider: press, drag and release notices, and a
// click when the release happens over the object that was pressed. Every notice is raised only
// when the pointer is not over the user interface at that moment (ClickUI), which is also the
// case when the scene has no event system.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UnityEvent.h"

namespace ToolsByTovik::MyCustomUI {

class MyButton_Game : public engine::Behaviour {
 public:
  engine::UnityEvent<> onClick;
  engine::UnityEvent<> onMouseDown;
  engine::UnityEvent<> onMouseDrag;
  engine::UnityEvent<> onMouseUp;

  engine::BoxCollider* box() const { return m_box.get(); }
  // True when the pointer is over an interface element.
  bool ClickUI() const;

 protected:
  void Start() override;
  void Update() override;

 private:
  // The nearest collider under the screen point (main camera) belongs to this object.
  bool PointerOnMe(engine::Vector3 screenPoint) const;

  engine::Ref<engine::BoxCollider> m_box;
  bool m_pressed = false;
};

}  // namespace ToolsByTovik::MyCustomUI
