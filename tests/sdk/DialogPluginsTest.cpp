/*
 * Checks how the fake alert and utility plugins turn a user's pick into a callback. The pick comes
 * from the static Dialogs state: a queue of scripted answers, a presenter that receives a function
 * to call with the chosen position, or, with neither, a default answer after a delay. One callback
 * object serves both plugins and writes to a recorder, so order and thread can be compared. Both
 * plugins use the same Dialogs state, which is why the fixture resets it before and after each
 * test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "SdkTestSupport.h"
#include "sdk/Dialogs.h"
#include "sdk/FakeAlertPlugin.h"
#include "sdk/FakeUtilsPlugin.h"

namespace {

using sdk::DialogAnswer;
using sdk::Dialogs;

// Alert taps are recorded as bare numbers and utility closes with a "closed " prefix, so a mixed
// list still shows which kind of plugin answered.
class TappedRecorder : public sdk::IAlertViewCallback, public sdk::IAlertCloseListener {
 public:
  explicit TappedRecorder(sdktest::Recorder& rec) : m_rec(rec) {}
  void OnButtonTapped(int index) override { m_rec.Add(std::to_string(index)); }
  void OnClosed(int index) override { m_rec.Add("closed " + std::to_string(index)); }

 private:
  sdktest::Recorder& m_rec;
};

class DialogPluginsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Dialogs::Reset();
    Dialogs::SetDefaultAnswerDelay(0.002);
  }
  void TearDown() override { Dialogs::Reset(); }

  // Title, message, then the buttons. Position 0 is the negative button, reported as -1, and
  // position 1 the affirmative one, reported as -2.
  const std::vector<std::string> exitDialog{"退出", "是否推出游戏？", "否", "是"};
  sdktest::Recorder rec;
  // Built from rec, so it must stay below it: members are initialised in declaration order.
  std::shared_ptr<TappedRecorder> tapped = std::make_shared<TappedRecorder>(rec);
};

TEST_F(DialogPluginsTest, ScriptedAnswersPickButtonsByPositionOrTextInOrder) {
  struct Case {
    DialogAnswer answer;
    int index;
  };
  const Case cases[] = {
      {DialogAnswer{1}, -2},                    // the affirmative button of the exit dialog
      {DialogAnswer{0}, -1},
      {DialogAnswer{std::nullopt, "是"}, -2},
      {DialogAnswer{std::nullopt, "否"}, -1},
      {DialogAnswer{7}, -1},                    // no such button: the negative one
      {DialogAnswer{std::nullopt, "Maybe"}, -1},
      {DialogAnswer{}, -1},
  };
  for (const auto& c : cases) Dialogs::PushAnswer(c.answer);
  sdk::FakeAlertPlugin plugin;
  // All answers are queued beforehand and each dialog takes one, so item i belongs to case i.
  for (std::size_t i = 0; i < std::size(cases); ++i) plugin.ShowAlertView(exitDialog, tapped);
  ASSERT_TRUE(rec.WaitCount(std::size(cases)));
  // Answers that match no button are used up as well, not left for the next dialog.
  EXPECT_EQ(Dialogs::PendingAnswers(), 0u);
  auto items = rec.Items();
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(items[i], std::to_string(cases[i].index)) << "case " << i;
  for (auto id : rec.Threads()) {
    EXPECT_EQ(id, plugin.thread().id());
    EXPECT_NE(id, std::this_thread::get_id());
  }
}

TEST_F(DialogPluginsTest, PresenterAnswersOnceAndTheCallbackRunsOnThePluginThread) {
  std::function<void(std::size_t)> answer;
  sdk::DialogRequest seen;
  Dialogs::SetPresenter([&](const sdk::DialogRequest& request, std::function<void(std::size_t)> a) {
    seen = request;
    answer = std::move(a);
  });
  sdk::FakeAlertPlugin plugin;
  plugin.ShowAlertView(exitDialog, tapped);
  // No wait is needed: the presenter has already run when ShowAlertView returns.
  ASSERT_TRUE(answer);
  EXPECT_EQ(seen.source, "alert");
  EXPECT_EQ(seen.title, "退出");
  EXPECT_EQ(seen.buttons, (std::vector<std::string>{"否", "是"}));
  // A dialog that waits for a pick does not count as work, so the plugin is idle while it is open.
  ASSERT_TRUE(plugin.WaitIdle());
  EXPECT_TRUE(rec.Items().empty());  // nothing until the user picks

  answer(1);
  answer(0);  // a second pick of the same dialog is ignored
  ASSERT_TRUE(rec.WaitCount(1));
  // Gives the ignored second pick time to show up as an extra item if it were delivered after all.
  ASSERT_TRUE(plugin.WaitIdle());
  EXPECT_EQ(rec.Items(), (std::vector<std::string>{"-2"}));
  EXPECT_EQ(rec.Threads()[0], plugin.thread().id());
}

TEST_F(DialogPluginsTest, UnansweredDialogTakesTheNegativeButtonAfterTheDelay) {
  sdk::FakeAlertPlugin plugin;
  // With no scripted answer and no presenter, the default picks position 0, the only button here,
  // which is reported as -1.
  plugin.ShowAlertView({"网络异常", "啊哦！网络不太好，稍等再试试吧！", "确定"}, tapped);
  ASSERT_TRUE(rec.WaitCount(1));
  EXPECT_EQ(rec.Items(), (std::vector<std::string>{"-1"}));
}

TEST_F(DialogPluginsTest, AlertWithoutButtonsShowsNothing) {
  sdk::FakeAlertPlugin plugin;
  plugin.ShowAlertView({"title", "message"}, tapped);
  ASSERT_TRUE(plugin.WaitIdle());
  EXPECT_TRUE(rec.Items().empty());
  // The call is logged even though no dialog follows from it.
  EXPECT_EQ(plugin.calls().Count("showAlertView"), 1u);
  EXPECT_EQ(plugin.calls().Count("onButtonTapped"), 0u);
}

TEST_F(DialogPluginsTest, UtilityAlertsReportButtonPositionsAndShareTheAnswerQueue) {
  sdk::FakeUtilsPlugin utils;
  sdk::FakeAlertPlugin alert;
  Dialogs::PushAnswer(DialogAnswer{std::nullopt, "给好评"});
  Dialogs::PushAnswer(DialogAnswer{1});
  utils.ShowAlert(tapped, "请给个好评吧", "...", {"稍后提醒", "给好评"});
  // The plugins answer on separate threads, so the test waits after each dialog to keep the items
  // in a fixed order.
  ASSERT_TRUE(rec.WaitCount(1));
  alert.ShowAlertView(exitDialog, tapped);
  ASSERT_TRUE(rec.WaitCount(2));
  utils.ShowAlert(tapped, "新版本发布啦", "新功能，快去体验吧!", {"稍后", "去更新"});  // unanswered
  ASSERT_TRUE(rec.WaitCount(3));
  // The text answer matches position 1, which the utility plugin reports as it is; the alert
  // plugin turns its own position 1 into -2. The queue is then empty, so the last dialog falls
  // back to position 0.
  EXPECT_EQ(rec.Items(), (std::vector<std::string>{"closed 1", "-2", "closed 0"}));
  EXPECT_EQ(rec.Threads()[0], utils.thread().id());
  EXPECT_EQ(rec.Threads()[1], alert.thread().id());
}

TEST_F(DialogPluginsTest, LoadingAndToastsAreObservable) {
  sdk::FakeUtilsPlugin utils;
  std::vector<std::string> hooked;
  utils.SetToastHook([&](const sdk::Toast& t) { hooked.push_back(t.message); });
  utils.SetActivity();
  utils.ShowLoading();
  EXPECT_TRUE(utils.IsLoadingShown());
  utils.HideLoading();
  EXPECT_FALSE(utils.IsLoadingShown());
  utils.ShowToast("saved", true);
  // The toast is listed and the hook has run by the time ShowToast returns, so nothing is waited
  // for.
  ASSERT_EQ(utils.Toasts().size(), 1u);
  EXPECT_TRUE(utils.Toasts()[0].isLong);
  EXPECT_EQ(hooked, (std::vector<std::string>{"saved"}));
  EXPECT_EQ(utils.calls().Names(),
            (std::vector<std::string>{"setActivity", "showLoading", "hideLoading", "showToast"}));
}

TEST_F(DialogPluginsTest, PresenterOutlivingThePluginIsHarmless) {
  std::function<void(std::size_t)> answer;
  Dialogs::SetPresenter([&](const sdk::DialogRequest&, std::function<void(std::size_t)> a) { answer = std::move(a); });
  {
    sdk::FakeAlertPlugin plugin;
    plugin.ShowAlertView(exitDialog, tapped);
  }
  ASSERT_TRUE(answer);
  // The plugin has been destroyed with the dialog still open. The late pick must do nothing, and
  // must not run the callback on the calling thread instead.
  answer(1);
  EXPECT_TRUE(rec.Items().empty());
}

}  // namespace
