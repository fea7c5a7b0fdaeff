/*
 * Keeps a scene's views in two places: a stack of shown ones and a map of hidden ones keyed by
 * view id. Showing by id reuses a hidden view if there is one, otherwise it loads the template and
 * instantiates it when the asset arrives; both paths end in the overload that stacks the view.
 * Closing takes a view from the stack into the map. The constructor subscribes to the loading
 * manager, whose event leads to disposal once this scene is left.
 */
#include "Scripts/Manager/UIContrl.h"

#include <algorithm>

#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Manager/LoadingManager.h"
#include "Scripts/Manager/SceneServices.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace Rindle::Manager {

namespace {
// Adding and removing both build the listener here, from the same object and method, so that the
// removal names what was added.
NuboAction<std::string, std::string> DestroyListener(UIContrl* self) {
  return NuboAction<std::string, std::string>(self, &UIContrl::Destroy);
}
}  // namespace

UIContrl::UIContrl(engine::Canvas* canvas, std::string sceneName) : curCanvas(canvas), name(std::move(sceneName)) {
  LoadingManager::Instance()->onDestroy += DestroyListener(this);
}

// A stack freed without leaving its scene stays listed; its tracked entry is skipped once it is
// gone.
UIContrl::~UIContrl() = default;

void UIContrl::Show(const std::string& viewID) {
  engine::Log::Error("viewID--->" + viewID);
  auto cached = hideDic.find(viewID);
  if (cached != hideDic.end()) {
    // The entry is erased before the view is used, so a view is not both hidden and shown. If the
    // view has been destroyed, the stale entry is gone and loading goes on below.
    View::BaseView* view = cached->second.get();
    hideDic.erase(cached);
    if (view) {
      Show(view);
      return;
    }
  }
  // The insert fails while the same id is still loading, which keeps it to one instance. Created
  // removes the id again.
  if (!m_pending.insert(viewID).second) return;
  // The stack may be disposed before its template arrives; the late template is then dropped.
  std::weak_ptr<const uint64_t> life = LifeToken();
  uint64_t serial = LifeSerial();
  SceneServices::AsyncResource()(std::string(PARENTPATH) + viewID,
                                 [this, life, serial, viewID](std::shared_ptr<engine::Object> asset) {
                                   auto alive = life.lock();
                                   if (!alive || *alive != serial || disposedValue) return;
                                   Created(viewID, asset);
                                 });
}

void UIContrl::Created(const std::string& viewID, const std::shared_ptr<engine::Object>& asset) {
  // Cleared before the asset is checked, so that a failed load does not block a later Show of this
  // id.
  m_pending.erase(viewID);
  auto tpl = std::dynamic_pointer_cast<engine::GameObject>(asset);
  if (!tpl) return;  // the loader has logged the missing path
  NuboConsole::Log(curCanvas ? curCanvas->gameObject()->name() : std::string("null"));
  if (!curCanvas) {
    if (engine::GameObject* go = engine::GameObject::Find("Canvas")) curCanvas = go->GetComponent<engine::Canvas>();
  }
  engine::Transform* parent = curCanvas ? curCanvas->transform() : nullptr;
  engine::GameObject* go = engine::Object::Instantiate(tpl.get(), parent);
  go->transform()->SetLocalPosition(engine::Vector3(0, 0, 0));
  View::BaseView* view = go->GetComponent<View::BaseView>();
  if (!view) {
    engine::Log::Error("View template without a view: " + tpl->name());
    return;
  }
  // Runs once per instance, before its first OnShow; a view taken back from hideDic skips it.
  view->OnCreated();
  Show(view);
}

void UIContrl::Show(View::BaseView* view) {
  if (!view) return;
  bool held = std::any_of(activeViewStack.begin(), activeViewStack.end(),
                          [view](const engine::Ref<View::BaseView>& r) { return r.get() == view; });
  // A view already on the stack keeps its position, but OnShow still runs again.
  if (!held) activeViewStack.emplace_back(view);
  view->OnShow();
  view->state = View::ViewState::Showed;
}

void UIContrl::CloseTopView() {
  if (activeViewStack.empty()) return;
  // The reference is copied first because pop_back destroys the element. A view that no longer
  // exists is just dropped.
  engine::Ref<View::BaseView> top = activeViewStack.back();
  activeViewStack.pop_back();
  if (top) CloseView(top.get());
}

void UIContrl::CloseView() { CloseTopView(); }

void UIContrl::CloseView(View::BaseView* view) {
  if (!view) return;
  // The stack is not touched here: CloseTopView and the overload by id pop the view before calling
  // this.
  view->OnClosed();
  view->state = View::ViewState::Hided;
  hideDic.emplace(view->UIViewID(), engine::Ref<View::BaseView>(view));
}

void UIContrl::CloseView(const std::string& viewID) {
  std::vector<engine::Ref<View::BaseView>> aside;
  // Searches from the top down. With A, B, C stacked and A wanted, aside becomes C, B, and the
  // reversed loop pushes B, then C, so the order is kept. Without a match the whole stack is
  // restored.
  while (!activeViewStack.empty()) {
    engine::Ref<View::BaseView> top = activeViewStack.back();
    activeViewStack.pop_back();
    if (top && top->UIViewID() == viewID) {
      CloseView(top.get());
      break;
    }
    aside.push_back(top);
  }
  for (auto it = aside.rbegin(); it != aside.rend(); ++it) activeViewStack.push_back(*it);
}

void UIContrl::Destroy(const std::string& leftScene, const std::string& enteredScene) {
  (void)enteredScene;
  if (leftScene != name) return;
  Dispose();
  RemoveDes();
}

void UIContrl::RemoveDes() {
  if (auto* lm = engine::Object::FindObjectOfType<LoadingManager>(true)) lm->onDestroy -= DestroyListener(this);
}

void UIContrl::OnDestroy() {
  curCanvas = nullptr;
  activeViewStack.clear();
  // Destroyed views are dropped first, because the next loop uses each view without a check.
  for (auto it = hideDic.begin(); it != hideDic.end();) {
    if (!it->second) it = hideDic.erase(it);
    else ++it;
  }
  for (auto& [id, view] : hideDic) {
    view->state = View::ViewState::Dispose;
    view->Dispose();
    // The path is put together as in Show, so the count lowered is that of the template loaded
    // there.
    SceneServices::SubRefrenceCount()(std::string(PARENTPATH) + id);
  }
  hideDic.clear();
}

}  // namespace Rindle::Manager
