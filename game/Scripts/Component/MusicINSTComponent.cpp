/*
 * Plays the first piece of an instrument's group, once on a tap or looped in a hand, and remembers
 * its name so that it can be resumed. The sound item and curPlayingMusic are set together by Start
 * and cleared together on completion or by GetOut. The name and the loop flag are also saved, so
 * InitMusic can start the piece again after the record is loaded.
 */
#include "Scripts/Component/MusicINSTComponent.h"

#include <exception>

#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Core/Const/EffectEvent.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Manager/SoundItem.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/Model/RoomServices.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/core/Transform.h"

namespace Rindle::Component {

using ToolsByTovik::MyTools;

void MusicINSTComponent::Init() {
  BaseComponent::Init();
  DragDrop::Install();
  AddEvent();
}

void MusicINSTComponent::AddEvent() {
  // Only the item is dropped; the remembered name stays for InitMusic.
  sound.reset();
  Seam::RoomServices::Get().AddHideViewListener(NuboAction<>(this, "MusicINSTComponent.InitMusic", [this] { InitMusic(); }));
}

void MusicINSTComponent::RemoveEvent() {
  DragDrop::RemoveEvent(*this);
  // Owner and name must match those in AddEvent. The listener holds a raw pointer to this object,
  // so it has to be gone before destruction ends.
  Seam::RoomServices::Get().RemoveHideViewListener(NuboAction<>(this, "MusicINSTComponent.InitMusic", [] {}));
}

void MusicINSTComponent::OnDestroy() {
  RemoveEvent();
  BaseComponent::OnDestroy();
}

bool MusicINSTComponent::IsPlaying() const { return sound && sound->SoundState == Manager::SoundState::Playing; }

// The item may already be gone by the time it completes; the instrument keeps a handle only.
void MusicINSTComponent::ClearWhenDone() {
  if (!sound) return;
  engine::Ref<MusicINSTComponent> self(this);
  // The item owns this callback, so a shared pointer captured here would make the item keep itself
  // alive.
  std::weak_ptr<Manager::SoundItem> item = sound;
  sound->onCompleted = [self, item] {
    MusicINSTComponent* me = self.get();
    // If another piece has started meanwhile, the old item's completion must not clear the new
    // one's state.
    if (!me || me->sound != item.lock()) return;
    me->curPlayingMusic.clear();
    me->sound.reset();
  };
}

void MusicINSTComponent::Start(const std::string& name) {
  sound = Manager::SoundManager::Instance()->Play(name);
  // The name is kept even when no item came back, so InitMusic can try again.
  curPlayingMusic = name;
}

void MusicINSTComponent::ShowStartEffect() {
  const std::string effect =
      MyTools::IsNull(effectName) ? std::string(Event::EffectEvent::MUSICAL_INSTRUMENTS) : effectName;
  ObjectServices::Get().ShowEffect(effect, transform()->position());
}

void MusicINSTComponent::InitMusic() {
  if (MyTools::IsNull(curPlayingMusic)) return;
  Start(curPlayingMusic);
  if (sound) sound->SetLoop(loop);
  ClearWhenDone();
}

void MusicINSTComponent::TouchUp() {
  DragDrop::Base_TouchUp(*this);
  // A tap during play leaves the running piece alone, and an empty group stays silent.
  if (IsPlaying() || musicGroup.empty()) return;
  Start(musicGroup.front());
  ShowStartEffect();
  ClearWhenDone();
}

void MusicINSTComponent::GoIntoHand() {
  NuboConsole::Log(sound ? sound->name : std::string("null"));
  if (IsPlaying() || musicGroup.empty()) return;
  Start(musicGroup.front());
  // The flag is stored as well as applied, so a resumed piece loops too. No completion handler is
  // attached; GetOut ends the looped play.
  loop = true;
  if (sound) sound->SetLoop(true);
  ShowStartEffect();
}

void MusicINSTComponent::GetOut() {
  if (sound) {
    sound->Pause();
    sound->SetLoop(false);
  }
  sound.reset();
  // With the name cleared, a later InitMusic has nothing to resume.
  curPlayingMusic.clear();
  loop = false;
}

void MusicINSTComponent::Dispose(bool des) {
  DragDrop::Base_Dispose(*this, des);
  if (sound) Manager::SoundManager::Instance()->Stop(sound);
}

void MusicINSTComponent::SaveData() {
  BaseComponent::SaveData();
  jObject["loop"] = loop;
  jObject["cpm"] = curPlayingMusic;
  jObject["efn"] = effectName;
  Model::JObject group = Model::JObject::array();
  for (auto& name : musicGroup) group.push_back(name);
  // The list is stored as JSON text inside one string, which GetData has to parse again.
  jObject["mg"] = Model::RecordJson::Text(group);
}

void MusicINSTComponent::GetData() {
  BaseComponent::GetData();
  using Model::RecordJson::ReadBool;
  using Model::RecordJson::ReadString;
  loop = ReadBool(jObject, "loop");
  curPlayingMusic = ReadString(jObject, "cpm");
  effectName = ReadString(jObject, "efn");
  const std::string mg = ReadString(jObject, "mg");
  // An empty list is the two characters "[]", so text this short leaves the present group
  // untouched.
  if (MyTools::IsNull(mg) || mg.size() <= 2) return;
  try {
    // Parsing comes before clearing, so malformed text keeps the old group. An entry that is not a
    // string throws later: ["a", 5] leaves just "a".
    auto array = Model::JObject::parse(mg);
    musicGroup.clear();
    for (auto& name : array) musicGroup.push_back(name.get<std::string>());
  } catch (const std::exception& e) {
    NuboConsole::LogError(data->instanceId + ": music group unreadable: " + e.what());
  }
}

}  // namespace Rindle::Component
