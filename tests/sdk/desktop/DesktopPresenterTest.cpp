// The desktop stand-ins drawn over the frame through the software device, and their input.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "../SdkTestSupport.h"
#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareDevice.h"
#include "sdk/DesktopPresenter.h"
#include "sdk/Dialogs.h"
#include "sdk/FakeAlertPlugin.h"
#include "sdk/FakeMobileAds.h"
#include "sdk/FakeUtilsPlugin.h"
#include "sdk/Sdk.h"

namespace {

using engine::Color32;
using engine::FrameLoop;
using engine::InputSystem;
using engine::Vector2;

// Small enough to draw quickly. The ads screen, the input screen and the device all use this size,
// so tap positions and probed pixels share one coordinate system.
constexpr int kW = 320, kH = 180;
constexpr Color32 kGame{200, 0, 0, 255};

// Receives answers from both alert plugins and tells them apart by text: a bare number from the
// alert view, "closed N" from the utilities alert. It keeps a reference to the recorder, which
// therefore has to outlive it.
class Tapped : public sdk::IAlertViewCallback, public sdk::IAlertCloseListener {
 public:
  explicit Tapped(sdktest::Recorder& rec) : m_rec(rec) {}
  void OnButtonTapped(int index) override { m_rec.Add(std::to_string(index)); }
  void OnClosed(int index) override { m_rec.Add("closed " + std::to_string(index)); }

 private:
  sdktest::Recorder& m_rec;
};

class DesktopPresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sdk::ResetAll();
    sdk::Dialogs::SetDefaultAnswerDelay(0.002);
    engine::Graphics::SetDevice(std::make_unique<engine::SoftwareDevice>(kW, kH));
    InputSystem::Reset();
    InputSystem::SetScreenSize(kW, kH);
    InputSystem::RegisterPhase();
    m_render = FrameLoop::Register(engine::FramePhase::Render, 0, [] { engine::RenderSystem::RenderFrame(); });
    // What the game draws and what it reads: a red screen, and whether any input reached it.
    m_gameOverlay = engine::RenderSystem::AddOverlay([](engine::RenderDevice& d) {
      d.SetViewport({0, 0, d.width(), d.height()});
      d.Clear(kGame);
    });
    m_gameInput = FrameLoop::Register(engine::FramePhase::Update, 0, [this] {
      if (engine::Input::touchCount() > 0 || engine::Input::GetMouseButtonDown(0) ||
          engine::Input::GetMouseButtonUp(0))
        ++gameSawInput;
    });
    sdk::InstallDesktopPresenter();
    sdk::InstallDesktopPresenter();  // a second call must not draw or guard twice

