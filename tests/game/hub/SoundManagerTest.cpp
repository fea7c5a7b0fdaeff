#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "HubFixture.h"
#include "Scripts/Manager/SoundManager.h"
#include "engine/core/GameObject.h"

using Rindle::Manager::SoundItem;
using Rindle::Manager::SoundManager;
using Rindle::Manager::SoundState;

namespace {

class SoundManagerTest : public hub_test::HubFixture {
 protected:
  void SetUp() override {
    HubFixture::SetUp();
    UseTempAssets();
    WriteWav("Audio/x", 0.5);
    WriteWav("Audio/a", 1.0);
    WriteWav("Audio/b", 1.0);
    WriteWav("Audio/y", 0.5);
    WriteWav("Audio/z", 0.5);
    std::vector<std::pair<std::string, std::string>> common = {{"x", "Audio/x"}, {"a", "Audio/a"}, {"b", "Audio/b"}};
    for (int i = 0; i <= 5; ++i) {
      std::string n = "点击物品效果" + std::to_string(i);
      WriteWav("Audio/" + n, 0.2);
      common.push_back({n, "Audio/" + n});
    }
    WriteTable("Data/SoundData/OtherData", {{"a", "Audio/a"}});
    WriteTable("Data/SoundData/CommonData", common);
    sound = SoundManager::Instance();
    sound->onCompleted.AddListener([this] { completions.push_back(Frame()); });
    Run(20);  // every clip of the two tables has arrived
  }

  SoundManager* sound = nullptr;
  std::vector<int> completions;
};

TEST_F(SoundManagerTest, StartsWithFiveIdleItemsAndTheWholeRunTables) {
  EXPECT_EQ(sound->allSounds.size(), 5u);
  for (auto& item : sound->allSounds) {
    EXPECT_TRUE(item->free);
    EXPECT_FALSE(item->SpatialBlend());
  }
  EXPECT_EQ(sound->allInfos.size(), 1u + 9u);
  EXPECT_EQ(sound->commonInfos.size(), 9u);
  // The other table's "a" was loaded first and so answers for the name.
  EXPECT_EQ(sound->GetInfo("a").index, 0);
  EXPECT_EQ(sound->GetInfo("a").isCommon, false);
}

TEST_F(SoundManagerTest, ReplayRestartsTheSameItemWithLoopingOff) {
  auto first = sound->Play("x");
  ASSERT_TRUE(first);
  first->SetLoop(true);
  Run(45);  // past the clip's length: it loops
  EXPECT_TRUE(first->Source()->isPlaying());
  auto second = sound->Play("x");
  EXPECT_EQ(second, first);
  EXPECT_FALSE(second->Loop());
  EXPECT_NEAR(second->Source()->time(), 0.0f, 1e-4);
  EXPECT_EQ(sound->allSounds.size(), 6u);  // one new item for the one sound
  Run(40);
  EXPECT_FALSE(second->Source()->isPlaying());
}

TEST_F(SoundManagerTest, UnknownAndUnloadedNamesLogAndGiveNoItem) {
  EXPECT_EQ(sound->Play("nope"), nullptr);
  EXPECT_TRUE(Logged("nope没有这个音效"));
  EXPECT_TRUE(Logged("没有该音效, name: ab:"));
  EXPECT_EQ(sound->Created(nullptr, "nope"), nullptr);
  EXPECT_TRUE(Logged("没有这个音效nope! 创建失败！"));
}

TEST_F(SoundManagerTest, MusicKeepsItsClipWhileItExists) {
  auto music = sound->PlayBGM("a");
  ASSERT_TRUE(music);
  EXPECT_EQ(music->name, "a");
  EXPECT_TRUE(music->Loop());
  EXPECT_FLOAT_EQ(music->Volume(), 0.8f);
  Run(10);
  // Another name while music plays: the same music goes on.
  EXPECT_EQ(sound->PlayBGM("b"), music);
  EXPECT_EQ(music->name, "a");
  EXPECT_GT(music->Source()->time(), 0.1f);
  // Paused: any name restarts the paused music from its start.
  sound->PauseBGM();
  EXPECT_EQ(music->SoundState, SoundState::Pause);
  EXPECT_EQ(sound->PlayBGM("b"), music);
  EXPECT_EQ(music->name, "a");
  EXPECT_EQ(music->SoundState, SoundState::Playing);
  EXPECT_NEAR(music->Source()->time(), 0.0f, 1e-4);
  EXPECT_TRUE(music->Loop());
  EXPECT_FLOAT_EQ(music->Volume(), 0.8f);
  // Only after StopBGM does a name take effect.
  sound->StopBGM();
  EXPECT_EQ(sound->BGMSound(), nullptr);
  auto next = sound->PlayBGM("b");
  ASSERT_TRUE(next);
  EXPECT_EQ(next->name, "b");
  EXPECT_TRUE(next->Source()->isPlaying());
}

TEST_F(SoundManagerTest, RoomTableCompletesAfterItsLastClipAlsoWhenEmptyOrAlreadyCached) {
  struct Case {
    const char* room;
    std::vector<std::pair<std::string, std::string>> entries;
  };
  const Case cases[] = {
      {"New", {{"y", "Audio/y"}, {"z", "Audio/z"}}},
      {"SharedLast", {}},  // written below: its last entry is the common table's "x" record
      {"Empty", {}},
  };
  for (const Case& c : cases) {
    WriteTable(std::string("Data/SoundData/") + c.room + "Data", c.entries);
    if (std::string(c.room) == "SharedLast") {
      WriteAsset("Data/SoundData/SharedLastData.asset", R"({"infos": [
        {"name": "y2", "index": 5, "abPath": "Audio/y", "loadFinish": false, "isCommon": false},
        {"name": "x", "index": 0, "abPath": "Audio/x", "loadFinish": false, "isCommon": false}]})");
    }
    completions.clear();
    sound->LoadScene(c.room);
    EXPECT_TRUE(completions.empty()) << c.room;  // never inside the call
    Run(10);
    ASSERT_EQ(completions.size(), 1u) << c.room;
    for (auto& [name, path] : c.entries) {
      SoundInfo info = sound->GetInfo(name);
      EXPECT_TRUE(sound->allClips.count(info)) << c.room << " " << name;
    }
    sound->UnLoad();
  }
}

