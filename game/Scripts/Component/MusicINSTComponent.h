#pragma once
// A musical instrument or music player: dropped, it plays the first music of its group once;
// held in a hand (or started by the music room's set-up) it loops it until it leaves the hand.
// What plays, and whether it loops, is stored with the room and resumed once the room has
// finished loading.
//
// Record keys beside the base ones: "loop", "cpm" (the music playing), "efn" (the effect shown
// when it starts), "mg" (the music group as the text of a JSON array).
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/DragDrop.h"

namespace Rindle::Manager {
class SoundItem;
}

namespace Rindle::Component {

class MusicINSTComponent : public BaseComponent, public IDragKind {
 public:
  std::vector<std::string> musicGroup;
  std::string effectName;
  std::string curPlayingMusic;
  bool loop = false;
  std::shared_ptr<Manager::SoundItem> sound;

  void Init() override;
  void Dispose(bool des) override;
  void SaveData() override;
  void GetData() override;
  void TouchUp() override;
  virtual void AddEvent();
  virtual void RemoveEvent();

  // A hand took the instrument: loop the first music.
  void GoIntoHand();
  // The instrument left the hand: stop.
  void GetOut();
  // Resumes a stored playing music (the loading panel's hide).
  void InitMusic();
  bool IsPlaying() const;

 protected:
  void OnDestroy() override;

 private:
  void Start(const std::string& name);
  void ShowStartEffect();
  void ClearWhenDone();
};

}  // namespace Rindle::Component