    ads = std::make_shared<sdk::FakeMobileAds>();
    ads->SetDefaultLoad(sdk::LoadScript{true, 0.002});
    // With a negative time the ad stays up until a tap dismisses it, so the frames run in between
    // cannot race with an automatic close.
    ads->SetAutoCloseSeconds(-1.0);
    ads->SetScreen(kW, kH, 1.0f);
    sdk::SetMobileAds(ads);
  }
  // The update hook captures this fixture, so it has to be unregistered before the fixture goes
  // away. The device is dropped last, after everything that draws to it has been removed.
  void TearDown() override {
    sdk::RemoveDesktopPresenter();
    FrameLoop::Unregister(m_render);
    FrameLoop::Unregister(m_gameInput);
    engine::RenderSystem::RemoveOverlay(m_gameOverlay);
    sdk::ResetAll();
    InputSystem::Reset();
    engine::Graphics::SetDevice(nullptr);
  }

  // Reads one pixel of the finished frame. Rows count from the bottom, as the banner test shows by
  // probing near kH for the top edge: Probe(6, 170) reads index 170 * 320 + 6 = 54406.
  Color32 Probe(float x, float y) const {
    const auto& px = engine::Graphics::device().screenPixels();
    return px[static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)];
  }
  // Alpha is left out of the comparison.
  static bool Same(Color32 a, Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

  // Presses and releases in separate frames, then runs one more, so that input held over to the
  // following frame would also be noticed by the checks after the tap.
  void Tap(Vector2 p) {
    InputSystem::InjectTouchDown(0, p);
    FrameLoop::RunFrame();
    InputSystem::InjectTouchUp(0, p);
    FrameLoop::RunFrame();
    FrameLoop::RunFrame();
  }

  // Waits for the load to finish before returning, because the callback writes to a local
  // variable. Returns null if the load failed.
  std::shared_ptr<sdk::InterstitialAd> LoadInterstitial() {
    std::shared_ptr<sdk::InterstitialAd> loaded;
    ads->LoadInterstitial("ca-app-pub-test/inter", {}, [&](auto ad, auto) { loaded = std::move(ad); });
    EXPECT_TRUE(ads->WaitIdle());
    return loaded;
  }

  int m_render = 0, m_gameOverlay = 0, m_gameInput = 0;
  std::atomic<int> gameSawInput{0};
  sdktest::Recorder rec;
  // Declared after the recorder because its initializer binds to it.
  std::shared_ptr<Tapped> tapped = std::make_shared<Tapped>(rec);
  std::shared_ptr<sdk::FakeMobileAds> ads;
  // The first two strings are title and message, the other two the buttons, so the modal has
  // button indices 0 and 1.
  const std::vector<std::string> exitDialog{"退出", "是否推出游戏？", "否", "是"};
};

TEST_F(DesktopPresenterTest, ShownInterstitialCoversTheFrameAndATapAnywhereDismissesIt) {
  auto ad = LoadInterstitial();
  ASSERT_TRUE(ad);
  // Subscribed before Show so that no close event can be missed.
  ad->OnAdFullScreenContentClosed += [this] { rec.Add("closed"); };
  FrameLoop::RunFrame();
  EXPECT_TRUE(Same(Probe(kW / 2, kH * 0.8f), kGame));

  ad->Show();
  ASSERT_TRUE(ads->CurrentFullScreenAd());
  FrameLoop::RunFrame();
  // One point in the lower-middle or upper area and two near opposite corners; all three must have
  // the placeholder's background colour for the ad to cover the whole frame.
  for (auto [x, y] : {std::pair{kW / 2.0f, kH * 0.8f}, {5.0f, 5.0f}, {kW - 3.0f, kH - 3.0f}})
    EXPECT_TRUE(Same(Probe(x, y), Color32{24, 26, 34, 255})) << x << "," << y;
  EXPECT_TRUE(sdk::DesktopPresenterBlocksInput());

  Tap({30, 30});
  ASSERT_TRUE(rec.WaitCount(1));
  EXPECT_EQ(rec.Items(), std::vector<std::string>{"closed"});
  EXPECT_FALSE(ads->CurrentFullScreenAd());
  // Tap has already run its extra frame, so a late release would be counted here too.
  EXPECT_EQ(gameSawInput, 0) << "the tap on the placeholder reached the game";
  FrameLoop::RunFrame();
  EXPECT_TRUE(Same(Probe(kW / 2, kH * 0.8f), kGame));
  EXPECT_FALSE(sdk::DesktopPresenterBlocksInput());

  // Without an overlay the game gets its taps again.
  Tap({30, 30});
  EXPECT_GT(gameSawInput, 0);
}

TEST_F(DesktopPresenterTest, VisibleBannerIsAStripOfItsHeightAtTheTop) {
  auto banner = ads->CreateBannerView("ca-app-pub-test/banner", sdk::AdSize{320, 50}, sdk::AdPosition::Top);
  banner->LoadAd({});
  ASSERT_TRUE(ads->WaitIdle());
  // The screen scale is 1, so 50 units are 50 pixels and the strip spans y from 130 to 180. The
  // probes at 170 and 135 fall inside it, the one at 125 just below.
  ASSERT_EQ(banner->GetHeightInPixels(), 50.0f);
  FrameLoop::RunFrame();
  EXPECT_FALSE(Same(Probe(6, kH - 10), kGame));
  EXPECT_FALSE(Same(Probe(kW - 6, kH - 45), kGame));
  EXPECT_TRUE(Same(Probe(6, kH - 55), kGame));

  banner->Hide();
  FrameLoop::RunFrame();
  EXPECT_TRUE(Same(Probe(6, kH - 10), kGame));
}

