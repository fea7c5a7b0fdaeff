#pragma once
// The rooms' neighbours bound to the game's own managers: the asset queue (DownLoadManager),
// the loading panel (LoadingManager), sound (SoundManager) and analytics (FirbaseManager).
// Installed by InstallRoomModules at start-up. The room events go to the room set-up table
// (EventManager).
#include "Scripts/Model/RoomServices.h"

namespace Rindle::Seam {

class GameRoomServices : public RoomServices {
 public:
  void LoadPrefab(const std::string& path, PrefabDone done) override;
  void LoadSprite(const std::string& path, SpriteDone done) override;
  void Release(const std::string& path) override;

  void SetABCount(int count) override;
  void LoadingFinish() override;
  void AddHideViewListener(const NuboAction<>& listener) override;
  void RemoveHideViewListener(const NuboAction<>& listener) override;
  void BindTransitions(Manager::SceneModelManager& manager) override;

  void AddSoundCompleted(const NuboAction<>& listener) override;
  void RemoveSoundCompleted(const NuboAction<>& listener) override;
  void LoadSceneSounds(const std::string& room) override;
  void StopAll() override;
  void UnLoad(const std::string& room) override;
  void PlayBGM(const std::string& name) override;
  void Play(const std::string& name) override;

  void LogEvent(const std::string& name, bool timed) override;
  void EndTimeEvent(const std::string& name) override;

  void RaiseRoomEvent(const std::string& room) override;
};

}  // namespace Rindle::Seam
