/*
 * Tests room props one by one: clock, shape changer, books, animals, the sun and moon switch, and
 * photos. A typical test builds the component with MakeObject, adds the named child objects it
 * works with, fills jObject and calls GetData where stored state matters, then runs a frame so
 * that set-up is done before the checks. Language, play mode, the clock's time source and the data
 * folder outlive a single test, so whatever a test changes there is put back by TearDown or by a
 * local object's destructor.
 */
#include <filesystem>
#include <fstream>

#include "Scripts/Component/Animals/AnimalsComponent.h"
#include "Scripts/Component/BookComonent.h"
#include "Scripts/Component/ChangeShapeComponent.h"
#include "Scripts/Component/ClockComponent.h"
#include "Scripts/Component/CupComponent.h"
#include "Scripts/Component/FoodComponent.h"
#include "Scripts/Component/PhotoComponent.h"
#include "Scripts/Component/SunMoonComponent.h"
#include "Scripts/Manager/SceneModelManager.h"
#include "engine/core/Application.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/codec/Image.h"
#include "engine/io/Files.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "game/items/ItemsFixture.h"

namespace items_test {
namespace {

using Rindle::Component::BookComonent;
using Rindle::Component::ChangeShapeComponent;
using Rindle::Component::ClockComponent;
using Rindle::Component::CommonFood;
using Rindle::Component::CupComponent;
using Rindle::Component::PhotoComponent;
using Rindle::Component::SunMoonComponent;
using Rindle::Component::Animals::CommonAnimals;
using Rindle::Model::FoodType;
using Words = std::vector<std::string>;

class PropsTest : public ItemsFixture {
 protected:
  void TearDown() override {
    engine::Platform::SetSystemLanguage(m_language);
    ToolsByTovik::MyTools::ResetIsChinese();
    ItemsFixture::TearDown();
  }
  // The two calls belong together: MyTools is reset after the switch so that its next answer goes
  // by the new language. TearDown does the same with the saved one.
  static void Speak(engine::SystemLanguage language) {
    engine::Platform::SetSystemLanguage(language);
    ToolsByTovik::MyTools::ResetIsChinese();
  }
  // Call it once per object, since each call adds another renderer. With n = 0 the object still
  // gets its renderer but has no pictures.
  static void GiveSprites(BaseComponent* c, int n) {
    c->gameObject()->AddComponent<engine::SpriteRenderer>();
    for (int i = 0; i < n; ++i) c->sprites.push_back(engine::Sprite::CreatePlaceholder("s" + std::to_string(i), {10, 10}));
  }

