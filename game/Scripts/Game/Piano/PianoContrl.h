#pragma once
// The piano songs game (scene "Piano"). One of two songs is chosen at random; a marker sits on
// the key to play next and a coloured marker shows the note on the score page, one page per line
// of the song. Every key sounds; the expected key also sparkles and moves both markers on. After
// the last note the victory effect plays and the game leaves as through Back.
//
// Scene: the keys are the controller's direct children (in key order, each with PianoKey, a
// MyButton_Game over a box collider and a sprite renderer); its children "PianoScore" (the page,
// whose first child is the note marker), "Title" and "Y_yinyue_13" (the key marker); the field
// `sprites` holds the four title pictures (小星星 and 欢乐颂 in Chinese, then in English).
// Data: "TextAsset/MusicKeys" ({"0": [KeyPos...], "1": ...}, one list per line of both songs),
// the pages "Atlas/Piano/Y_yinyue_16".."19" and "_22".."24", the pressed key "Atlas/Piano/
// Y_yinyue_2", and the key sounds "0".."5" of the group "Game/Piano".
//
// Pages are kept by line: a page that does not come leaves its line without a picture rather
// than shifting later pages; marker lists shorter than their line leave the note marker where it
// was. The win continuation does nothing once the controller is gone.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Scripts/Game/Piano/KeyPos.h"
#include "Scripts/Game/Piano/PianoKey.h"
#include "Scripts/Tools/Timer/Timer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Rindle::Game {

class PianoContrl : public engine::Behaviour {
 public:
  class music {
   public:
    std::vector<std::vector<int>> song;
    std::vector<std::shared_ptr<engine::Sprite>> sprites;  // one slot per line; null when missing
    std::vector<std::vector<KeyPos>> keyTips;
    std::string name;
  };

  std::vector<engine::Ref<PianoKey>> pianoKeys;
  std::shared_ptr<engine::Sprite> pressSpr;
  std::shared_ptr<engine::Sprite> upSpr;
  std::vector<int> pianoScore2{2, 2, 3, 4, 4, 3, 2, 1, 0, 0, 1, 2, 1, 0, 0};
  std::vector<int> pianoScore3{1, 1, 2, 0, 1, 2, 3, 2, 0, 1, 2, 3, 2, 1, 0, 1, 4, 2};
  std::vector<int> pianoScore1{2, 2, 3, 4, 4, 3, 2, 1, 0, 0, 1, 2, 2, 1, 1};
  std::vector<int> pianoScore4{0, 0, 4, 4, 5, 5, 4, 3, 3, 2, 2, 1, 1, 0};
  std::vector<int> pianoScore5{4, 4, 3, 3, 2, 2, 1, 4, 4, 3, 3, 2, 2, 1};
  std::vector<music> musics;
  std::vector<int> currentPianoScore;
  std::vector<std::shared_ptr<engine::Sprite>> pianoScoreSprs;
  engine::Ref<engine::SpriteRenderer> pianoScoreSR;
  engine::Ref<engine::SpriteRenderer> titleSR;
  engine::Ref<engine::Transform> tipTf;
  engine::Ref<engine::SpriteRenderer> keyTipSr;
  int index_note = 0;
  int index_score = 0;
  music currentmusic;
  std::vector<KeyPos> curKeyTips;
  std::vector<std::vector<KeyPos>> allKeyPos;
  std::vector<std::shared_ptr<engine::Sprite>> sprites;

  static constexpr const char* SceneName = "Piano";
  static constexpr const char* MarkerTable = "TextAsset/MusicKeys";

  void GetKey();
  void LoadAsset();
  void Init();
  void Tip();
  void backscene();
  // A click of the key.
  void KeyPress(PianoKey* key);
  bool Won() const { return m_won; }

  // Reads the marker table text: list k is the array under the key "k", for k from 0 to the
  // number of keys − 1. Lists that are missing or malformed come back empty (logged).
  static std::vector<std::vector<KeyPos>> ParseKeyTable(std::string_view text);

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void SetUp();
  void CollectScene();
  void ShowPage(int line);
  void ShowMarkers(bool shown);
  std::vector<std::vector<KeyPos>> MarkerLists(int from, int count) const;

  ToolsByTovik::Timer::Timer m_setUpTimer;
  bool m_won = false;
};

}  // namespace Rindle::Game
