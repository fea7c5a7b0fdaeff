// The start-up behaviour: logo chain, one title controller on the "Start" completion, logging off.
#include "Scripts/Core/Loader/DownLoadManager.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Manager/HubRegistration.h"
#include "Scripts/Manager/SceneFlowRegistration.h"
#include "Scripts/Map/MapNav.h"
#include "Scripts/View/GameStart.h"
#include "Scripts/View/GameStartAnim.h"
#include "Scripts/View/MiniGameS.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderModule.h"
#include "game/map/MapFixture.h"

namespace map_test {

using Rindle::Map::MapNav;

// Replaces MapNav's hooks with lambdas that record completion listeners, so a test decides when a
// scene change is announced. Ids are 1-based positions in completes. Removing one nulls its slot
// instead of erasing it, which keeps later ids valid and lets a test see whether a listener is
// still subscribed.
class StartupTest : public MapFixture {
 protected:
  StartupTest() : MapFixture(kScenes) {}
  void SetUp() override {
    MapFixture::SetUp();
    engine::PlayerPrefs::OpenInMemory();
    // Switched on here so that the start-up step has something to switch off.
    NuboConsole::SetloggerEnable(true);
    MapNav::Reset();
    MapNav::testBook = &book;
    MapNav::AddOnCompleted = [this](Rindle::Map::SceneListener l) {
      completes.push_back(std::move(l));
      return static_cast<int>(completes.size());
    };
    MapNav::RemoveOnCompleted = [this](int id) {
      if (id > 0 && id <= static_cast<int>(completes.size())) completes[static_cast<size_t>(id - 1)] = nullptr;
    };
    MapNav::AddOnDestroy = [](Rindle::Map::SceneListener) { return 0; };
    MapNav::RemoveOnDestroy = [](int) {};
    MapNav::PlayBGM = [](const std::string&) {};
    MapNav::CreateViewStack = [](engine::Canvas*, const std::string&) {};
  }
  void TearDown() override {
    // The singleton would carry its controller into the next test if it were not released here.
    Rindle::Manager::DownLoadManager::Instance()->gameStart1.reset();
    MapNav::Reset();
    NuboConsole::SetloggerEnable(true);
    MapFixture::TearDown();
  }
  // Makes a logo object whose single animation lasts 0.5 s and plays once; its end is what moves
  // the chain on.
  engine::ArmatureComponent* Logo(const char* name, const char* anim) {
    auto data = engine::ArmatureData::Parse(std::string(R"({"name":"logo","animations":[{"name":")") + anim +
                                            R"(","duration":0.5,"playTimes":1}]})");
    auto* go = engine::GameObject::Create(name);
    auto* uac = go->AddComponent<engine::ArmatureComponent>();
    uac->SetArmatureData(data);
    datas.push_back(data);
    return uac;
  }
  void Raise(const std::string& l, const std::string& e) {
    // A listener may remove itself or add another while it runs, which would change completes
    // under the loop and destroy the function being called. The copy prevents that, at the price
    // that a listener removed during the round is still called.
    auto copy = completes;
    for (auto& f : copy)
      if (f) f(l, e);
  }
  GameStartAnim* BuildLogoScene(bool withListener) {
    auto* host = engine::GameObject::Create("GameStartAnim");
    // Disabled so that the test can see the start-up step enable it.
    host->AddComponent<engine::AudioSource>()->SetEnabled(false);
    if (withListener) engine::GameObject::Create("Main Camera")->AddComponent<engine::AudioListener>();
    auto* anim = host->AddComponent<GameStartAnim>();
    anim->UAC_Lorrimqiu = Logo("qiu1", "hd_1");
    anim->UAC_qiu = Logo("qiu", "hd");
    anim->UAC_Lorrimtu = Logo("tu", "hd");
    anim->UAC_Quilloro = Logo("quilloro", "hd");
    return anim;
  }
  static int Listeners() {
    int n = 0;
    for (auto* l : engine::Object::FindObjectsOfType<engine::AudioListener>()) n += l ? 1 : 0;
    return n;
  }

  MapNav::Book book;
  std::vector<Rindle::Map::SceneListener> completes;
  std::vector<std::shared_ptr<engine::ArmatureData>> datas;
};

TEST_F(StartupTest, LogoChainThenOneTitleController) {
  auto* anim = BuildLogoScene(false);
  int finished = 0;
  anim->animFinished.AddListener([&] { ++finished; });
  Run(1);  // first frame: the whole start-up step
  EXPECT_FALSE(NuboConsole::loggerEnable());
  EXPECT_EQ(Listeners(), 1);
  EXPECT_TRUE(anim->GetComponent<engine::AudioSource>()->enabled());
  EXPECT_TRUE(anim->UAC_Lorrimqiu->gameObject()->activeSelf());
  EXPECT_FALSE(anim->UAC_Lorrimtu->gameObject()->activeSelf());
  EXPECT_FALSE(anim->UAC_Quilloro->gameObject()->activeSelf());
  EXPECT_FALSE(anim->UAC_qiu->gameObject()->activeSelf());
  ASSERT_EQ(completes.size(), 1u);

  // Ref handles are taken now because the logo objects may go with their scene once Start loads,
  // and anim with them.
  engine::Ref<engine::GameObject> tu = anim->UAC_Lorrimtu->gameObject();
  engine::Ref<engine::GameObject> quilloro = anim->UAC_Quilloro->gameObject();
  engine::Ref<engine::GameObject> qiu = anim->UAC_qiu->gameObject();
  engine::Ref<engine::GameObject> host = anim->gameObject();
  // Each logo plays 0.5 s, so a step of 0.6 s passes one hand-over: to tu, then to quilloro, then
  // the end. After 1.2 s the third still has about 0.3 s to run, so finished is 0.
  Seconds(0.6f);
  EXPECT_TRUE(tu->activeSelf());
  Seconds(0.6f);
  EXPECT_FALSE(tu->activeSelf());
  EXPECT_TRUE(quilloro->activeSelf());
  EXPECT_EQ(finished, 0);
  Seconds(0.6f);  // the last one ends: "Start" is loaded directly
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(qiu && qiu->activeSelf());
  Run(2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Start");

  // slot is a reference and shows later changes to the singleton. first, below, is an owning copy,
  // so the old controller stays alive and a new one could not reuse its address.
  auto& slot = Rindle::Manager::DownLoadManager::Instance()->gameStart1;
  Raise("Logo", "Restaurant");  // not the title: stays subscribed
  EXPECT_FALSE(slot);
  ASSERT_TRUE(completes[0]);
  Raise("Logo", "Start");
  ASSERT_TRUE(slot);
  EXPECT_FALSE(completes[0]);
  auto first = slot;
  Raise("Logo", "Start");
  EXPECT_EQ(slot, first);  // exactly one controller
}

TEST_F(StartupTest, ExistingListenerIsKeptAndUnsetEventStillLoadsStart) {
  BuildLogoScene(true);
  Run(1);
  EXPECT_EQ(Listeners(), 1);
  // Three logos of 0.5 s fit into 2 s; no listener was added to animFinished this time.
  Seconds(2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Start");
}

}  // namespace map_test