 private:
  // Read while the fixture is being constructed, before a test body can call Speak, so TearDown
  // restores the language that was set before the test.
  engine::SystemLanguage m_language = engine::Platform::systemLanguage();
};

TEST_F(PropsTest, TheClockSaysTheTimeInBothLanguages) {
  struct Case { int h, m; Words zh, en; };
  // Chinese keeps the 24-hour value and builds numbers around ten: 15 is "sd_10", "sd_5", and 59
  // is "sd_5", "sd_10", "sd_9". A zero hour or minute adds no number word. English uses the
  // 12-hour clock with am or pm, where hours 0 and 12 are both said as 12. Its minutes split into
  // tens and ones, so 59 is 50 and 9, 30 is 30 and 0, while 7 and 0 are single words.
  const Case cases[] = {
      {0, 0, {"sd_time", "sd_dian", "sd_fen"}, {"en_sd_now", "en_sd_am", "en_sd_12", "en_sd_0"}},
      {11, 59, {"sd_time", "sd_10", "sd_1", "sd_dian", "sd_5", "sd_10", "sd_9", "sd_fen"},
       {"en_sd_now", "en_sd_am", "en_sd_11", "en_sd_50", "en_sd_9"}},
      {12, 0, {"sd_time", "sd_10", "sd_2", "sd_dian", "sd_fen"}, {"en_sd_now", "en_sd_pm", "en_sd_12", "en_sd_0"}},
      {12, 30, {"sd_time", "sd_10", "sd_2", "sd_dian", "sd_3", "sd_10", "sd_fen"},
       {"en_sd_now", "en_sd_pm", "en_sd_12", "en_sd_30", "en_sd_0"}},
      {15, 7, {"sd_time", "sd_10", "sd_5", "sd_dian", "sd_7", "sd_fen"}, {"en_sd_now", "en_sd_pm", "en_sd_3", "en_sd_7"}},
  };
  for (const auto& k : cases) {
    Speak(engine::SystemLanguage::ChineseSimplified);
    EXPECT_EQ(ClockComponent::Split(k.h, k.m), k.zh) << k.h << ":" << k.m;
    Speak(engine::SystemLanguage::English);
    EXPECT_EQ(ClockComponent::Split(k.h, k.m), k.en) << k.h << ":" << k.m;
  }
  EXPECT_EQ(ClockComponent::SplitCN(21), (Words{"sd_2", "sd_10", "sd_1"}));
  EXPECT_EQ(ClockComponent::SplitEn(45), (Words{"en_sd_40", "en_sd_5"}));
}

TEST_F(PropsTest, TheClockShowsTheCurrentTimeAndStepsAtTheMinute) {
  // 15:07:40 local time.
  std::tm t{};
  t.tm_year = 126;
  t.tm_mon = 5;
  t.tm_mday = 1;
  t.tm_hour = 15;
  t.tm_min = 7;
  t.tm_sec = 40;
  // A negative value lets mktime work out whether daylight saving applies, so the hour stays 15 in
  // local time whatever the zone.
  t.tm_isdst = -1;
  const std::time_t now = std::mktime(&t);
  // Both settings are put back by the destructor, so they are restored even when the test ends
  // early. The saved function is captured when the object is made, which has to come before
  // LocalNow is replaced.
  struct Restore {
    decltype(ClockComponent::LocalNow) saved = ClockComponent::LocalNow;
    Restore() { engine::Application::SetPlaying(true); }
    ~Restore() {
      ClockComponent::LocalNow = saved;
      engine::Application::SetPlaying(false);
    }
  } restore;
  // The source keeps returning the same instant, so the movement of the hands checked further down
  // has to come from the frames that run.
  ClockComponent::LocalNow = [now] { return now; };
  auto* clock = MakeObject<ClockComponent>("clock", ComponentType::Default, {0, 0, 0});
  engine::GameObject* hour = Child(clock->gameObject(), "Hour");
  engine::GameObject* minute = Child(clock->gameObject(), "Minute");
  Run(1);
  auto z = [](engine::GameObject* go) { return go->transform()->eulerAngles().z; };
  // The hands turn clockwise, which is negative z and reads back as 360 minus the angle. Minute 7
  // gives 360 - 42 = 318. The hour hand moves on with the minutes: 3 + 7/60 hours at 30 degrees
  // each is 93.5, so it reads 266.5.
  EXPECT_NEAR(z(minute), 360 - 7 * 6, 0.01) << "the minute it is, not the next";
  EXPECT_NEAR(z(hour), 360 - (3 + 7 / 60.0) * 30, 0.01);
  Run(60 * 19);  // 19 s: 15:07:59
  EXPECT_NEAR(z(minute), 360 - 7 * 6, 0.01);
  Run(60 * 2);  // past 15:08:00
  EXPECT_NEAR(z(minute), 360 - 8 * 6, 0.01);
}

TEST_F(PropsTest, AShapeChangerCyclesThroughItsPicturesAfterTheFirst) {
  struct Case { const char* what; int pictures; bool off; std::vector<int> shown; };
  const Case cases[] = {
      {"four pictures", 4, false, {1, 2, 3, 1, 2}},
      {"auto change off", 4, true, {0, 0, 0, 0, 0}},
      {"a single picture", 1, false, {0, 0, 0}},
      {"no pictures", 0, false, {}},
  };
  for (const auto& k : cases) {
    auto* shape = MakeObject<ChangeShapeComponent>(std::string("shape_") + k.what, ComponentType::Default, {0, 0, 0});
    GiveSprites(shape, k.pictures);
    shape->offAutoChange = k.off;
    if (k.pictures) shape->ChangeShape(0);
    for (size_t i = 0; i < k.shown.size(); ++i) {
      shape->Sorting();
      EXPECT_EQ(shape->Renderer()->sprite(), shape->sprites[static_cast<size_t>(k.shown[i])]) << k.what << " drop " << i;
    }
    if (k.pictures == 0) {
      shape->Sorting();
      EXPECT_EQ(shape->index, 0) << "nothing to cycle through";
    }
  }
  // A stored index past the pictures shows the first one.
  auto* stored = MakeObject<ChangeShapeComponent>("stored", ComponentType::Default, {0, 0, 0});
  stored->gameObject()->AddComponent<engine::SpriteRenderer>();
  // The index is read before the pictures exist, so GetData can't judge it; 9 is found to be out
  // of range for two pictures when the loaded event comes.
  stored->jObject["i"] = 9;
  stored->GetData();
  stored->sprites = {engine::Sprite::CreatePlaceholder("a", {10, 10}), engine::Sprite::CreatePlaceholder("b", {10, 10})};
  Run(1);  // set-up: nothing to load, the loaded event shows the stored picture
  EXPECT_EQ(stored->index, 0);
  EXPECT_EQ(stored->Renderer()->sprite(), stored->sprites[0]);
}

TEST_F(PropsTest, BooksStackOnlyFlatAndOneHigh) {
  auto book = [&](const std::string& id, engine::Vector3 pos) {
    auto* b = MakeObject<BookComonent>(id, ComponentType::Book, pos);
    GiveSprites(b, 3);
    return b;
  };
  BookComonent* bottom = book("bottom", {0, 0, 0});
  // The reach ends just short of 0.5: a book 0.49 away is accepted and one at exactly 0.5 is
  // refused.
  BookComonent* near = book("near", {0.49f, 0, 0});
  BookComonent* far = book("far", {0.5f, 0, 0});
  EXPECT_TRUE(bottom->CanComeIn(near));
  EXPECT_FALSE(bottom->CanComeIn(far));
  EXPECT_FALSE(bottom->CanComeIn(bottom));
  bottom->transform()->SetEulerAngles({0, 0, 0.6f});
  EXPECT_FALSE(bottom->CanComeIn(near)) << "tilted";
  bottom->transform()->SetEulerAngles({0, 0, 0});
  bottom->ComeIn(near);
  EXPECT_EQ(near->basebook.get(), bottom);
  EXPECT_NEAR(near->transform()->localPosition().y, 0.2f, 1e-5);
  // This book is well within reach and the bottom one lies flat again, so the refusal can come
  // only from the place being taken.
  EXPECT_FALSE(bottom->CanComeIn(book("third", {0.1f, 0, 0}))) << "one book on top";
  EXPECT_FALSE(near->CanComeIn(bottom)) << "not onto a book lying on it";
  EXPECT_THROW(bottom->Items(), std::logic_error);
  // Books come out by id, the one given to MakeObject. Leaving clears both the link to the base
  // book and the transform's parent.
  bottom->ComeOut("near");
  EXPECT_EQ(near->basebook.get(), nullptr);
  EXPECT_EQ(near->transform()->parent(), nullptr);
}

TEST_F(PropsTest, AnAnimalEatsFeedAndFoodAtItsMouthAndPlaysItsAnimations) {
  auto* cat = MakeObject<CommonAnimals>("cat", ComponentType::Animals, {0, 0, 0});
  Child(cat->gameObject(), "mouth", {0.8f, 0, 0});
  auto* armature = cat->gameObject()->AddComponent<engine::ArmatureComponent>();
  armature->SetArmatureData(engine::ArmatureData::Parse(kArmature));
  cat->jObject["useDragonBones"] = true;
  cat->jObject["m_eat"] = "chi";
  cat->jObject["m_default"] = "moren";
  cat->jObject["m_happiness"] = "no such animation";
  cat->GetData();
  Run(1);
  // Biotices() now returns the cat; the list is empty by default, and then the food would have
  // nobody to be offered to.
  items->eaters = {cat};
  struct Case { const char* what; FoodType type; engine::Vector3 pos; bool eaten; };
  // The cat's root is at 0 and its mouth at 0.8. Food at 0.4 is near enough to both, while food
  // right on the mouth is refused for its distance of 0.8 from the root. The last case lies at the
  // good spot, so its type alone rules it out.
  const Case cases[] = {
      {"feed on the mouth child, too far from the root", FoodType::feed, {0.8f, 0, 0}, false},
      {"feed between root and mouth", FoodType::feed, {0.4f, 0, 0}, true},
      {"food between root and mouth", FoodType::food, {0.4f, 0, 0}, true},
      {"food only for people", FoodType::foodOnlyHuman, {0.4f, 0, 0}, false},
  };
  for (const auto& k : cases) {
    auto* food = MakeObject<CommonFood>(std::string("f_") + k.what, ComponentType::Food, k.pos);
    food->data->canDrag = true;
    food->data->foodType = k.type;
    int eaten = 0;
    // Eating is reported from within TouchUp, so the count is checked straight away with no frame
    // in between.
    food->onEaten.AddListener(Rindle::NuboAction<Rindle::Component::IEat*>([&](Rindle::Component::IEat*) { ++eaten; }));
    food->TouchUp();
    EXPECT_EQ(eaten, k.eaten ? 1 : 0) << k.what;
    if (k.eaten) EXPECT_EQ(armature->animation().lastAnimationName(), "chi") << k.what;
    // Back to the default animation, so that "chi" in a later case has to come from that case's
    // own meal.
    armature->animation().Play("moren", 0);
  }
  // A name the armature lacks is ignored; an animal without armature animations still drinks.
  cat->TouchDown();
  EXPECT_EQ(armature->animation().lastAnimationName(), "moren");
  cat->useDragonBones = false;
  auto* cup = MakeObject<CupComponent>("cup", ComponentType::Cup, {0.3f, 0, 0});
  cup->isFull = true;
  EXPECT_TRUE(cat->Drink(cup));
  EXPECT_FALSE(cup->isFull);
}

TEST_F(PropsTest, TheSunAndMoonTurnAFullCircleAndShowTheSky) {
  struct Playing {
    Playing() { engine::Application::SetPlaying(true); }
    ~Playing() { engine::Application::SetPlaying(false); }
  } playing;
  // Taken before the switch is made: its opening turn must leave the sky as it found it, with the
  // sun shown by day and the moon by night.
  const bool day = Rindle::Manager::SceneModelManager::Active()->skyState;
  auto* sw = MakeObject<SunMoonComponent>("switch", ComponentType::MoonAndSun, {0, 0, 0});
  engine::GameObject* sun = Child(sw->gameObject(), "sun", {0, 0.5f, 0});
  engine::GameObject* moon = Child(sw->gameObject(), "moon", {0, 0.5f, 0});
  Run(1);  // set-up: the switch shows the sky with a turn of its own
  EXPECT_TRUE(sw->isPlaying);
  Run(30);  // half-way through the first quarter
  EXPECT_GT(sun->transform()->localPosition().x, 0.5f) << "clockwise: towards the right first";
  // The turn is over by now, 151 frames after the switch was made, and the sun is back at its
  // starting point.
  Run(120);
  EXPECT_FALSE(sw->isPlaying);
  EXPECT_NEAR(sun->transform()->localPosition().x, 0, 1e-3);
  EXPECT_NEAR(sun->transform()->localPosition().y, 0.5f, 1e-3) << "back where it began";
  EXPECT_EQ(sun->activeSelf(), day);
  EXPECT_EQ(moon->activeSelf(), !day);
}

TEST_F(PropsTest, APhotoReadsOnlyASafeFileOfItsOwnFromTheDataFolder) {
  struct Case { const char* id; const char* ext; bool allowed; };
  // An id may hold letters, digits, underscores, dashes and inner dots, but no slash or backslash,
  // and it may be neither empty nor "..". The extension has to be a known picture type as a whole,
  // in either case: ".JPG" passes, while ".png/../x" fails despite its beginning.
  const Case names[] = {
      {"OfficeRoom_Photo", ".png", true}, {"Clone_3_photo", ".JPG", true}, {"a.b-c_d", ".jpeg", true},
      {"../secret", ".png", false}, {"sub/dir", ".png", false}, {"evil\\name", ".png", false}, {"", ".png", false},
      {"..", ".png", false}, {"photo", ".gif", false}, {"photo", ".png/../x", false}, {"photo", "", false},
  };
  for (const auto& k : names) EXPECT_EQ(PhotoComponent::FileName(k.id, k.ext).has_value(), k.allowed) << k.id << k.ext;

  // A real picture in the data folder is shown; a file above the size cap is not decoded.
  struct DataFolder {
    std::filesystem::path old = engine::Files::dataFolder();
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("items_photo_" + std::to_string(::getpid()));
    ~DataFolder() {
      engine::Files::SetDataFolder(old);
      std::filesystem::remove_all(folder);
    }
  } data;
  const auto& folder = data.folder;
  ASSERT_TRUE(engine::Files::SetDataFolder(folder));
  // Four pixels of four bytes each make the 16 bytes.
  engine::Image image{2, 2, std::vector<uint8_t>(16, 200)};
  auto png = engine::EncodePng(image);
  engine::Files::WriteBytes("small.png", png);
  {
    // The inner block closes the stream, so the file is complete on disk before a photo reads it.
    // It starts with the same valid PNG as small.png and exceeds the cap by exactly that PNG's
    // length, so its size is what keeps it from being shown.
    std::ofstream big(folder / "big.png", std::ios::binary);
    big.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    std::string padding(PhotoComponent::MAX_FILE_BYTES, '\0');
    big.write(padding.data(), static_cast<std::streamsize>(padding.size()));
  }
  // A file that is too big and one that doesn't exist end alike: set-up goes through and the
  // renderer is left without a sprite.
  for (const char* id : {"small", "big", "missing"}) {
    auto* photo = MakeObject<PhotoComponent>(id, ComponentType::Default, {0, 0, 0});
    Child(photo->gameObject(), "photo")->AddComponent<engine::SpriteRenderer>();
    photo->jObject["ext"] = ".png";
    photo->GetData();
    Run(1);
    ASSERT_TRUE(photo->photo);
    EXPECT_EQ(photo->photo->sprite() != nullptr, std::string(id) == "small") << id;
  }
}

}  // namespace
}  // namespace items_test
