/*
 * Covers four unrelated pieces on the hub fixture: a glow effect, the map rebuild on a scene
 * change, the log lines of Abc, and localized text. Each test drives its piece directly and reads
 * the result back. The map hook, the log sink and the two language statics outlive a test body, so
 * the test that sets one also puts it back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Effects/GlowHighlight.h"
#include "HubFixture.h"
#include "Scripts/Core/Abc.h"
#include "Scripts/Core/Localization.h"
#include "Scripts/Core/Loader/DownLoadManager.h"
#include "engine/core/GameObject.h"
#include "engine/time/TimingModules.h"

namespace {

class GlowAndSparePiecesTest : public hub_test::HubFixture {};

TEST_F(GlowAndSparePiecesTest, GlowGrowsAndSpinsWhileShownAndShrinksWhenHidden) {
  engine::InstallTimingModules();
  engine::GameObject* host = engine::GameObject::Create("host");
  // The host stays inactive until both the child and the component are in place, so activating it
  // starts the effect with "guang" already there to be found.
  host->SetActive(false);
  engine::GameObject* guang = engine::GameObject::Create("guang", host->transform());
  auto* glow = host->AddComponent<NuboEffect::ShowSpecial>();
  host->SetActive(true);
  EXPECT_TRUE(glow->isInit);
  Run(31);  // a little over 0.5 s
  EXPECT_NEAR(guang->transform()->localScale().x, 1.0f, 1e-3);
  float spun = guang->transform()->eulerAngles().z;
  Run(15);
  EXPECT_NE(guang->transform()->eulerAngles().z, spun);
  host->SetActive(false);
  EXPECT_EQ(guang->transform()->localScale().x, 0.0f);
  EXPECT_NEAR(guang->transform()->eulerAngles().z, 0.0f, 1e-3);
  // Shown again: it grows from nothing again.
  host->SetActive(true);
  // 15 frames are 0.25 s, about half of the growing time, so the scale must lie strictly between 0
  // and 1.
  Run(15);
  float half = guang->transform()->localScale().x;
  EXPECT_GT(half, 0.0f);
  EXPECT_LT(half, 1.0f);
}

TEST_F(GlowAndSparePiecesTest, MapHubIsRebuiltOnlyWhenTheMapIsNotEnteredFromTheTitle) {
  engine::GameObject::Create("map");
  int built = 0;
  auto* down = Rindle::Manager::DownLoadManager::Instance();
  Rindle::Manager::DownLoadManager::BuildMap = [&](engine::Transform* t) {
    EXPECT_EQ(t->gameObject()->name(), "map");
    ++built;
    return std::shared_ptr<Rindle::Map::Map>();
  };
  // Only a change to "Map" builds, and not when it comes from "Start"; leaving the map builds
  // nothing.
  const struct {
    const char* from;
    const char* to;
    int builds;
  } cases[] = {{"Basketball", "Map", 1}, {"PlayGround", "Map", 1}, {"Start", "Map", 0}, {"Map", "PlayGround", 0}};
  for (auto& c : cases) {
    built = 0;
    down->ToScene(c.from, c.to);
    EXPECT_EQ(built, c.builds) << c.from << " -> " << c.to;
  }
  // The hook refers to the local counter, so it must be gone before the test returns.
  Rindle::Manager::DownLoadManager::BuildMap = nullptr;
}

TEST_F(GlowAndSparePiecesTest, AbcRaisesItsTwoLinesInBindOrder) {
  std::vector<std::string> lines;
  int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
  Rindle::Core::Abc::Instance()->aaa();
  // Removed before the first ASSERT, which may return early and leave a sink writing to a dead
  // vector.
  engine::Log::RemoveSink(sink);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[1].find("aaa"), std::string::npos);
  EXPECT_NE(lines[2].find("aaaasdasdas"), std::string::npos);
}

TEST_F(GlowAndSparePiecesTest, LocalizedTextFallsBackToTheDefault) {
  LocalizationItem item;
  item.defaultValue = "Restaurant";
  item.values[engine::SystemLanguage::Chinese] = "餐厅";
  LocalizationItem::myLanguage.reset();
  LocalizationItem::iszh.reset();
  EXPECT_EQ(item.Get(), "Restaurant");
  // ChineseSimplified must find the text stored under Chinese. Clearing iszh with each language
  // change keeps an earlier answer from deciding this lookup.
  LocalizationItem::myLanguage = engine::SystemLanguage::ChineseSimplified;
  LocalizationItem::iszh.reset();
  EXPECT_EQ(item.Get(), "餐厅");
  LocalizationItem::myLanguage.reset();
  LocalizationItem::iszh.reset();
  // No language resources ship: every key reads as its own name.
  EXPECT_EQ(LocalizationConfig::Instance()->Get(LocalizationKey::Office), "Office");
  EXPECT_EQ(LocalizationConfig::Instance()->Get(std::string("MiniGame")), "MiniGame");
  EXPECT_EQ(LocalizationConfig::Instance()->Get(std::string("anything")), "anything");
}

}  // namespace
