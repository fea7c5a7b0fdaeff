#pragma once
// The character drawer at the bottom of each room's canvas ("CharacterRoot", beside the buttons
// "Open" and "Close"). It holds the characters not placed in the room in a row of slots, ordered
// by their world x when inserted: slots 0 to k-1 hold characters, the rest are empty and hidden.
// Opening and closing are announced on "人物列表状态切换" (true once opened, false when closing);
// "人物列表关闭" closes it. At a scene change the loading manager's onSave releases the drawer's
// characters (they survive the load and come back into the drawer next visit), then onDestroy
// tears the drawer down.
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Core/BaseEvent.h"
#include "Scripts/Core/NuboUIBehaviour.h"
#include "Scripts/Tools/Timer/Timer.h"
#include "Scripts/View/CharacterContentFitter.h"
#include "Scripts/View/CharacterUIItem.h"
#include "Scripts/Manager/LoadingManager.h"
#include "Scripts/Manager/TouchManager.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/routine/Coroutine.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class RectTransform;
namespace UI {
class Button;
}
}  // namespace engine
namespace Rindle::Manager {
class LoadingManager;
class TouchManager;
class VTouchInfo;
}
namespace Rindle::Model {
class SceneModel;
}
namespace Rindle::Component::Character {
class CharacterComponent;
}

namespace Rindle::View {

class NuboScrollRect;

enum class LoadState { None = 0, Loading = 1, Completed = 2, Dispose = 3 };

class CharacterRootAdapter : public NuboUIBehaviour {
 public:
  using CharacterComponent = Rindle::Component::Character::CharacterComponent;

  void Init() override;
  virtual void AddEvent();
  virtual void CreateItem(bool active);
  // The world point lies over the drawer or its background strip.
  virtual bool Contains(engine::Vector2 worldPoint);
  virtual void AddCharacter(CharacterComponent* character);
  virtual void RemoveCharacter(CharacterComponent* character);
  virtual bool IsFull();
  virtual CharacterUIItem* FindItem(CharacterComponent* character);
  virtual int GetOrder(CharacterComponent* character);
  virtual void MoveCharacter_CI(CharacterComponent* character);
  virtual void MoveCharacter_CO(CharacterUIItem* item);

  void CloseScroll();
  void OpenScroll();
  void HideScroll(Core::BaseEvent& evt);
  void Homing();
  void OnChangeValue(engine::Vector2 position);
  void TouchDown(Manager::VTouchInfo* info);
  void TouchUp(Manager::VTouchInfo* info);

  engine::RectTransform* Content() const { return m_Content.get(); }
  // The drawer of the shown room, or none.
  static CharacterRootAdapter* Current();

  engine::Ref<engine::RectTransform> bg;
  engine::Ref<engine::GameObject> itemPrefab;
  std::vector<std::shared_ptr<CharacterUIItem>> characterItems;
  std::unique_ptr<CharacterContentFitter> fitter;
  engine::Ref<NuboScrollRect> nuboScrollRect;
  engine::Ref<engine::UI::Button> closeBtn, openBtn;
  bool switchState = false;
  engine::Tween moveScrollTween;
  engine::Tween btnTweener;
  ToolsByTovik::Timer::Timer timer;
  engine::Coroutine hideScroll;
  engine::Coroutine homing;
  float hideTime = 10;
  LoadState loadState = LoadState::None;
  int clickCount = 0;

 protected:
  engine::GameObject* CreatePrefab();
  void OpenBtnTween();
  engine::Coroutine HideScrollRoutine();
  engine::Coroutine HomingRoutine();
  // On the touch manager's onTouchDownCheck.
  void TouchCheck(Manager::VTouchInfo* info);
  // On the loading manager's onSave and onDestroy.
  void SaveStep(std::string scene1, std::string scene2);
  void Teardown(std::string scene1, std::string scene2);
  Model::SceneModel* nowScene() const;

 private:
  void StopHideScroll();
  engine::Ref<engine::RectTransform> m_Content;
  // The opening's deferred announcement; a close before it fires cancels it, so the camera is
  // never left lowered under a closed drawer.
  ToolsByTovik::Timer::Timer m_openTimer;
  ToolsByTovik::Timer::Timer m_hideSlotsTimer;
  // The managers subscribed to, so that the teardown leaves exactly those.
  engine::Ref<Manager::LoadingManager> m_loading;
  engine::Ref<Manager::TouchManager> m_touch;
  int m_buttonClose = -1, m_buttonOpen = -1, m_scrollChanged = -1;
};

}  // namespace Rindle::View
