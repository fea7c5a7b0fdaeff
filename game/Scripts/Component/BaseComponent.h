#pragma once
// Base of every object a child can touch in a room. The object owns its record (`data`) and the
// record's JSON mirror (`jObject`); while the object is in its room the room model's tables
// point at the same record and behaviour, keyed by the record's instanceId.
//
// Life of a room object: the room model instantiates the template (Awake runs), hands the
// object its JSON object, calls GetData, places it, and on the object's first frame Init runs
// and starts the sprite loads; `loadedCompleted` is raised exactly once per load, when the last
// sprite has answered (or at once when there is nothing to load). SaveData writes the record
// and the live placement back into `jObject`.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/Component/Loaded.h"
#include "Scripts/Core/INuboSave.h"
#include "Scripts/Core/NuboEvent.h"
#include "Scripts/Core/NuboWorldBehaviour.h"
#include "Scripts/Manager/ClickWeight.h"
#include "Scripts/Manager/TouchEvent.h"
#include "Scripts/Model/BaseData.h"
#include "Scripts/Tools/Timer/Timer.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class BoxCollider;
class SortingGroup;
class Sprite;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace Rindle::Model {
class SceneModel;
}

namespace Rindle::Component {

// Pick and depth ordering of an object.
class ISorter {
 public:
  virtual ~ISorter() = default;
  virtual void Sorting() = 0;
  virtual void Sorting_InspecTor() = 0;
  virtual std::vector<Manager::ClickWeight> QueryOrder() = 0;
};

class BaseComponent : public NuboWorldBehaviour, public ISorter, public INuboSave {
 public:
  using JObject = Model::JObject;

  BaseComponent();
  ~BaseComponent() override;

  // Copy of the record's name, set by Init. Hides engine::Object::name(); the scene object's
  // name is reached through gameObject()->name().
  std::string name;
  std::shared_ptr<Model::BaseData> data;
  JObject jObject = JObject::object();
  engine::Ref<BaseComponent> _parent;
  engine::Ref<BaseComponent> _container;
  std::vector<engine::Ref<BaseComponent>> children;
  std::vector<engine::Ref<BaseComponent>> lastContainers;
  std::optional<std::vector<std::string>> m_LoadAbNames;
  float moveSpeed = 0.5f;
  bool Immediately = true;
  float REBORNTIMER = 3.0f;
  engine::Ref<engine::Transform> sortPointTf;
  engine::Ref<engine::Transform> placePointTf;
  std::optional<engine::Vector3> _placePoint;
  std::optional<float> hight;
  std::optional<float> width;
  float moveEuler = 0;
  bool uponGround = false;
  engine::Ref<engine::BoxCollider> boxCollider;
  engine::Ref<engine::SpriteRenderer> _renderer;
  engine::Ref<engine::SortingGroup> sortingGroup;
  int32_t _order = 0;
  int32_t lastOrder = 0;
  engine::Vector3 movePoint{0, 0, 0};
  Loaded loadedState = Loaded::None;
  engine::Tween _scaleTween, _rotateTween, _moveTween;
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  NuboEvent<> loadedCompleted;
  // The object's own touch events, raised after its pick-up, each follow step and its drop
  // (DragDrop); the only touch events of an object, which props and the drawer listen to.
  Manager::TouchEvent onTouchDown, onTouchMove, onTouchUp;
  // Raised once, when the scene object goes away (or when its record leaves for its home
  // room); its listeners are removed right after.
  NuboEvent<> onDestory;
  ToolsByTovik::Timer::Timer destroyTimer;
  bool hasQuote = false;
  bool _isVisible = true;
  bool firstTouch = false;

  // ---- properties ----
  int32_t SortingOrder();
  void SetSortingOrder(int32_t value);
  BaseComponent* container() const { return _container.get(); }
  // Stores the container and its instanceId in the record ("null" for none).
  void SetContainer(BaseComponent* value);
  // None once the stored parent has been destroyed.
  BaseComponent* parent() const { return _parent.get(); }
  void SetParentComponent(BaseComponent* value);
  engine::Vector3 LocalPosition() const;
  void SetLocalPosition(engine::Vector3 value);
  engine::Vector3 Positon() const;
  float Scale();
  void SetScale(float value);
  Model::SceneModel* CurScene() const;
  engine::SpriteRenderer* Renderer();
  engine::SortingGroup* _SortingGroup();
  const engine::Tween& ScaleTween() const { return _scaleTween; }
  const engine::Tween& RotateTween() const { return _rotateTween; }
  const engine::Tween& MoveTween() const { return _moveTween; }
  void SetScaleTween(engine::Tween t);
  void SetRotateTween(engine::Tween t);
  void SetMoveTween(engine::Tween t);

  // ---- operations ----
  void Init() override;
  void Dispose(bool disposing) override;
  virtual void Reset();
  virtual void FindSortingPoint();
  virtual void LoadAssets();
  virtual void UnLoadAssets();
  void Sorting() override;
  void Sorting_InspecTor() override;
  // The pick chain: this object's click weight, then that of each ancestor along the `parent`
  // links that carries a sorting group, outward.
  std::vector<Manager::ClickWeight> QueryOrder() override;
  virtual void QueryOrder(std::vector<Manager::ClickWeight>& list);
  // This object's element of a pick chain.
  Manager::ClickWeight OwnClickWeight();
  // Subscribes the object to the touch checks (from Init on) and unsubscribes it, removing the
  // listeners of its own touch events and of loadedCompleted. Kinds that subscribe elsewhere
  // undo it in their RemoveEvent.
  virtual void AddEvent();
  virtual void RemoveEvent();
  // Subscribed to the touch checks.
  bool ListensToTouchChecks() const { return m_listening; }
  void SaveData() override;
  void GetData() override;
  // The record leaves its home room's tables (DeleteData) or the shown room's (DeleteData_Cur).
  void DeleteData() override;
  void DeleteData_Cur() override;
  virtual engine::Vector3 GetSortPoint();
  virtual engine::Vector3 GetPlacePoint();
  virtual void FitBox();
  virtual std::optional<std::vector<std::string>> LoadAbNames() const { return m_LoadAbNames; }
  virtual void SetLoadAbNames(std::optional<std::vector<std::string>> names) { m_LoadAbNames = std::move(names); }
  virtual bool GetImmediately() const { return Immediately; }
  void SetImmediately(bool value) { Immediately = value; }
  virtual engine::Vector3 SortPoint();
  virtual engine::Vector3 PlacePoint();
  virtual std::optional<float> Hight();
  virtual std::optional<float> Width();
  virtual float EulerAngles();
  virtual void SetEulerAngles(float value);
  virtual engine::Vector3 Offset() const { return m_offset; }
  virtual void SetOffset(engine::Vector3 value) { m_offset = value; }
  virtual bool IsVisible();

  void FlipX();
  void FlipY();
  void FlipX(bool flip);
  void FlipY(bool flip);
  void Flip();

  int ClickWeight() const { return data ? data->clickWeight : 0; }

  // Which room model the base reads for CurScene; bound by the scene-model manager.
  static Model::SceneModel* (*CurrentSceneModel)();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Vector3 m_offset{0, 1, 0};
  bool m_destroyRaised = false;
  bool m_listening = false;
};

}  // namespace Rindle::Component
