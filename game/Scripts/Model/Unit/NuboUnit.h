#pragma once
// The per-room object that ties a room model to the shown room scene: cameras, canvas and
// character drawer, light overlay, ground, horizontal limits and background music. One unit per
// room lives for the whole run; it is created from the room's name ("Rindle.Unit." + room).
// Between Init (room entered) and OnDisable (room left) its scene references point into the
// shown scene; afterwards only Left, Right, needSave and the room classes' lists keep meaning.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Core/BaseScript.h"
#include "Scripts/Core/INuboObject.h"
#include "Scripts/Core/NuboEvent.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace Rindle::Model {
class SceneModel;
}
namespace Rindle::Component {
class BaseComponent;
}

namespace Rindle::View {
class MovingCam;
}

namespace Rindle::Unit {

class NuboUnit : public BaseScript, public INuboObject, public std::enable_shared_from_this<NuboUnit> {
 public:
  explicit NuboUnit(Model::SceneModel* model);
  ~NuboUnit() override;

  void OnDestroy() override {}
  // The unit itself.
  std::shared_ptr<INuboObject> Clone() const override;
  virtual void Init();
  virtual void PlayBGM() {}
  virtual void OnDisable();

  Model::SceneModel* model() const { return m_model; }
  const std::string& RoomName() const;

  bool needSave = false;
  NuboEvent<float> camMoveCallBack;

  engine::Camera* UICamera() const;
  engine::Camera* MainCamera() const;
  View::MovingCam* MovingCam() const;
  engine::Canvas* Canvas() const;
  // The drawer's object "Canvas/CharacterRoot" (the drawer behaviour rides on it).
  engine::GameObject* CharacterRoot() const;
  engine::Transform* CharacterRootTransform() const;
  engine::SpriteRenderer* LightSr() const;
  // UICamera, else MainCamera, else the engine's main camera.
  engine::Camera* ReferenceCamera() const;

  engine::Ref<Component::BaseComponent> Ground;
  engine::Vector3 Left() const { return m_Left; }
  engine::Vector3 Right() const { return m_Right; }
  bool isInitialization = false;

  static NuboUnit* CurUnit();
  static NuboUnit* FindUnit(const std::string& name);
  template <class T> static T* FindUnit() { return dynamic_cast<T*>(FindUnit(T::ClassName)); }

  // Creation by full class name with the model as the one argument; null for unknown names.
  using Factory = std::function<std::shared_ptr<NuboUnit>(Model::SceneModel*)>;
  static void RegisterClass(const std::string& fullName, Factory factory);
  static std::shared_ptr<NuboUnit> CreateByName(const std::string& fullName, Model::SceneModel* model);

 protected:
  NuboAction<> PlayBGMAction();

 private:
  Model::SceneModel* m_model = nullptr;
  engine::Ref<engine::Camera> m_UICamera;
  engine::Ref<engine::Camera> m_MainCamera;
  engine::Ref<engine::Canvas> m_Canvas;
  engine::Ref<engine::GameObject> m_CharacterRoot;
  engine::Ref<engine::SpriteRenderer> m_LightSr;
  engine::Vector3 m_Left{0, 0, 0};
  engine::Vector3 m_Right{0, 0, 0};
};

}  // namespace Rindle::Unit