TEST_F(DesktopPresenterTest, ModalButtonTapAnswersThatButtonOnThePluginThread) {
  // The fixture leaves modals off, and without this call the dialog would be answered by default
  // instead of waiting for a tap.
  sdk::SetDesktopModals(true);
  auto plugin = std::make_shared<sdk::FakeAlertPlugin>();
  const struct {
    std::size_t button;
    std::string answer;
  } cases[] = {{1, "-2"}, {0, "-1"}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    plugin->ShowAlertView(exitDialog, tapped);
    // The modal is counted as soon as the alert is shown, but a frame is run before its button
    // rectangles are read.
    ASSERT_EQ(sdk::DesktopModalCount(), 1u);
    FrameLoop::RunFrame();
    auto buttons = sdk::DesktopModalButtonRects();
    ASSERT_EQ(buttons.size(), 2u);
    // The buttons are drawn as boxes over a dimmed frame.
    EXPECT_TRUE(Same(Probe(buttons[1].x + 4, buttons[1].y + 4), Color32{214, 222, 240, 255}));
    EXPECT_FALSE(Same(Probe(2, 2), kGame));

    Tap({2, 2});  // beside the panel: no answer
    Tap({buttons[0].xMax() + 1, buttons[0].center().y});  // between the buttons
    EXPECT_EQ(sdk::DesktopModalCount(), 1u);

    Tap(buttons[cases[i].button].center());
    // The recorder keeps the answers of earlier rounds, so round i waits for i + 1 items and looks
    // at the last one.
    ASSERT_TRUE(rec.WaitCount(i + 1));
    EXPECT_EQ(rec.Items().back(), cases[i].answer);
    // The answer must not arrive on the thread that runs the frames, so callers cannot rely on it
    // being delivered inside RunFrame.
    EXPECT_NE(rec.Threads().back(), std::this_thread::get_id());
    EXPECT_EQ(sdk::DesktopModalCount(), 0u);
  }
  EXPECT_EQ(gameSawInput, 0);

  // The utilities plugin's alert goes through the same modal; a tap that goes down and up
  // within one frame still answers.
  auto utils = std::make_shared<sdk::FakeUtilsPlugin>();
  utils->ShowAlert(tapped, "Title", "Message", {"OK"});
  ASSERT_EQ(sdk::DesktopModalCount(), 1u);
  FrameLoop::RunFrame();
  Vector2 ok = sdk::DesktopModalButtonRects().at(0).center();
  InputSystem::InjectTouchDown(0, ok);
  InputSystem::InjectTouchUp(0, ok);
  FrameLoop::RunFrame();
  ASSERT_TRUE(rec.WaitCount(3));
  // This plugin passes the index on unchanged, where the alert view would have reported "-1" for
  // the same button.
  EXPECT_EQ(rec.Items().back(), "closed 0");

  // A scripted answer still comes first: no modal appears.
  sdk::Dialogs::PushAnswer(sdk::DialogAnswer{1});
  plugin->ShowAlertView(exitDialog, tapped);
  EXPECT_EQ(sdk::DesktopModalCount(), 0u);
  ASSERT_TRUE(rec.WaitCount(4));
  EXPECT_EQ(rec.Items().back(), "-2");
  EXPECT_EQ(gameSawInput, 0);
}

