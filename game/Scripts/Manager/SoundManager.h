#pragma once
// Every sound of the game, asked for by name from the sound tables: two tables for the whole
// run ("Data/SoundData/OtherData", "Data/SoundData/CommonData"), one per room while it is
// shown, one per mini-game while it runs. Clips come through the asset queue and are cached
// per table entry. One 2D item per distinct sound (a replay restarts it), one 3D item per room
// object, one background-music item.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Scripts/Core/MonoSingleton.h"
#include "Scripts/Core/NuboEvent.h"
#include "Scripts/Data/SoundData.h"
#include "Scripts/Manager/SoundItem.h"
#include "engine/audio/AudioClip.h"

namespace Rindle::Manager {

class SoundManager : public Core::MonoSingleton<SoundManager> {
 public:
  using Item = std::shared_ptr<SoundItem>;

  std::map<SoundInfo, std::shared_ptr<engine::AudioClip>> allClips;
  std::vector<Item> allSounds;
  std::vector<SoundInfo> allInfos;
  std::vector<SoundInfo> commonInfos;
  std::vector<SoundInfo> softInfos;
  std::map<engine::Transform*, Item> allSpatialBlends;
  NuboEvent<> _Update;
  // Raised when a table's last clip has arrived (also for an empty table, or one whose clips
  // were all cached already: one frame later, in queue order).
  NuboEvent<> onCompleted;

  const Item& BGMSound() const { return m_bgm; }
  void SetBGMSound(Item item) { m_bgm = std::move(item); }

  void Init() override;

  // Common table.
  void Load();
  // "Data/SoundData/" + name + "Data" ("Other", or "Game/" + a mini-game scene). A group that
  // is loaded already adds nothing (its completion is still raised, one frame later).
  void Load(const std::string& name);
  bool IsLoaded(const std::string& name) const { return m_loadedGroups.count(name) != 0; }
  // The room's table.
  void LoadScene(const std::string& name);
  // Drops the room's table (and forgets the 3D items of its objects).
  void UnLoad();
  // Drops the table that Load(name) loaded.
  void UnLoad(const std::string& name);

  Item Play(const std::string& name);
  Item Play(const SoundInfo& info);
  Item PlayRandomClickSound();
  Item Created(engine::Transform* transform, const std::string& name);
  Item Created(engine::Transform* transform, const SoundInfo& info);
  Item Play(engine::Transform* transform);
  Item Play(engine::Transform* transform, const SoundInfo& info);
  Item Play(engine::Transform* transform, const std::string& name);
  Item PlayBGM(const std::string& name);
  Item PlayBGM();

  void Stop(const Item& item);
  void Stop(engine::Transform* transform);
  void Stop(const SoundInfo& info);
  void Stop(const std::string& name);
  void StopAll();
  void StopBGM();
  void PauseBGM();
  // Mute and un-mute every item that exists now (items made later are not muted).
  void Mute();
  void Free();

  // The first known entry named `name`, or an empty record.
  SoundInfo GetInfo(const std::string& name) const;
  // The first live item whose current sound has the entry's name and clip path.
  Item Contains(const SoundInfo& info);
  // A new 2D item on this object.
  Item GetItem();

 protected:
  void Update() override;

 private:
  enum class TableKind { Known, Common, Room };
  void LoadTable(const std::string& path, TableKind kind);
  void Register(const Item& item);
  void Unregister(const Item& item);
  Item SpatialItemOf(engine::Transform* transform);
  // Removes `table`'s run of entries from the known sounds and releases what no other table
  // still holds.
  void ReleaseTable(const std::vector<SoundInfo>& table);
  bool HasClip(const SoundInfo& info) const { return allClips.count(info) != 0; }

  Item m_bgm;
  std::set<std::string> m_loadedGroups;
};

}  // namespace Rindle::Manager