TEST_F(SoundManagerTest, AllClipsOfATableHaveArrivedWhenItCompletes) {
  WriteTable("Data/SoundData/RoomData", {{"y", "Audio/y"}, {"z", "Audio/z"}});
  size_t cachedThen = 0;
  sound->onCompleted.AddListener([&] { cachedThen = sound->allClips.size(); });
  size_t before = sound->allClips.size();
  sound->LoadScene("Room");
  Run(10);
  EXPECT_EQ(cachedThen, before + 2);
}

TEST_F(SoundManagerTest, UnloadingARoomKeepsTheSoundsItSharesWithTheCommonTable) {
  // The room's first and last entries are the very records of the common "x" and "b" (same
  // five fields), so the room's run must not be looked for by its first entry alone.
  WriteTable("Data/SoundData/RoomData", {{"x", "Audio/x"}, {"y", "Audio/y"}, {"b", "Audio/b"}});
  std::vector<SoundInfo> commonBefore = sound->commonInfos;
  sound->LoadScene("Room");
  Run(10);
  std::vector<SoundInfo> room = sound->softInfos;
  ASSERT_EQ(room.size(), 3u);
  auto y = sound->Play("y");
  ASSERT_TRUE(y);
  auto x = sound->Play("x");
  ASSERT_TRUE(x);

  sound->UnLoad();
  EXPECT_TRUE(sound->softInfos.empty());
  EXPECT_EQ(sound->commonInfos, commonBefore);
  // The known sounds are the two whole-run tables again, in their order.
  EXPECT_EQ(sound->allInfos.size(), 1u + commonBefore.size());
  EXPECT_EQ(std::vector<SoundInfo>(sound->allInfos.begin() + 1, sound->allInfos.end()), commonBefore);
  // "y" was the room's own: item disposed, clip dropped.
  EXPECT_EQ(y->SoundState, SoundState::Dispose);
  EXPECT_EQ(sound->Play("y"), nullptr);
  // "x" is still the common table's: it goes on playing and plays again.
  EXPECT_TRUE(x->Source()->isPlaying());
  EXPECT_EQ(sound->Play("x"), x);
}

TEST_F(SoundManagerTest, RoomEntryEqualToACommonEntryIsKeptOnUnload) {
  // Same five fields as the common "x" (index 0): the very same record.
  WriteTable("Data/SoundData/RoomData", {{"x", "Audio/x"}});
  sound->LoadScene("Room");
  Run(5);
  auto x = sound->Play("x");
  ASSERT_TRUE(x);
  sound->UnLoad();
  EXPECT_NE(x->SoundState, SoundState::Dispose);
  EXPECT_EQ(sound->Play("x"), x);
  EXPECT_EQ(sound->allInfos.size(), 10u);
}

