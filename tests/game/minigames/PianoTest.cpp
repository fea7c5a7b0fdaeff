// The piano songs: a song is won by its notes in order (wrong keys only sound, a repeated note
// needs two presses), the pages follow the lines, the title follows the language, and the win's
// way out acts only for the game still being played.
#include "MiniGameFixture.h"
#include "Scripts/Game/Piano/PianoContrl.h"
#include "Scripts/Manager/EffectManager.h"

namespace minigames_test {
namespace {

using Rindle::Game::PianoContrl;

class Piano : public MiniGameFixture {
 protected:
  void Start(bool mapRun = false) {
    Enter("Piano", mapRun);
    piano = engine::FindObjectOfType<PianoContrl>();
    ASSERT_NE(piano, nullptr);
    ASSERT_EQ(piano->pianoKeys.size(), 6u);
    ASSERT_EQ(piano->musics.size(), 2u);
  }
  // Makes song `i` the one being played, as the set-up's draw would.
  void Choose(std::size_t i) {
    for (int guard = 0; guard < 200 && piano->currentmusic.name != piano->musics[i].name; ++guard) piano->Init();
    ASSERT_EQ(piano->currentmusic.name, piano->musics[i].name);
    piano->Tip();
  }
  PianoKey* Key(int k) const { return piano->pianoKeys[static_cast<std::size_t>(k)].get(); }
  int Expected() const { return piano->currentPianoScore[static_cast<std::size_t>(piano->index_note)]; }
  PianoContrl* piano = nullptr;
};

TEST_F(Piano, EachSongIsWonByItsNotesLineByLine) {
  Start();
  struct Song {
    std::size_t index;
    const char* name;
    int notes;
    std::vector<std::string> pages;
  };
  for (const Song& s : {Song{0, "欢乐颂", 63, {"Y_yinyue_16", "Y_yinyue_17", "Y_yinyue_18", "Y_yinyue_19"}},
                        Song{1, "小星星", 42, {"Y_yinyue_22", "Y_yinyue_23", "Y_yinyue_24"}}}) {
    SCOPED_TRACE(s.name);
    Choose(s.index);
    int presses = 0;
    while (!piano->Won() && presses < 200) {
      ASSERT_NE(piano->pianoScoreSR->sprite(), nullptr);
      EXPECT_EQ(piano->pianoScoreSR->sprite()->name(), s.pages[static_cast<std::size_t>(piano->index_score)]);
      EXPECT_EQ(piano->tipTf->parent(), Key(Expected())->transform()) << "the marker sits on the key to play";
      const KeyPos& marker = piano->curKeyTips[static_cast<std::size_t>(piano->index_note)];
      EXPECT_NEAR(piano->keyTipSr->transform()->localPosition().x, marker.localPosintion.x, 1e-5);
      piano->KeyPress(Key(Expected()));
      ++presses;
    }
    EXPECT_EQ(presses, s.notes);
    EXPECT_FALSE(piano->tipTf->gameObject()->activeSelf()) << "both markers hide";
    EXPECT_FALSE(piano->keyTipSr->gameObject()->activeSelf());
    // After the last note keys still sound, and nothing moves.
    const int note = piano->index_note, line = piano->index_score;
    piano->KeyPress(Key(3));
    EXPECT_TRUE(Playing("3"));
    EXPECT_EQ(piano->index_note, note);
    EXPECT_EQ(piano->index_score, line);
    // The next song starts from its first note (as a new entry would).
    piano->Init();
  }
}

TEST_F(Piano, WrongKeysOnlySoundAndARepeatedNoteTakesTwoPresses) {
  Start();
  Choose(0);  // 2, 2, 3, ...
  piano->KeyPress(Key(0));
  EXPECT_TRUE(Playing("0"));
  EXPECT_EQ(piano->index_note, 0);
  EXPECT_EQ(Key(0)->Sr()->sprite(), piano->pressSpr) << "a pressed key shows it";
  Seconds(0.3f);
  EXPECT_EQ(Key(0)->Sr()->sprite(), piano->upSpr);
  piano->KeyPress(Key(2));
  EXPECT_EQ(piano->index_note, 1);
  EXPECT_EQ(piano->tipTf->parent(), Key(2)->transform()) << "the same key again";
  piano->KeyPress(Key(2));
  EXPECT_EQ(piano->index_note, 2);
  EXPECT_EQ(piano->tipTf->parent(), Key(3)->transform());
}

TEST_F(Piano, TitleFollowsTheLanguage) {
  struct Case {
    engine::SystemLanguage language;
    std::size_t song;
    const char* title;
  };
  for (const Case& c : {Case{engine::SystemLanguage::ChineseSimplified, 0, "title_hlz_zh"},
                        Case{engine::SystemLanguage::ChineseSimplified, 1, "title_xxx_zh"},
                        Case{engine::SystemLanguage::English, 0, "title_hlz_en"},
                        Case{engine::SystemLanguage::English, 1, "title_xxx_en"}}) {
    SCOPED_TRACE(c.title);
    engine::Platform::SetSystemLanguage(c.language);
    ToolsByTovik::MyTools::ResetIsChinese();
    if (!piano) Start();
    Choose(c.song);
    ASSERT_NE(piano->titleSR->sprite(), nullptr);
    EXPECT_EQ(piano->titleSR->sprite()->name(), c.title);
  }
}

TEST_F(Piano, AMissingPageLeavesItsLineEmptyAndTheOthersInPlace) {
  ShadowAssets assets({"Resources/Atlas/Piano/Y_yinyue_17"});
  Start();
  const auto& pages = piano->musics[0].sprites;
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(pages[1], nullptr);
  ASSERT_NE(pages[2], nullptr);
  EXPECT_EQ(pages[2]->name(), "Y_yinyue_18");
  ASSERT_NE(pages[3], nullptr);
  EXPECT_EQ(pages[3]->name(), "Y_yinyue_19");
}

TEST_F(Piano, BackDuringTheVictoryLeavesOnceAndTheEffectsStopDoesNothing) {
  Start();
  Choose(1);
  while (!piano->Won()) piano->KeyPress(Key(Expected()));
  Click("Canvas/Back");
  EXPECT_EQ(ads, 1);
  EXPECT_EQ(lm->TargetScene(), "MusicRoom");
  // The effect stops during the transition or in the room: no second ad, no second exit.
  Seconds(5.0f);
  EXPECT_TRUE(Rindle::Manager::EffectManager::Instance()->FindAllActiveEffect().empty());
  EXPECT_EQ(ads, 1);
  int exits = 0;
  for (const auto& e : events) exits += e == "退出音乐室小游戏！";
  EXPECT_EQ(exits, 1);
}

}  // namespace
}  // namespace minigames_test
