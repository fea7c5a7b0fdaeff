/*
 * Runs the character drawer, a row of slots that slides in and out and holds characters from left
 * to right. Init builds the slots, and AddEvent connects the buttons, touches, scene loading and
 * global events that drive it afterwards. AddCharacter and RemoveCharacter shift the occupants so
 * that the filled slots stay together at the left, then Homing slides the characters to their
 * slots. Opening starts a countdown that closes the drawer by itself. Teardown cancels timers,
 * unbinds events and disposes the slots.
 */
#include "Scripts/View/CharacterRootAdapter.h"

#include <algorithm>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/DragDrop.h"
#include "Scripts/Component/Character/CharacterComponent.h"
#include "Scripts/Core/Const/EventConst.h"
#include "Scripts/Core/GlobalEventSystem.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Manager/LoadingManager.h"
#include "Scripts/Manager/SceneModelManager.h"
#include "Scripts/Manager/TouchManager.h"
#include "Scripts/Model/SceneModel.h"
#include "Scripts/Model/Unit/NuboUnit.h"
#include "Scripts/Tools/IEnumeratorCenter.h"
#include "Scripts/View/NuboScrollRect.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/platform/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Shortcuts.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

namespace Rindle::View {

using Rindle::Component::Character::CharacterComponent;
using Manager::VTouchInfo;
using ToolsByTovik::IEnumeratorCenter;
using ToolsByTovik::Timer::Timer;

namespace {
constexpr int kFirstSlots = 21;

engine::RectTransform* RectOf(engine::Component* c) {
  return c ? dynamic_cast<engine::RectTransform*>(c->transform()) : nullptr;
}
engine::RectTransform* ChildRect(engine::Transform* parent, const char* name) {
  engine::Transform* t = parent ? parent->Find(name) : nullptr;
  return t ? dynamic_cast<engine::RectTransform*>(t) : nullptr;
}
engine::UI::Button* ChildButton(engine::Transform* parent, const char* name) {
  engine::Transform* t = parent ? parent->Find(name) : nullptr;
  return t ? t->gameObject()->GetComponent<engine::UI::Button>() : nullptr;
}
void Show(engine::UI::Button* button, bool visible) {
  if (button) button->gameObject()->SetActive(visible);
}
}  // namespace

Model::SceneModel* CharacterRootAdapter::nowScene() const {
  // When the CurrentSceneModel hook is set its answer is final: a null from it does not fall back
  // to the manager.
  if (Rindle::Component::BaseComponent::CurrentSceneModel) return Rindle::Component::BaseComponent::CurrentSceneModel();
  return Manager::SceneModelManager::Active()->ActiveSceneModel();
}

CharacterRootAdapter* CharacterRootAdapter::Current() {
  Model::SceneModel* scene = Rindle::Component::BaseComponent::CurrentSceneModel
                                 ? Rindle::Component::BaseComponent::CurrentSceneModel()
                                 : Manager::SceneModelManager::Active()->ActiveSceneModel();
  Unit::NuboUnit* unit = scene ? scene->Unit() : nullptr;
  engine::GameObject* root = unit ? unit->CharacterRoot() : nullptr;
  return root ? root->GetComponent<CharacterRootAdapter>() : nullptr;
}

// ---- initialisation -------------------------------------------------------------------------

void CharacterRootAdapter::Init() {
  NuboUIBehaviour::Init();
  engine::Transform* self = engine::Behaviour::transform();
  m_Content = ChildRect(self, "Content");
  if (engine::RectTransform* content = Content()) {
    fitter = std::make_unique<CharacterContentFitter>(content);
    NuboConsole::Log(NuboConsole::ToText(content->rect().width) + "with");
  }
  itemPrefab = CreatePrefab();
  bg = ChildRect(self, "BG");
  if (engine::RectTransform* content = Content()) {
    content->SetSizeDelta({1920, 260});
    content->SetAnchoredPosition({0, 0});
  }
  // Slots filled before this fires keep showing; only the empty ones are hidden.
  engine::Ref<CharacterRootAdapter> me(this);
  m_hideSlotsTimer = Timer::Creator(0.1f, nullptr).SetCallBack([me] {
    if (!me) return;
    for (auto& item : me->characterItems)
      if (item && !item->Character()) item->SetActive(false);
  });
  // The scroll area and the buttons have to be found before AddEvent, which skips the listener of
  // whichever is null.
  nuboScrollRect = gameObject()->GetComponent<NuboScrollRect>();
  engine::Transform* parent = self->parent();
  closeBtn = ChildButton(parent, "Close");
  openBtn = ChildButton(parent, "Open");
  AddEvent();
  // CloseScroll adds one to `clickCount`, so taking one off first leaves it unchanged: 0 goes to
  // -1 and back to 0. The countdown and HideScroll do the same, so their closes are not counted,
  // unlike those made with the button.
  --clickCount;
  CloseScroll();
  loadState = LoadState::Completed;
  for (int i = 0; i < kFirstSlots; ++i) CreateItem(true);
}

engine::GameObject* CharacterRootAdapter::CreatePrefab() {
  engine::GameObject* go = engine::GameObject::CreateUI("CharacterUIItem");
  auto* image = go->AddComponent<engine::UI::Image>();
  engine::Color c = image->color();
  c.a = 0;
  image->SetColor(c);
  if (auto* rect = dynamic_cast<engine::RectTransform*>(go->transform())) rect->SetSizeDelta({210, 260});
  go->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
  go->transform()->SetPosition({100, 100, -100});
  return go;
}

// The callback ends by calling this method again, so the wiggle repeats with a new random pause.
// The turns take 0.15 + 0.3 + 0.15 = 0.6 seconds, less than the shortest pause of 1.5, so two
// wiggles do not overlap. `timer` holds the latest link of the chain; killing it stops the
// repetition.
void CharacterRootAdapter::OpenBtnTween() {
  engine::Ref<CharacterRootAdapter> me(this);
  timer = Timer::Creator(engine::Random::Range(1.5f, 3.5f), nullptr).SetCallBack([me] {
    if (!me) return;
    if (engine::UI::Button* open = me->openBtn.get()) {
      engine::Transform* t = open->transform();
      engine::Sequence s = engine::DOTween::Sequence();
      s.Append(engine::DOLocalRotate(t, {0, 0, 15}, 0.15f));
      s.Append(engine::DOLocalRotate(t, {0, 0, -15}, 0.3f));
      s.Append(engine::DOLocalRotate(t, {0, 0, 0}, 0.15f));
    }
    me->OpenBtnTween();
  });
}

void CharacterRootAdapter::AddEvent() {
  OpenBtnTween();
  engine::Ref<CharacterRootAdapter> me(this);
  if (engine::UI::Button* close = closeBtn.get())
    m_buttonClose = close->onClick.AddListener([me] { if (me) me->CloseScroll(); });
  if (engine::UI::Button* open = openBtn.get())
    m_buttonOpen = open->onClick.AddListener([me] { if (me) me->OpenScroll(); });
  m_touch = Manager::TouchManager::Instance();
  m_touch.get()->onTouchDownCheck->AddListener(NuboAction<VTouchInfo*>(this, &CharacterRootAdapter::TouchCheck));
  Manager::LoadingManager* loading = Manager::LoadingManager::Instance();
  m_loading = loading;
  loading->onSave += NuboAction<std::string, std::string>(this, &CharacterRootAdapter::SaveStep);
  loading->onDestroy += NuboAction<std::string, std::string>(this, &CharacterRootAdapter::Teardown);
  if (NuboScrollRect* scroll = nuboScrollRect.get())
    m_scrollChanged = scroll->onValueChanged.AddListener([me](engine::Vector2 p) { if (me) me->OnChangeValue(p); });
  Core::GlobalEventSystem::Bind(Event::EventConst::SCROLL_HIDE,
                                Core::EventObjectHandler(this, &CharacterRootAdapter::HideScroll));
}

// ---- opening and closing --------------------------------------------------------------------

void CharacterRootAdapter::OpenScroll() {
  // Both tweens are stopped first so that old and new do not pull the same positions two ways.
  // This also drops the completion step of a closing tween, which would otherwise swap the buttons
  // back after opening.
  moveScrollTween.Kill(false);
  btnTweener.Kill(false);
  moveScrollTween = engine::DOAnchorPosY(transform(), 60, 0.3f);
  Show(openBtn.get(), false);
  Show(closeBtn.get(), true);
  if (engine::RectTransform* closeRect = RectOf(closeBtn.get())) btnTweener = engine::DOAnchorPosY(closeRect, 174, 0.25f);
  NuboConsole::Log("打开" + gameObject()->name());
  // The opened state is announced 0.1 seconds later; stopping an earlier timer keeps two openings
  // within that time from announcing it twice.
  m_openTimer.Kill();
  m_openTimer = Timer::Creator(0.1f, nullptr).SetCallBack([] {
    Core::GlobalEventSystem::Invoke(Core::BaseEvent(Event::EventConst::SCROLL_CHANGE_STATE, true));
  });
  // An older countdown left running would lower the shared `hideTime` as well and close the drawer
  // early.
  StopHideScroll();
  // Needed before the start, since the routine's first step runs inside the call and would close
  // at once on a value of 0.
  hideTime = 10;
  hideScroll = IEnumeratorCenter::StartCoroutineTask(HideScrollRoutine());
  ++clickCount;
}

engine::Coroutine CharacterRootAdapter::HideScrollRoutine() {
  // Made in the first step, while the object still exists. After a wait the object may be gone, so
  // later steps go through `me` and stop when it is empty.
  engine::Ref<CharacterRootAdapter> me(this);
  while (me && me->hideTime > 0) {
    co_await engine::NextFrame{};
    if (!me) co_return;
    // OnChangeValue puts `hideTime` back to 10, so a scroll 7 seconds after opening moves the
    // closing from 10 to about 17 seconds.
    me->hideTime -= engine::Time::deltaTime();
  }
  if (!me) co_return;
  // This routine is ending; closing must not stop it from inside.
  me->hideScroll = {};
  --me->clickCount;
  me->CloseScroll();
}

void CharacterRootAdapter::StopHideScroll() {
  if (hideScroll) IEnumeratorCenter::StopCoroutineTask(hideScroll);
  hideScroll = {};
}

void CharacterRootAdapter::OnChangeValue(engine::Vector2) { hideTime = 10; }

void CharacterRootAdapter::CloseScroll() {
  NuboConsole::Log("关闭人物按钮！！！");
  moveScrollTween.Kill(false);
  btnTweener.Kill(false);
  // Stopped before the closed state is announced, or a pending timer could announce the drawer
  // open after it.
  m_openTimer = m_openTimer.Kill();
  Core::GlobalEventSystem::Invoke(Core::BaseEvent(Event::EventConst::SCROLL_CHANGE_STATE, false));
  // The drawer arrives after 0.15 + 0.3 = 0.45 seconds, while the buttons are swapped when the
  // close button's own 0.3 second slide completes, so the open button appears first.
  moveScrollTween = engine::DOAnchorPosY(transform(), -405, 0.3f).SetDelay(0.15f);
  if (engine::RectTransform* closeRect = RectOf(closeBtn.get())) {
    engine::Ref<CharacterRootAdapter> me(this);
    btnTweener = engine::DOAnchorPosY(closeRect, 21, 0.3f).OnComplete([me] {
      if (!me) return;
      Show(me->openBtn.get(), true);
      Show(me->closeBtn.get(), false);
    });
  }
  StopHideScroll();
  ++clickCount;
}

void CharacterRootAdapter::HideScroll(Core::BaseEvent&) {
  --clickCount;
  CloseScroll();
}

// ---- slots ----------------------------------------------------------------------------------

void CharacterRootAdapter::CreateItem(bool active) {
  if (loadState != LoadState::Completed) NuboConsole::Log("未加载完就已经开始创建了！");
  if (!itemPrefab) itemPrefab = CreatePrefab();
  engine::GameObject* go = engine::Object::Instantiate(itemPrefab.get());
  auto item = std::make_shared<CharacterUIItem>();
  // Equals the slot's index in the list, and MoveCharacter_CO uses it as one. Slots are appended
  // and not reordered, so it stays valid until Teardown clears the list.
  item->order = static_cast<int>(characterItems.size());
  item->SetTransform(dynamic_cast<engine::RectTransform*>(go->transform()));
  item->Init();
  item->SetActive(active);
  characterItems.push_back(item);
  if (engine::RectTransform* content = Content()) {
    go->transform()->SetParent(content);
    // Read after parenting, so that the depth is set to 0 relative to the content; x and y are
    // kept.
    engine::Vector3 local = go->transform()->localPosition();
    local.z = 0;
    go->transform()->SetLocalPosition(local);
  }
}

bool CharacterRootAdapter::IsFull() {
  // An empty list counts as full, so AddCharacter makes a slot when there is none.
  return std::all_of(characterItems.begin(), characterItems.end(),
                     [](const std::shared_ptr<CharacterUIItem>& item) { return item && item->Character(); });
}

CharacterUIItem* CharacterRootAdapter::FindItem(CharacterComponent* character) {
  if (!character) return nullptr;
  for (auto& item : characterItems)
    if (item && item->Character() == character) return item.get();
  return nullptr;
}

int CharacterRootAdapter::GetOrder(CharacterComponent* character) {
  // Gives the first slot that is empty or whose character stands further right. With characters at
  // x 1 and 4, a new one at 3 gets index 1 and one at 5 gets index 2, the first empty slot. An
  // equal x goes behind the one already there, and a full row with everyone to the left gives the
  // list's size.
  const float x = character->transform()->position().x;
  for (size_t i = 0; i < characterItems.size(); ++i) {
    CharacterComponent* in = characterItems[i]->Character();
    if (!in || in->transform()->position().x > x) return static_cast<int>(i);
  }
  return static_cast<int>(characterItems.size());
}

void CharacterRootAdapter::AddCharacter(CharacterComponent* character) {
  if (!character) return;
  // A character is held by one slot only: one added again leaves its old slot first.
  if (CharacterUIItem* old = FindItem(character)) {
    Rindle::Component::DragDrop::onTouchDown(*character).RemoveListener(NuboAction<VTouchInfo*>(this, &CharacterRootAdapter::TouchDown));
    Rindle::Component::DragDrop::onTouchUp(*character).RemoveListener(NuboAction<VTouchInfo*>(this, &CharacterRootAdapter::TouchUp));
    MoveCharacter_CO(old);
  }
  // Guarantees an empty slot at the end, which the shift in MoveCharacter_CI overwrites.
  if (IsFull()) CreateItem(true);
  MoveCharacter_CI(character);
  Rindle::Component::DragDrop::onTouchDown(*character).AddListener(NuboAction<VTouchInfo*>(this, &CharacterRootAdapter::TouchDown));
  Rindle::Component::DragDrop::onTouchUp(*character).AddListener(NuboAction<VTouchInfo*>(this, &CharacterRootAdapter::TouchUp));
}

void CharacterRootAdapter::MoveCharacter_CI(CharacterComponent* character) {
  const int index = GetOrder(character);
  if (index >= static_cast<int>(characterItems.size())) CreateItem(true);
  // Runs from the back so that no occupant is overwritten before it has moved. With A, B, C and an
  // empty slot and index 1, C goes to slot 3 and B to slot 2, leaving slot 1 free for the new
  // character.
  for (int i = static_cast<int>(characterItems.size()) - 2; i >= index; --i) {
    characterItems[i + 1]->SetCharacter(characterItems[i]->Character());
    characterItems[i]->SetCharacter(nullptr);
  }
  if (auto* animator = character->Animator()) animator->Default(-1);
  characterItems[index]->SetCharacter(character);
  Homing();
}

void CharacterRootAdapter::RemoveCharacter(CharacterComponent* character) {
  CharacterUIItem* item = FindItem(character);
  if (!item) return;
  Rindle::Component::DragDrop::onTouchDown(*character).RemoveListener(NuboAction<VTouchInfo*>(this, &CharacterRootAdapter::TouchDown));
  Rindle::Component::DragDrop::onTouchUp(*character).RemoveListener(NuboAction<VTouchInfo*>(this, &CharacterRootAdapter::TouchUp));
  character->lastOrder = 0;
  MoveCharacter_CO(item);
  if (NuboScrollRect* scroll = nuboScrollRect.get()) scroll->draging = false;
}

void CharacterRootAdapter::MoveCharacter_CO(CharacterUIItem* item) {
  if (!item) return;
  item->SetCharacter(nullptr);
  NuboConsole::Log(item->order);
  const int count = static_cast<int>(characterItems.size());
  // Closes the gap by moving the followers one slot left: removing B from A, B, C, empty gives A,
  // C, empty, empty. The loop stops one short because it reads slot i + 1.
  for (int i = item->order; i >= 0 && i < count - 1; ++i) characterItems[i]->SetCharacter(characterItems[i + 1]->Character());
  // When an earlier slot of a full row was emptied, the last character has just been copied to the
  // slot before it, so its old slot must be cleared.
  if (count > 0) characterItems[count - 1]->SetCharacter(nullptr);
  Homing();
}

void CharacterRootAdapter::Homing() { homing = IEnumeratorCenter::StartCoroutineTask(HomingRoutine()); }

engine::Coroutine CharacterRootAdapter::HomingRoutine() {
  engine::Ref<CharacterRootAdapter> me(this);
  // The occupants are read after this one-frame wait, so shifts made in the same frame are
  // included.
  co_await engine::NextFrame{};
  if (!me) co_return;
  for (auto& item : me->characterItems) {
    if (CharacterComponent* c = item ? item->Character() : nullptr)
      c->SetMoveTween(engine::DOLocalMove(c->transform(), {0, 0, 0}, 0.2f));
  }
}

void CharacterRootAdapter::TouchDown(VTouchInfo*) {
  if (NuboScrollRect* scroll = nuboScrollRect.get()) scroll->onScroll = true;
}

void CharacterRootAdapter::TouchUp(VTouchInfo*) {
  if (NuboScrollRect* scroll = nuboScrollRect.get()) scroll->onScroll = false;
}

// ---- hit test and touches -------------------------------------------------------------------

bool CharacterRootAdapter::Contains(engine::Vector2 worldPoint) {
  Model::SceneModel* scene = nowScene();
  engine::RectTransform* self = transform();
  if (!scene || !self) return false;
  engine::Vector2 local = scene->WorldToUI(self, worldPoint);
  const engine::Rect r = self->rect();
  engine::RectTransform* strip = bg.get();
  engine::Vector2 stripLocal{};
  engine::Rect sr{};
  if (strip) {
    stripLocal = scene->WorldToUI(strip, worldPoint);
    sr = strip->rect();
  }
  float y = local.y;
  // A point below both the drawer and the strip is lifted to the drawer's lower edge, so it counts
  // as inside when its x fits. With a lower edge of -130, a y of -300 becomes -130 and passes.
  if (local.y < r.yMin() && (!strip || stripLocal.y < sr.yMin())) y = r.yMin();
  const bool inDrawer = local.x >= r.xMin() && local.x < r.xMin() + r.width && y >= r.yMin() && y < r.yMin() + r.height;
  const bool inStrip = strip && stripLocal.x >= sr.xMin() && stripLocal.x < sr.xMin() + sr.width &&
                       stripLocal.y >= sr.yMin() && stripLocal.y < sr.yMin() + sr.height;
  return inDrawer || inStrip;
}

void CharacterRootAdapter::TouchCheck(VTouchInfo* info) {
  if (!info || !info->touch) return;
  NuboWorldBehaviour* holder = info->behaviour.get();
  // A touch already held by another object is left alone, unless that object's tag contains
  // "Camera": the drawer takes touches over from the camera.
  if (holder && holder->gameObject()->tag().find("Camera") == std::string::npos) return;
  Model::SceneModel* scene = nowScene();
  if (!scene) return;
  engine::Vector2 world = scene->ScreenToWorld({info->touch->position.x, info->touch->position.y});
  if (!Contains(world)) return;
  info->behaviour = engine::Ref<NuboWorldBehaviour>(this);
  if (NuboScrollRect* scroll = nuboScrollRect.get()) scroll->draging = true;
}

// ---- scene change ---------------------------------------------------------------------------

void CharacterRootAdapter::SaveStep(std::string, std::string) {
  // Characters are reached through `characterItems`, which Teardown clears, so the save step has
  // to run before the destroy step.
  for (auto& item : characterItems) {
    if (CharacterComponent* c = item ? item->Character() : nullptr) {
      c->Dispose(true);
      c->SaveData();
    }
  }
}

void CharacterRootAdapter::Teardown(std::string, std::string) {
  // Killing this ends the wiggle chain, because the callback that would start the next timer no
  // longer runs.
  timer = timer.Kill();
  m_openTimer = m_openTimer.Kill();
  m_hideSlotsTimer = m_hideSlotsTimer.Kill();
  if (Manager::LoadingManager* loading = m_loading.get()) {
    loading->onSave -= NuboAction<std::string, std::string>(this, &CharacterRootAdapter::SaveStep);
    loading->onDestroy -= NuboAction<std::string, std::string>(this, &CharacterRootAdapter::Teardown);
  }
  if (Manager::TouchManager* touch = m_touch.get())
    touch->onTouchDownCheck->RemoveListener(NuboAction<VTouchInfo*>(this, &CharacterRootAdapter::TouchCheck));
  Core::GlobalEventSystem::UnBind(Event::EventConst::SCROLL_HIDE,
                                  Core::EventObjectHandler(this, &CharacterRootAdapter::HideScroll));
  StopHideScroll();
  for (auto& item : characterItems)
    if (item) item->Dispose();
  characterItems.clear();
  if (homing) IEnumeratorCenter::StopCoroutineTask(homing);
  homing = {};
}

}  // namespace Rindle::View
