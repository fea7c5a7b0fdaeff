/*
 * Routes the map screens' requests to the shared managers, or to a replacement when one is set.
 * Nearly every call has the same shape: a filled std::function entry takes the call and ends it,
 * otherwise the manager's Instance() gets it. The loading bookkeeping switches on testBook
 * instead. Transition listeners carry state of their own: subscribing stores a copy of the
 * listener under an id, and unsubscribing uses that copy to take it off the manager's event.
 */
#include "Scripts/Map/MapNav.h"

#include <map>

#include "AdmobExtension/AdMobBannerAds.h"
#include "Scripts/Core/Loader/DownLoadManager.h"
#include "Scripts/Manager/AdsManager.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Manager/LoadingManager.h"
#include "Scripts/Manager/SceneModelManager.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/Manager/UIContrl.h"
#include "Scripts/View/GameStart.h"

namespace Rindle::Map {

using Rindle::Manager::LoadingManager;

namespace {
using Listener = Rindle::NuboAction<std::string, std::string>;
// Subscriptions by id: removal from a transition event goes by a copy of the listener.
std::map<int, Listener>& Destroys() {
  // Held as function-local statics, so the maps are built on first use and do not depend on the
  // initialization order of other source files.
  static std::map<int, Listener> m;
  return m;
}
std::map<int, Listener>& Completions() {
  static std::map<int, Listener> m;
  return m;
}
int NextId() {
  // One counter serves both maps, so an id names a single subscription in either. The first id is
  // 1, which leaves 0 free as a value that matches no entry.
  static int id = 0;
  return ++id;
}
LoadingManager* Loading() { return LoadingManager::Instance(); }
}  // namespace

// These accessors return references, so callers write straight into the test book or the loading
// manager. Fetch them afresh instead of keeping them, since setting or clearing testBook changes
// which storage they refer to.
int& MapNav::CurIndex() { return testBook ? testBook->curIndex : Loading()->curIndex; }
std::string& MapNav::RemoveName() { return testBook ? testBook->RemoveName : Loading()->RemoveName; }
std::string& MapNav::StartMiniScene() { return testBook ? testBook->StartMiniScene : Loading()->StartMiniScene; }
std::vector<int>& MapNav::MiniIndex() { return testBook ? testBook->MiniIndex : Loading()->MiniIndex; }
bool& MapNav::CanMiniGame() { return testBook ? testBook->canMiniGame : Loading()->canMiniGame; }

void MapNav::Load(const std::string& scene, bool miniGame) {
  if (LoadingScene) return LoadingScene(scene, miniGame);
  Loading()->LoadingScene(scene, miniGame);
}
void MapNav::Finish() {
  if (LoadingFinish) return LoadingFinish();
  Loading()->LoadingFinish();
}
std::string MapNav::Now() { return NowScene ? NowScene() : Loading()->NowScene(); }
std::string MapNav::Target() { return TargetScene ? TargetScene() : Loading()->TargetScene(); }
void MapNav::Target(const std::string& s) {
  if (SetTargetScene) return SetTargetScene(s);
  Loading()->SetTargetScene(s);
}

// AddOnDestroy and RemoveOnDestroy belong together: an id issued by a replacement is unknown to
// Destroys(), so the built-in removal would find nothing for it.
int MapNav::OnDestroy(SceneListener l) {
  if (AddOnDestroy) return AddOnDestroy(std::move(l));
  int id = NextId();
  Listener entry(std::move(l));
  // The map and the event each get a copy of the same entry, because the later -= needs an equal
  // listener to find the one to remove.
  Destroys().emplace(id, entry);
  Loading()->onDestroy += entry;
  return id;
}
void MapNav::OffDestroy(int id) {
  if (RemoveOnDestroy) return RemoveOnDestroy(id);
  auto it = Destroys().find(id);
  // An unknown or already removed id returns here, so unsubscribing twice does nothing.
  if (it == Destroys().end()) return;
  // The manager is searched for instead of taken from Instance(). When none is found only the
  // event removal is skipped, and the stored copy is still erased below.
  if (auto* lm = engine::Object::FindObjectOfType<LoadingManager>()) lm->onDestroy -= it->second;
  Destroys().erase(it);
}
int MapNav::OnCompleted(SceneListener l) {
  if (AddOnCompleted) return AddOnCompleted(std::move(l));
  int id = NextId();
  Listener entry(std::move(l));
  Completions().emplace(id, entry);
  Loading()->onCompleted += entry;
  return id;
}
void MapNav::OffCompleted(int id) {
  if (RemoveOnCompleted) return RemoveOnCompleted(id);
  auto it = Completions().find(id);
  if (it == Completions().end()) return;
  if (auto* lm = engine::Object::FindObjectOfType<LoadingManager>()) lm->onCompleted -= it->second;
  Completions().erase(it);
}

void MapNav::Bgm(const std::string& name) {
  if (PlayBGM) return PlayBGM(name);
  Rindle::Manager::SoundManager::Instance()->PlayBGM(name);
}
void MapNav::StopBgm() {
  if (StopBGM) return StopBGM();
  Rindle::Manager::SoundManager::Instance()->StopBGM();
}
void MapNav::PauseBgm() {
  if (PauseBGM) return PauseBGM();
  Rindle::Manager::SoundManager::Instance()->PauseBGM();
}
void MapNav::LoadGroup(const std::string& g) {
  if (LoadSound) return LoadSound(g);
  Rindle::Manager::SoundManager::Instance()->Load(g);
}
void MapNav::UnLoadGroup(const std::string& g) {
  if (UnLoadSound) return UnLoadSound(g);
  Rindle::Manager::SoundManager::Instance()->UnLoad(g);
}
std::string MapNav::CN(const std::string& scene) {
  if (TranslatedIntoCN) return TranslatedIntoCN(scene);
  // A scene without a translation comes back under its own name, so callers get a name to show in
  // either case.
  return Rindle::Manager::SceneModelManager::Instance()->TranslatedIntoCN(scene).value_or(scene);
}
void MapNav::Clean() {
  if (CleanGameData) return CleanGameData();
  Rindle::Manager::SceneModelManager::Instance()->CleanGameData();
}
bool MapNav::IsRoom(const std::string& scene) {
  if (HasScene) return HasScene(scene);
  return Rindle::Manager::SceneModelManager::Instance()->HasScene(scene);
}
void MapNav::ViewStack(engine::Canvas* c, const std::string& name) {
  if (CreateViewStack) return CreateViewStack(c, name);
  // The new view stack is handed to the GameManager, which is also where CloseView looks for it.
  Rindle::Manager::GameManager::Instance()->SetUIContrl(std::make_shared<Rindle::Manager::UIContrl>(c, name));
}
void MapNav::NewTitle() {
  if (RebuildTitle) return RebuildTitle();
  // A new controller is made even when none was held, so the title always comes alive.
  auto& slot = Rindle::Manager::DownLoadManager::Instance()->gameStart1;
  // The old controller is disposed first because make_shared runs the new constructor before the
  // assignment lets go of the old object. Without this line both would be active at once. The slot
  // is a reference, so the assignment changes the DownLoadManager's own pointer.
  if (slot) slot->Dispose();
  slot = std::make_shared<Rindle::View::GameStart>();
}
void MapNav::CloseView(const std::string& id) {
  if (CloseViewById) return CloseViewById(id);
  // The cast gives null when no view stack is held or it is of another type, and the close request
  // is then dropped.
  auto ui = std::dynamic_pointer_cast<Rindle::Manager::UIContrl>(Rindle::Manager::GameManager::Instance()->UIContrl());
  if (ui) ui->CloseView(id);
}
void MapNav::Interstitial(std::function<void()> then) {
  if (ShowInterstitial) return ShowInterstitial(std::move(then));
  Rindle::Manager::AdsManager::Instance()->Show(std::move(then));
}
void MapNav::TileClick(engine::Transform* tile) {
  // No manager stands behind this call: without a RecItemClick entry, or with a null tile, the
  // click does nothing.
  if (RecItemClick && tile) RecItemClick(tile);
}

// A new replacement entry must be added here too, or it would carry over from one test to the
// next. The Book is only unhooked, not deleted. Ids handed out earlier no longer match anything
// once the maps are cleared.
void MapNav::Reset() {
  LoadingScene = nullptr;
  LoadingFinish = nullptr;
  NowScene = nullptr;
  TargetScene = nullptr;
  SetTargetScene = nullptr;
  AddOnDestroy = nullptr;
  RemoveOnDestroy = nullptr;
  AddOnCompleted = nullptr;
  RemoveOnCompleted = nullptr;
  PlayBGM = nullptr;
  StopBGM = nullptr;
  PauseBGM = nullptr;
  LoadSound = nullptr;
  UnLoadSound = nullptr;
  TranslatedIntoCN = nullptr;
  CleanGameData = nullptr;
  HasScene = nullptr;
  CreateViewStack = nullptr;
  RebuildTitle = nullptr;
  CloseViewById = nullptr;
  ShowInterstitial = nullptr;
  RecItemClick = nullptr;
  testBook = nullptr;
  Destroys().clear();
  Completions().clear();
}

std::string SceneOfEntry(const std::string& entry) {
  std::string s = entry;
  // "Piano_mi" is found at 5 and becomes "Piano". The search restarts from the front after each
  // erase, so a mark that forms when the pieces join goes too: "a_m_mii" becomes "a_mi", then "a".
  for (size_t at = s.find("_mi"); at != std::string::npos; at = s.find("_mi")) s.erase(at, 3);
  return s;
}

bool HasGameSounds(const std::string& scene) {
  // The match is exact, so an entry such as "Piano_mi" has to pass through SceneOfEntry first.
  return scene == "testing" || scene == "Piano" || scene == "Cooking" || scene == "Basketball" || scene == "ArtRoom";
}

}  // namespace Rindle::Map