// With modals off, nothing is drawn and the alert still gets an answer without any tap: "-1", the
// first button.
TEST_F(DesktopPresenterTest, HeadlessRunKeepsTheDriversDefaultAnswer) {
  // Installed, but the run has no window: the modals stay off.
  auto plugin = std::make_shared<sdk::FakeAlertPlugin>();
  plugin->ShowAlertView(exitDialog, tapped);
  EXPECT_EQ(sdk::DesktopModalCount(), 0u);
  FrameLoop::RunFrame();
  EXPECT_TRUE(Same(Probe(2, 2), kGame));
  ASSERT_TRUE(rec.WaitCount(1));
  EXPECT_EQ(rec.Items().back(), "-1");

  // Modals switched off again after being on: back to the default as well.
  sdk::SetDesktopModals(true);
  sdk::SetDesktopModals(false);
  plugin->ShowAlertView(exitDialog, tapped);
  EXPECT_EQ(sdk::DesktopModalCount(), 0u);
  ASSERT_TRUE(rec.WaitCount(2));
  EXPECT_EQ(rec.Items().back(), "-1");
}

}  // namespace

// The interface's event system reads touches in the input phase and is installed before the
// presenter. A press it sees on an overlay, without the release the overlay keeps, turns the
// game's next press into the end of a drag from the overlay's button.
TEST_F(DesktopPresenterTest, OverlayPressesNeverReachAnInputPhaseReaderSoTheNextPressStartsFresh) {
  // The fixture has already installed the presenter. It is taken out and put back after the reader
  // is registered, to reproduce the order in which the reader comes first.
  sdk::RemoveDesktopPresenter();
  std::vector<std::string> seen;
  // Logs presses and releases with their x position, which is enough to tell an overlay tap from
  // the later game tap at x 300.
  int reader = FrameLoop::Register(engine::FramePhase::Input, 100, [&seen] {
    for (const engine::Touch& t : engine::Input::touches()) {
      if (t.phase == engine::TouchPhase::Began) seen.push_back("down " + std::to_string(int(t.position.x)));
      if (t.phase == engine::TouchPhase::Ended) seen.push_back("up " + std::to_string(int(t.position.x)));
    }
  });
  sdk::InstallDesktopPresenter();
  sdk::SetDesktopModals(true);
  auto plugin = std::make_shared<sdk::FakeAlertPlugin>();
  const Vector2 play{300, 20};
  enum class Overlay { DialogOneFrame, DialogTwoFrames, Ad };
  for (Overlay overlay : {Overlay::DialogOneFrame, Overlay::DialogTwoFrames, Overlay::Ad}) {
    SCOPED_TRACE(static_cast<int>(overlay));
    // Drops the game tap logged in the previous round, so the final comparison sees this round
    // alone.
    seen.clear();
    // The centre of the screen serves for the ad, which any tap dismisses. A dialog needs its
    // first button hit, so its rounds replace this position.
    Vector2 at{kW / 2.0f, kH / 2.0f};
    std::shared_ptr<sdk::InterstitialAd> ad;
    if (overlay == Overlay::Ad) {
      ad = LoadInterstitial();
      ASSERT_TRUE(ad);
      ad->Show();
      ASSERT_TRUE(ads->CurrentFullScreenAd());
    } else {
      plugin->ShowAlertView(exitDialog, tapped);
      FrameLoop::RunFrame();
      at = sdk::DesktopModalButtonRects().at(0).center();
    }
    FrameLoop::RunFrame();
    if (overlay == Overlay::DialogOneFrame) {
      InputSystem::InjectTouchDown(0, at);
      InputSystem::InjectTouchUp(0, at);
      FrameLoop::RunFrame();
      // Gives a release held back from the previous frame a chance to come through before the game
      // tap begins.
      FrameLoop::RunFrame();
    } else {
      Tap(at);
    }
    // Both kinds of overlay must be gone before the next tap, otherwise it would be swallowed as
    // well.
    EXPECT_EQ(sdk::DesktopModalCount(), 0u);
    EXPECT_FALSE(ads->CurrentFullScreenAd());
    Tap(play);
    // An exact match: a leaked overlay press would add an entry in front, and a swallowed game
    // press would leave one out.
    EXPECT_EQ(seen, (std::vector<std::string>{"down 300", "up 300"}));
  }
  // The reader refers to the local vector, so it must not stay registered after the test returns.
  FrameLoop::Unregister(reader);
}
