/*
 * Turns sound tables into playable items. Loading a table adds its entries to allInfos at once,
 * while the clips arrive later through the download queue and land in allClips; a play request by
 * name goes from entry to clip to item, and fails with null while the clip is not there. Items
 * live in allSounds and are stepped through _Update, so adding or removing one means keeping both
 * in step. Unloading takes a table's entries out of allInfos first, then releases the sounds that
 * no remaining entry refers to.
 */
#include "Scripts/Manager/SoundManager.h"

#include <algorithm>

#include "Scripts/Core/Loader/DownLoadManager.h"
#include "Scripts/Core/NuboConsole.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Random.h"

namespace Rindle::Manager {

namespace {
const std::string kTableRoot = "Data/SoundData/";
constexpr float kMusicVolume = 0.8f;
}  // namespace

void SoundManager::Init() {
  MonoSingleton<SoundManager>::Init();
  transform()->SetPosition({0, 0, 0});
  // Loaded ahead of the common table, so when both have an entry of the same name GetInfo returns
  // the one from here.
  Load("Other");
  NuboConsole::Log("SoundManager初数化");
  Load();
  for (int i = 0; i < 5; ++i) {
    auto item = std::make_shared<SoundItem>(transform());
    allSounds.push_back(item);
    Register(item);
  }
}

void SoundManager::Update() { _Update.Invoke(); }

void SoundManager::Register(const Item& item) {
  SoundItem* raw = item.get();
  _Update.AddListener(NuboAction<>(item, "Update", [raw] { raw->Update(); }));
}

void SoundManager::Unregister(const Item& item) {
  // The empty body is just a filler: the item and the "Update" label are what this action shares
  // with the one Register added, so the two places must keep using the same pair.
  _Update.RemoveListener(NuboAction<>(item, "Update", [] {}));
}

void SoundManager::Load() { LoadTable(kTableRoot + "CommonData", TableKind::Common); }

void SoundManager::Load(const std::string& name) {
  // insert reports false when the name is already in the set, so this one call both tests and
  // marks the group.
  if (!m_loadedGroups.insert(name).second) {
    // Entering a game again without having left through its unload (a win that keeps the
    // group) must not stack a second copy of the table.
    engine::Ref<SoundManager> self(this);
    DownLoadManager::Instance()->QueueCallBack([self] {
      if (SoundManager* manager = self.get()) manager->onCompleted.Invoke();
    });
    return;
  }
  LoadTable(kTableRoot + name + "Data", TableKind::Known);
}

void SoundManager::LoadScene(const std::string& name) { LoadTable(kTableRoot + name + "Data", TableKind::Room); }

void SoundManager::LoadTable(const std::string& path, TableKind kind) {
  auto data = SoundData::Load(path);
  if (!data) return;
  // All entries are recorded before any clip is requested, so names resolve right away. Room
  // entries are also kept in softInfos, which is the list UnLoad() later releases.
  for (const SoundInfo& info : data->infos) {
    allInfos.push_back(info);
    if (kind == TableKind::Common) commonInfos.push_back(info);
    if (kind == TableKind::Room) softInfos.push_back(info);
  }
  auto* down = DownLoadManager::Instance();
  engine::Ref<SoundManager> self(this);
  bool lastRequested = false;
  const size_t count = data->infos.size();
  for (size_t i = 0; i < count; ++i) {
    const SoundInfo& info = data->infos[i];
    if (HasClip(info)) continue;
    // Completion hangs on the table's final entry. With three entries of which the third is
    // cached, the loop skips it, lastRequested stays false and the event is queued below; if the
    // third is not cached, its own callback raises the event.
    const bool last = i + 1 == count;
    lastRequested = lastRequested || last;
    down->LoadAsync<engine::AudioClip>(
        info.abPath,
        [self, info, last](std::shared_ptr<engine::AudioClip> clip) {
          SoundManager* manager = self.get();
          if (!manager) return;
          // try_emplace keeps a clip that is already cached, so when two tables requested the same
          // entry the later arrival does not replace the first.
          manager->allClips.try_emplace(info, std::move(clip));
          if (last) manager->onCompleted.Invoke();
        },
        ".mp3");
  }
  // A table whose last clip is cached already (or that is empty) still finishes: a room waits
  // for this event before it counts its sounds as arrived.
  if (!lastRequested) {
    down->QueueCallBack([self] {
      if (SoundManager* manager = self.get()) manager->onCompleted.Invoke();
    });
  }
}

SoundInfo SoundManager::GetInfo(const std::string& name) const {
  for (const SoundInfo& info : allInfos)
    if (info.name == name) return info;
  return SoundInfo{};
}

SoundManager::Item SoundManager::Contains(const SoundInfo& info) {
  for (size_t i = 0; i < allSounds.size();) {
    const Item& item = allSounds[i];
    // An item whose object has gone (a room object's 3D item) would take the sound and play
    // nothing; it leaves the list instead.
    if (!item->Source()) {
      // Unregister has to come before the erase, because item refers to the vector slot that the
      // erase overwrites. The index stays put, as the next element moves into this place.
      Unregister(item);
      allSounds.erase(allSounds.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (item->Info().name == info.name && item->Info().abPath == info.abPath) return item;
    ++i;
  }
  return nullptr;
}

SoundManager::Item SoundManager::GetItem() {
  for (size_t i = 0; i < allSounds.size();) {
    if (!allSounds[i]->Source()) {
      Unregister(allSounds[i]);
      allSounds.erase(allSounds.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  // The new item carries an empty record until the caller gives it a clip, so Contains cannot
  // match it to a sound before that.
  auto item = std::make_shared<SoundItem>(transform());
  Register(item);
  allSounds.push_back(item);
  return item;
}

SoundManager::Item SoundManager::Play(const SoundInfo& info) {
  auto clip = allClips.find(info);
  if (clip == allClips.end()) {
    NuboConsole::LogError("没有该音效, name:" + info.name + " ab:" + info.abPath);
    return nullptr;
  }
  Item item = Contains(info);
  if (!item) {
    item = GetItem();
    item->SetClip(clip->second, info);
  }
  // Stop before ResumePlay restarts a sound that is still running, and drops a loop setting left
  // from earlier use. The volume is not reset.
  item->Stop();
  item->ResumePlay();
  return item;
}

SoundManager::Item SoundManager::Play(const std::string& name) {
  SoundInfo info = GetInfo(name);
  // An unknown name is logged but still passed on; the blank record then normally finds no clip,
  // and Play(info) returns null.
  if (info.name.empty() && info.abPath.empty()) NuboConsole::LogError(name + "没有这个音效");
  return Play(info);
}

SoundManager::Item SoundManager::PlayRandomClickSound() {
  // The number drawn is the suffix of the name, so a draw of 3 asks for the entry 点击物品效果3.
  return Play("点击物品效果" + std::to_string(engine::Random::Range(1, 5)));
}

SoundManager::Item SoundManager::SpatialItemOf(engine::Transform* t) {
  auto it = allSpatialBlends.find(t);
  if (it == allSpatialBlends.end()) return nullptr;
  // An address may be reused by a later object: the entry counts only for its own transform.
  if (it->second->transform.get() != t || !it->second->Source()) {
    // Drops just the map entry; the item itself leaves allSounds when Contains or GetItem next
    // comes across its dead source.
    allSpatialBlends.erase(it);
    return nullptr;
  }
  return it->second;
}

// Prepares the object's item without starting it; Play(t) does that. The clip must have arrived
// already.
SoundManager::Item SoundManager::Created(engine::Transform* t, const SoundInfo& info) {
  auto clip = allClips.find(info);
  if (clip == allClips.end() || !t) {
    NuboConsole::LogError("没有这个音效" + info.ToString() + "! 创建失败！");
    return nullptr;
  }
  // One item per object: a second creation gives the object's item the new sound.
  if (Item existing = SpatialItemOf(t)) {
    existing->SetClip(clip->second, info);
    return existing;
  }
  auto item = std::make_shared<SoundItem>(t, true);
  item->SetClip(clip->second, info);
  Register(item);
  allSounds.push_back(item);
  allSpatialBlends[t] = item;
  return item;
}

SoundManager::Item SoundManager::Created(engine::Transform* t, const std::string& name) {
  SoundInfo info = GetInfo(name);
  if (info.name.empty() && info.abPath.empty()) {
    NuboConsole::LogError("没有这个音效" + name + "! 创建失败！");
    return nullptr;
  }
  return Created(t, info);
}

SoundManager::Item SoundManager::Play(engine::Transform* t) {
  Item item = SpatialItemOf(t);
  if (!item) return nullptr;
  item->Stop();
  item->ResumePlay();
  return item;
}

SoundManager::Item SoundManager::Play(engine::Transform* t, const SoundInfo& info) {
  Item item = SpatialItemOf(t);
  NuboConsole::Log(item != nullptr);
  if (!item) return nullptr;
  auto clip = allClips.find(info);
  // Checked before the item is touched, so a missing clip leaves the object's current sound as it
  // was.
  if (clip == allClips.end()) {
    NuboConsole::LogError("没有该音效, name:" + info.name + " ab:" + info.abPath);
    return nullptr;
  }
  item->SetClip(clip->second, info);
  item->Stop();
  item->ResumePlay();
  return item;
}

SoundManager::Item SoundManager::Play(engine::Transform* t, const std::string& name) {
  SoundInfo info = GetInfo(name);
  NuboConsole::Log("info.name" + info.name);
  if (info.name.empty() && info.abPath.empty()) {
    NuboConsole::LogError("没有这条音效！" + info.name + info.abPath + name);
    return nullptr;
  }
  return Play(t, info);
}

SoundManager::Item SoundManager::PlayBGM(const std::string& name) {
  if (!m_bgm || !m_bgm->Source()) {
    m_bgm = Play(name);
    if (m_bgm) {
      // Looping is set after Play, which goes through Stop and would clear it.
      m_bgm->SetLoop(true);
      m_bgm->SetVolume(kMusicVolume);
    }
    return m_bgm;
  }
  // While music exists the name is not consulted: playing music keeps its clip, any other
  // state restarts it.
  if (m_bgm->SoundState == SoundState::Playing) return m_bgm;
  m_bgm->Stop();
  m_bgm->ResumePlay();
  m_bgm->SetLoop(true);
  m_bgm->SetVolume(kMusicVolume);
  return m_bgm;
}

SoundManager::Item SoundManager::PlayBGM() {
  if (m_bgm && m_bgm->Source()) {
    // Without a Stop first, the loop setting survives, so music halted by PauseBGM goes on
    // looping.
    m_bgm->ResumePlay();
    m_bgm->SetVolume(kMusicVolume);
  }
  return m_bgm;
}

void SoundManager::Stop(const Item& item) {
  if (!item) return;
  // Items that have been released are no longer in the list and are ignored.
  if (std::find(allSounds.begin(), allSounds.end(), item) != allSounds.end()) item->Stop();
}

void SoundManager::Stop(engine::Transform* t) {
  if (Item item = SpatialItemOf(t)) item->Stop();
}

void SoundManager::Stop(const SoundInfo& info) {
  if (!HasClip(info)) return;
  if (Item item = Contains(info)) item->Stop();
}

// Compares with the item's own name, which SetClip takes from the clip asset and not from the
// table entry. Several items may match, and each of them is stopped.
void SoundManager::Stop(const std::string& name) {
  for (const Item& item : allSounds)
    if (item->name == name) item->Stop();
}

void SoundManager::StopAll() {
  for (const Item& item : allSounds)
    if (item->Source() && item->SoundState != SoundState::Dispose) item->Stop();
}

void SoundManager::StopBGM() {
  Stop(m_bgm);
  // Forgetting the item lets the next PlayBGM(name) consult its name again.
  m_bgm = nullptr;
}

void SoundManager::PauseBGM() {
  if (m_bgm) m_bgm->Pause();
}

void SoundManager::Mute() {
  for (const Item& item : allSounds)
    if (item->Source()) item->SetMute(true);
}

void SoundManager::Free() {
  for (const Item& item : allSounds)
    if (item->Source()) item->SetMute(false);
}

void SoundManager::UnLoad() {
  // Done before the early return, so the 3D items are forgotten even when the room had no table.
  allSpatialBlends.clear();
  if (softInfos.empty()) return;
  std::vector<SoundInfo> table = std::move(softInfos);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  softInfos.clear();
  ReleaseTable(table);
}

void SoundManager::UnLoad(const std::string& name) {
  // Clearing the mark lets a later Load(name) read the table again.
  m_loadedGroups.erase(name);
  auto data = SoundData::Load(kTableRoot + name + "Data");
  if (!data || data->infos.empty()) return;
  if (std::find(allInfos.begin(), allInfos.end(), data->infos.front()) == allInfos.end()) return;
  ReleaseTable(data->infos);
}

void SoundManager::ReleaseTable(const std::vector<SoundInfo>& table) {
  // The table's own run: the latest place where all its entries follow each other. Searching
  // for the first entry alone would hit an equal entry of another table (a room table may
  // share sounds with the common one) and cut that table instead.
  const size_t n = table.size();
  bool removed = false;
  // Guards the unsigned subtraction below, which would wrap if the table were longer than the
  // list.
  if (allInfos.size() >= n) {
    // Runs from the last possible start down to 0. With the list A B C A B and the table A B, the
    // first start tried is 3; it matches and A B C remains, so both sounds are still held and keep
    // their clips.
    for (size_t start = allInfos.size() - n + 1; start-- > 0;) {
      if (std::equal(table.begin(), table.end(), allInfos.begin() + static_cast<std::ptrdiff_t>(start))) {
        allInfos.erase(allInfos.begin() + static_cast<std::ptrdiff_t>(start),
                       allInfos.begin() + static_cast<std::ptrdiff_t>(start + n));
        removed = true;
        break;
      }
    }
  }
  if (!removed) {
    // Not one run any more: drop each entry once, from the latest.
    for (const SoundInfo& info : table) {
      auto it = std::find(allInfos.rbegin(), allInfos.rend(), info);
      // A reverse iterator's base() lies one element further on, so it is advanced once to make
      // base() point at the entry found.
      if (it != allInfos.rend()) allInfos.erase(std::next(it).base());
    }
  }
  for (const SoundInfo& info : table) {
    // A sound another loaded table still holds keeps its item and its clip.
    if (std::find(allInfos.begin(), allInfos.end(), info) != allInfos.end()) continue;
    Item item = Contains(info);
    if (item) {
      allSounds.erase(std::find(allSounds.begin(), allSounds.end(), item));
      // Stop and SetClip need a live source, so Dispose comes last. Clearing the clip gives up the
      // item's share of it before the cache drops its own. As the item is unregistered, no further
      // Update reports its end.
      item->Stop();
      item->SetClip(nullptr, SoundInfo{});
      item->free = true;
      Unregister(item);
      item->Dispose();
    }
    allClips.erase(info);
    DownLoadManager::Instance()->SubRefrenceCount("Audio/" + info.abPath);
  }
}

}  // namespace Rindle::Manager
