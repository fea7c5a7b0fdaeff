/*
 * Gathers the steps the mini-games share as static functions over one table of doors. A controller
 * looks up its row with DoorOf and passes it to the start and exit steps, which skip empty fields,
 * so a game without a sound group or event needs no special case. Scene changes and loading
 * progress go through the LoadingManager, whose StartMiniScene and target scene also decide the
 * way out and whether a delayed continuation may still run. Interstitials pass through one
 * replaceable function.
 */
#include "Scripts/Game/MiniGameFrame.h"

#include <memory>

#include "Scripts/Manager/AdsManager.h"
#include "Scripts/Manager/FirbaseManager.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Manager/LoadingManager.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/Manager/UIContrl.h"
#include "Scripts/Tools/Expand/OtherExpand.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

namespace Rindle::Game {

using Manager::LoadingManager;

const std::vector<MiniGameDoor>& MiniGameFrame::Doors() {
  // Built once on first use and never changed, so the pointers and references that Door and DoorOf
  // hand out stay valid.
  static const std::vector<MiniGameDoor> doors = {
      {"ArtRoom", "ArtClassRoom", "Game/ArtRoom", "进入美术室小游戏", "退出美术室小游戏！"},
      {"Piano", "MusicRoom", "Game/Piano", "音乐室小游戏！", "退出音乐室小游戏！"},
      {"Office", "OfficeRoom", "", "办公室小游戏！", "退出办公室小游戏！"},
      {"Basketball", "PlayGround", "Game/Basketball", "运动会小游戏！", "退出运动会小游戏！"},
      {"Cooking", "Restaurant", "Game/Cooking", "餐厅小游戏！", ""},
      {"Light", "Laboratory", "", "实验室小游戏！", "退出实验室小游戏！"},
      {"testing", "ClassRoom", "Game/testing", "教师小游戏！", "退出教室小游戏！"},
      {"", "Laboratory", "", "", ""},
  };
  return doors;
}

const MiniGameDoor* MiniGameFrame::Door(std::string_view scene) {
  // Without this check an empty name would match the last row, whose scene is "".
  if (scene.empty()) return nullptr;
  for (const MiniGameDoor& d : Doors())
    if (d.scene == scene) return &d;
  return nullptr;
}

const MiniGameDoor& MiniGameFrame::DoorOf(std::string_view scene) {
  if (const MiniGameDoor* d = Door(scene)) return *d;
  // The fields of this row are all empty, so LogEvent and UnLoadSound do nothing with it, and
  // LeaveTo does nothing with its room.
  static const MiniGameDoor none;
  engine::Log::Error("MiniGameFrame: " + std::string(scene) + " is not a mini-game scene");
  return none;
}

void MiniGameFrame::FitMainCamera() { OtherExpand::FitCamera(engine::Camera::main()); }

void MiniGameFrame::LogEvent(const std::string& eventName) {
  if (!eventName.empty()) Manager::FirbaseManager::Instance()->LogEvent(eventName);
}

// The caller keeps the returned timer so that it can kill it when it is destroyed before the delay
// ends.
ToolsByTovik::Timer::Timer MiniGameFrame::AfterStartDelay(std::function<void()> setUp) {
  return ToolsByTovik::Timer::Timer::Creator(StartDelay, nullptr).SetCallBack(std::move(setUp));
}

void MiniGameFrame::ExpectAssets(int count) { LoadingManager::Instance()->SetABCount(count); }
void MiniGameFrame::AssetArrived(int count) { LoadingManager::Instance()->LoadingAB(count); }
void MiniGameFrame::FinishLoading() { LoadingManager::Instance()->LoadingFinish(); }

bool MiniGameFrame::IsMapRun() { return LoadingManager::Instance()->StartMiniScene == "Map"; }

std::string MiniGameFrame::WayOut(const MiniGameDoor& door) { return IsMapRun() ? std::string("Map") : door.room; }

Manager::EffectManager::Info MiniGameFrame::ShowVictory(std::function<void()> onStop, std::optional<int> order) {
  auto info = Manager::EffectManager::Instance()->ShowEffect(VictoryEffect, VictoryPosition());
  // onStop has not run and will not; a caller that must go on has to test the result and run it
  // itself.
  if (!info) return info;
  if (order) info->SetOrder(*order);
  if (onStop) info->OnStop(std::move(onStop));
  return info;
}

std::function<void()> MiniGameFrame::IfAlive(engine::Behaviour* owner, std::function<void()> then) {
  engine::Ref<engine::Behaviour> alive(owner);
  // The scene name is taken now, while the owner exists. If Back has since made "PlayGround" the
  // target, a continuation wrapped in "Basketball" no longer matches and is dropped. A null owner
  // gives a function that does nothing.
  std::string scene = owner ? owner->gameObject()->scene().name() : std::string();
  return [alive, scene, then = std::move(then)] {
    if (!alive || alive->gameObject()->isDestroying() || !then) return;
    if (LoadingManager::Instance()->TargetScene() != scene) return;
    then();
  };
}

void MiniGameFrame::LeaveTo(const std::string& scene) {
  if (!scene.empty()) LoadingManager::Instance()->LoadingScene(scene, false);
}

void MiniGameFrame::UnLoadSound(const MiniGameDoor& door) {
  if (!door.soundGroup.empty()) Manager::SoundManager::Instance()->UnLoad(door.soundGroup);
}

void MiniGameFrame::Back(const MiniGameDoor& door) {
  ShowInterstitial([door] {
    // WayOut is read after the interstitial, so it uses the StartMiniScene of that moment.
    LeaveTo(WayOut(door));
    UnLoadSound(door);
    LogEvent(door.exitEvent);
  });
}

std::function<void(std::function<void()>)>& MiniGameFrame::ShowAdSeam() {
  // Empty until something is assigned through the returned reference; ShowInterstitial then uses
  // that in place of the AdsManager.
  static std::function<void(std::function<void()>)> seam;
  return seam;
}

void MiniGameFrame::ShowInterstitial(std::function<void()> then) {
  if (auto& seam = ShowAdSeam()) {
    seam(std::move(then));
    return;
  }
  Manager::AdsManager::Instance()->Show(CallBack(std::move(then)));
}

void MiniGameFrame::NextRoom(const std::string& scene) {
  auto* hub = Manager::GameManager::Instance();
  auto stack = std::dynamic_pointer_cast<Manager::UIContrl>(hub->UIContrl());
  const std::string active = engine::SceneManager::GetActiveScene().name();
  // A stack named "Map" while "Cooking" is active belongs to another scene, so a new one is made.
  // This must come before the panel opens on it. Without a "Canvas" object the new stack gets a
  // null canvas.
  if (!stack || stack->name != active) {
    engine::Canvas* canvas = nullptr;
    if (engine::GameObject* go = engine::GameObject::Find("Canvas")) canvas = go->GetComponent<engine::Canvas>();
    hub->SetUIContrl(std::make_shared<Manager::UIContrl>(canvas, active));
  }
  LoadingManager::Instance()->NextRoom(scene);
}

}  // namespace Rindle::Game
