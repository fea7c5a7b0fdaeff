/*
 * Hands each request of the room model to the manager singleton that carries it out and keeps no
 * state of its own. Asset requests go to DownLoadManager together with their callback, while
 * listener, sound and analytics calls pass straight through. Calls for the loading panel and for
 * sound do nothing when their manager is absent, so callers need no test. BindTransitions runs the
 * other way: it lets the loading panel's events drive the roster's enter, destroy and save
 * methods.
 */
#include "Scripts/Model/GameRoomServices.h"

#include "Scripts/Core/Loader/DownLoadManager.h"
#include "Scripts/Manager/EventManager.h"
#include "Scripts/Manager/FirbaseManager.h"
#include "Scripts/Manager/LoadingManager.h"
#include "Scripts/Manager/SceneModelManager.h"
#include "Scripts/Manager/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

namespace Rindle::Seam {

using Manager::DownLoadManager;
using Manager::FirbaseManager;
using Manager::LoadingManager;
using Manager::SoundManager;

void GameRoomServices::LoadPrefab(const std::string& path, PrefabDone done) {
  DownLoadManager::Instance()->LoadAsync<engine::GameObject>(path, std::move(done));
}
void GameRoomServices::LoadSprite(const std::string& path, SpriteDone done) {
  DownLoadManager::Instance()->LoadAsync<engine::Sprite>(path, std::move(done), ".png");
}
void GameRoomServices::Release(const std::string& path) { DownLoadManager::Instance()->SubRefrenceCount(path); }

void GameRoomServices::SetABCount(int count) {
  if (auto* m = LoadingManager::Instance()) m->SetABCount(count);
}
void GameRoomServices::LoadingFinish() {
  if (auto* m = LoadingManager::Instance()) m->LoadingFinish();
}
void GameRoomServices::AddHideViewListener(const NuboAction<>& listener) {
  if (auto* m = LoadingManager::Instance()) m->hideViewEvent += listener;
}
void GameRoomServices::RemoveHideViewListener(const NuboAction<>& listener) {
  if (auto* m = LoadingManager::Instance()) m->hideViewEvent -= listener;
}

void GameRoomServices::BindTransitions(Manager::SceneModelManager& manager) {
  // The asset queue's own scene hook is bound before the rooms' handlers.
  DownLoadManager::Instance();
  auto* m = LoadingManager::Instance();
  // With no loading panel the roster gets none of the three transition events, and nothing here
  // tries again, so the panel must exist before this call.
  if (!m) return;
  using Two = NuboAction<std::string, std::string>;
  // The handlers keep this raw pointer, so the roster must stay alive for as long as the panel can
  // raise these events.
  Manager::SceneModelManager* target = &manager;
  m->onCompleted += Two(target, "SceneModelManager.SceneActive",
                        [target](std::string a, std::string b) { target->SceneActive(a, b); });
  m->onDestroy += Two(target, "SceneModelManager.DestoyScene",
                      [target](std::string a, std::string b) { target->DestoyScene(a, b); });
  m->onSave += Two(target, "SceneModelManager.SaveScene",
                   [target](std::string a, std::string b) { target->SaveScene(a, b); });
}

void GameRoomServices::AddSoundCompleted(const NuboAction<>& listener) {
  if (auto* s = SoundManager::Instance()) s->onCompleted.AddListener(listener);
}
void GameRoomServices::RemoveSoundCompleted(const NuboAction<>& listener) {
  if (auto* s = SoundManager::Instance()) s->onCompleted.RemoveListener(listener);
}
void GameRoomServices::LoadSceneSounds(const std::string& room) {
  if (auto* s = SoundManager::Instance()) s->LoadScene(room);
}
void GameRoomServices::StopAll() {
  if (auto* s = SoundManager::Instance()) s->StopAll();
}
void GameRoomServices::UnLoad(const std::string& room) {
  if (auto* s = SoundManager::Instance()) s->UnLoad(room);
}
void GameRoomServices::PlayBGM(const std::string& name) {
  if (auto* s = SoundManager::Instance()) s->PlayBGM(name);
}
void GameRoomServices::Play(const std::string& name) {
  if (auto* s = SoundManager::Instance()) s->Play(name);
}

// There is no absence check here, so Instance() has to return an object. SceneModel opens a timed
// event under the room's name on entry and ends it under the same name in DestroyScene.
void GameRoomServices::LogEvent(const std::string& name, bool timed) { FirbaseManager::Instance()->LogEvent(name, timed); }
void GameRoomServices::EndTimeEvent(const std::string& name) { FirbaseManager::Instance()->EndTimeEvent(name); }

void GameRoomServices::RaiseRoomEvent(const std::string& room) {
  Manager::EventManager* table = Manager::EventManager::Instance();
  // The room's name selects the event. The event is a local that ends with this call, so a handler
  // must not keep its address.
  Core::BaseEvent evt(room);
  evt.sender = table;
  table->Invoke(evt);
}

}  // namespace Rindle::Seam
