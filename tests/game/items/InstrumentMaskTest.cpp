/*
 * Checks an instrument that plays music when dropped, held or restored from a record, and a mask
 * that cuts a box out of a picture. The instrument tests first install a sound table with a single
 * silent clip, then drive the component through its touch and hand calls while frames run, and
 * read back both the component and the manager's list of sounds. The restore and mask tests write
 * stored keys into jObject, call GetData to take them in, and run a frame before checking.
 */
#include <fstream>
#include <string>
#include <vector>

#include "Scripts/Component/MaskComponent.h"
#include "Scripts/Component/MusicINSTComponent.h"
#include "Scripts/Manager/SoundItem.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/Model/RoomServices.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "game/items/ItemsFixture.h"

namespace items_test {
namespace {

using Rindle::Component::MaskComponent;
using Rindle::Component::MusicINSTComponent;
using Rindle::Manager::SoundManager;
using Rindle::Manager::SoundState;

class InstrumentMaskTest : public ItemsFixture {
 protected:
  InstrumentMaskTest() : ItemsFixture({.audio = true, .playing = true}) {}
  // The sound manager with one table holding the instruments' 1-second music "tune".
  SoundManager* Sounds() {
    // The table names the clip without its extension: "Audio/tune" refers to the file
    // "Audio/tune.wav".
    UseAssets({{"Audio/tune.wav", game_test::SilentWav(1.0)},
               {"Data/SoundData/OtherData.asset", R"({"infos": []})"},
               {"Data/SoundData/CommonData.asset",
                R"({"infos": [{"name": "tune", "index": 0, "abPath": "Audio/tune", "loadFinish": false, "isCommon": true}]})"}});
    SoundManager* sound = SoundManager::Instance();
    Run(10);  // the clip has arrived
    return sound;
  }
  MusicINSTComponent* Instrument(const std::string& id) {
    auto* inst = MakeObject<MusicINSTComponent>(id, ComponentType::Default, {0, 0, 0});
    inst->data->canDrag = true;
    inst->musicGroup = {"tune"};
    Run(1);
    return inst;
  }
  // Counts over the whole manager, so a second copy of the tune started beside the first would
  // show up as 2.
  static int Playing(SoundManager* sound) {
    int n = 0;
    for (auto& item : sound->allSounds) n += item->SoundState == SoundState::Playing ? 1 : 0;
    return n;
  }
};

TEST_F(InstrumentMaskTest, ADropPlaysTheMusicOnceAndAHandLoopsIt) {
  SoundManager* sound = Sounds();
  auto* inst = Instrument("drum");
  inst->TouchUp();
  ASSERT_TRUE(inst->sound);
  EXPECT_EQ(inst->curPlayingMusic, "tune");
  EXPECT_FALSE(inst->sound->Loop()) << "a drop plays once";
  auto first = inst->sound;
  Run(6);
  inst->TouchUp();  // dropped again while its music still plays
  EXPECT_EQ(inst->sound, first);
  EXPECT_EQ(Playing(sound), 1);
  // At 60 frames per second, 90 frames are 1.5 s, which outlasts the 1-second clip.
  Run(90);  // the music has ended: nothing is left playing or remembered
  EXPECT_FALSE(inst->sound);
  EXPECT_EQ(inst->curPlayingMusic, "");

  // Held, it loops until the hand lets it go; the record keeps what plays and its looping.
  inst->GoIntoHand();
  ASSERT_TRUE(inst->sound);
  EXPECT_TRUE(inst->sound->Loop());
  inst->SaveData();
  EXPECT_EQ(inst->jObject["cpm"], "tune");
  EXPECT_EQ(inst->jObject["loop"], true);
  Run(150);
  EXPECT_EQ(inst->curPlayingMusic, "tune") << "still looping after 2.5 s";
  // Keep the item itself: GetOut empties inst->sound, and the last check needs the state of what
  // was playing.
  auto held = inst->sound;
  inst->GetOut();
  EXPECT_FALSE(inst->sound);
  EXPECT_FALSE(inst->loop);
  EXPECT_NE(held->SoundState, SoundState::Playing);
}

TEST_F(InstrumentMaskTest, AStoredLoopResumesWhenTheRoomHasLoaded) {
  SoundManager* sound = Sounds();
  auto* inst = MakeObject<MusicINSTComponent>("bell", ComponentType::Default, {0, 0, 0});
  inst->jObject["cpm"] = "tune";
  inst->jObject["loop"] = true;
  // The group is stored as a string with a JSON array inside it, not as an array, so GetData has
  // to unpack the text.
  inst->jObject["mg"] = "[\n  \"tune\"\n]";
  inst->GetData();
  Run(1);
  EXPECT_EQ(inst->musicGroup, std::vector<std::string>{"tune"});
  EXPECT_EQ(Playing(sound), 0) << "nothing plays before the loading panel hides";
  Rindle::Seam::RoomServices::Get().hideViewEvent.Invoke();
  ASSERT_TRUE(inst->sound);
  EXPECT_TRUE(inst->sound->Loop());
  // A tune played once would end after about 60 of these 150 frames, so one still playing shows
  // that the stored loop flag was used.
  Run(150);
  EXPECT_EQ(inst->curPlayingMusic, "tune");
  EXPECT_EQ(Playing(sound), 1);
}

TEST_F(InstrumentMaskTest, AShowMaskRecordCutsOutItsBoxAtTheCentre) {
  engine::InstallRenderModule();  // the shipped square picture
  auto* frame = MakeObject<MaskComponent>("frame", ComponentType::Mask, {0, 0, 0});
  frame->jObject["m"] = 2;
  // The s keys give the size of the box and the c keys its centre: 1 wide and 2 high, centred at
  // (0.5, -0.25).
  for (auto [k, v] : {std::pair{"sx", 1.0f}, {"sy", 2.0f}, {"sz", 1.0f}, {"cx", 0.5f}, {"cy", -0.25f}, {"cz", 0.0f}})
    frame->jObject[k] = v;
  frame->GetData();
  Run(1);
  engine::Transform* cut = frame->transform()->Find("mask2d");
  ASSERT_NE(cut, nullptr);
  EXPECT_NEAR(cut->localPosition().x, 0.5f, 1e-5);
  EXPECT_NEAR(cut->localPosition().y, -0.25f, 1e-5);
  auto* mask = cut->gameObject()->GetComponent<engine::SpriteMask>();
  ASSERT_NE(mask, nullptr);
  ASSERT_TRUE(mask->sprite());
  // The cut-out gets its size by scaling the sprite, so the product is checked and not the scale:
  // a picture 0.5 wide would need an x scale of 2 to fill a width of 1.
  const engine::Vector3 size = mask->sprite()->bounds().size();
  EXPECT_NEAR(size.x * cut->localScale().x, 1.0f, 1e-4);
  EXPECT_NEAR(size.y * cut->localScale().y, 2.0f, 1e-4);
  // The plain models add nothing.
  auto* plain = MakeObject<MaskComponent>("plain", ComponentType::Mask, {3, 0, 0});
  plain->jObject["m"] = 1;
  plain->GetData();
  Run(1);
  EXPECT_EQ(plain->transform()->Find("mask2d"), nullptr);
}

}  // namespace
}  // namespace items_test