TEST_F(SoundManagerTest, ItemCompletionRunsOnceOnTheFirstSilentFrameAndMayReplay) {
  auto item = sound->Play("x");
  ASSERT_TRUE(item);
  std::vector<int> ends;
  int replays = 1;
  std::function<void()> onEnd = [&] {
    ends.push_back(Frame());
    if (replays-- > 0) {
      sound->Play("x")->onCompleted = onEnd;  // the same item, from its own callback
    }
  };
  item->onCompleted = onEnd;
  Run(40);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(item->SoundState, SoundState::Playing);
  Run(40);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_TRUE(item->free);
  EXPECT_EQ(item->SoundState, SoundState::None);
  Run(40);
  EXPECT_EQ(ends.size(), 2u);

  // A stopped item reports on the next frame.
  auto again = sound->Play("x");
  int stopped = 0;
  again->onCompleted = [&] { ++stopped; };
  sound->Stop(again);
  EXPECT_EQ(stopped, 0);
  Run(1);
  EXPECT_EQ(stopped, 1);
}

TEST_F(SoundManagerTest, DelayedStartHoldsWhilePaused) {
  auto item = sound->Play("x");
  item->Stop();
  Run(1);
  item->DePlay(0.5f);
  EXPECT_EQ(item->SoundState, SoundState::Wait);
  EXPECT_FALSE(item->free);
  Run(15);
  item->Pause();
  Run(60);
  EXPECT_EQ(item->SoundState, SoundState::Wait);
  item->UnPause();
  Run(14);
  EXPECT_EQ(item->SoundState, SoundState::Wait);
  Run(3);
  EXPECT_EQ(item->SoundState, SoundState::Playing);
  EXPECT_TRUE(item->Source()->isPlaying());
}

TEST_F(SoundManagerTest, ObjectSoundsStopByNameAndDeadOnesDoNotTakeTheSound) {
  engine::GameObject* toy = engine::GameObject::Create("toy");
  engine::Transform* toyTransform = toy->transform();  // kept as a key only, never used once gone
  auto item3d = sound->Created(toy->transform(), "x");
  ASSERT_TRUE(item3d);
  EXPECT_TRUE(item3d->SpatialBlend());
  EXPECT_EQ(sound->Play(toy->transform()), item3d);
  // A known sound whose clip is not there: no item, the object's item keeps its sound.
  EXPECT_EQ(sound->Play(toy->transform(), SoundInfo{"ghost", 0, "Audio/ghost", false, false}), nullptr);
  EXPECT_EQ(sound->Play(toy->transform(), "b"), item3d);
  EXPECT_EQ(item3d->name, "b");
  sound->Play(toy->transform(), "x");
  auto item2d = sound->Play("x");
  // The object's item carries the sound "x" too, and is the one found for it.
  EXPECT_EQ(item2d, item3d);
  sound->Stop("x");
  EXPECT_EQ(item3d->SoundState, SoundState::Stoped);

  // The object goes away with its scene: its item must not swallow the next "x".
  engine::Object::Destroy(toy);
  Run(1);
  auto played = sound->Play("x");
  ASSERT_TRUE(played);
  EXPECT_NE(played, item3d);
  EXPECT_FALSE(played->SpatialBlend());
  EXPECT_TRUE(played->Source()->isPlaying());
  for (auto& i : sound->allSounds) EXPECT_TRUE(i->Source());
  EXPECT_EQ(sound->Play(toyTransform), nullptr);
}

TEST_F(SoundManagerTest, MuteReachesTheItemsThatExist) {
  auto x = sound->Play("x");
  sound->Mute();
  EXPECT_TRUE(x->Mute());
  auto b = sound->Play("b");  // made after the mute
  EXPECT_FALSE(b->Mute());
  sound->Free();
  EXPECT_FALSE(x->Mute());
}

TEST_F(SoundManagerTest, RandomClickSoundIsOneToFour) {
  std::set<std::string> names;
  for (int i = 0; i < 200; ++i) {
    auto item = sound->PlayRandomClickSound();
    ASSERT_TRUE(item);
    names.insert(item->Info().name);
  }
  EXPECT_EQ(names, (std::set<std::string>{"点击物品效果1", "点击物品效果2", "点击物品效果3", "点击物品效果4"}));
}

TEST_F(SoundManagerTest, MiniGameTableLoadsAndUnloadsByGroup) {
  WriteTable("Data/SoundData/Game/PianoData", {{"p", "Audio/y"}});
  sound->Load("Game/Piano");
  Run(5);
  ASSERT_TRUE(sound->Play("p"));
  sound->UnLoad("Game/Piano");
  EXPECT_EQ(sound->Play("p"), nullptr);
  EXPECT_EQ(sound->allInfos.size(), 10u);
  // A group that is not loaded: nothing happens.
  sound->UnLoad("Game/Piano");
  EXPECT_EQ(sound->allInfos.size(), 10u);
}

}  // namespace
