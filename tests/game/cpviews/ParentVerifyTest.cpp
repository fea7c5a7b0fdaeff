// The arithmetic parents' gate under a seeded random source.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

#include "CPNS/CPViewsRegistration.h"
#include "CPNS/ParentVerify.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "PageFixture.h"
#include "CPNS/CPServices.h"
#include "ViewFixture.h"
#include "engine/platform/Random.h"

using CPNS::ParentVerify;

namespace cpviews_test {
namespace {

// Drives the arithmetic gate at two levels. The first fixture assembles a ParentVerify panel by
// hand, seeds engine::Random before the question is made, and checks the question, the option
// values and the callback that Show receives. The second, further down, sends links through
// CPServices and answers the manager's own gate, so that it sees when a link reaches the openers.
// In both, a wrong answer locks the gate until its shake has ended and a new question is up, so
// tests wait for canCheck before they answer again.
class ParentVerifyTest : public ViewFixture {
 protected:
  // A gate panel with `optionCount` answer buttons, started.
  void Build(int optionCount) {
    // The layout carries rules the helpers rely on: the label is the first child of its option
    // button, and the answer text sits in a box of its own, because a wrong answer shakes the
    // text's parent. The closing Run starts the gate before a test uses it.
    engine::GameObject* panel = UI("gate");
    gate = panel->AddComponent<ParentVerify>();
    gate->btnBack = ButtonObj("btnBack", panel->transform());
    gate->qTxt = Add<engine::UI::Text>("q", panel->transform());
    engine::GameObject* box = UI("answerBox", panel->transform(), {300, 40});
    gate->answerTxt = Add<engine::UI::Text>("answer", box->transform());
    gate->options = UI("options", panel->transform())->transform();
    for (int j = 0; j < optionCount; ++j) {
      auto* b = ButtonObj("option" + std::to_string(j), gate->options.get());
      Add<engine::UI::Text>("label", b->transform());
    }
    Run(1);
  }
  engine::UI::Button* Option(int j) const {
    return gate->options->GetChild(j)->gameObject()->GetComponent<engine::UI::Button>();
  }
  std::string OptionLabel(int j) const {
    return gate->options->GetChild(j)->GetChild(0)->gameObject()->GetComponent<engine::UI::Text>()->text();
  }
  // Needs at least two options, since it returns index 1 when the right answer is at 0.
  int WrongOption() const { return gate->answerIndex == 0 ? 1 : 0; }
  void Show() {
    gate->Show([this](bool ok) { results.push_back(ok); });
  }
  // Checks the invariants of the question on show.
  void ExpectWellFormed(int optionCount) {
    // Both addends have two digits and the sum lies between 40 and 79, so 10 + 30 is the smallest
    // sum a question may have. An ASSERT that fails here leaves this helper but not the calling
    // test.
    const int b = gate->firstAddend(), c = gate->secondAddend();
    EXPECT_GE(b, 10);
    EXPECT_GE(c, 10);
    EXPECT_GE(b + c, 40);
    EXPECT_LE(b + c, 79);
    EXPECT_EQ(std::to_string(b) + " + " + std::to_string(c) + " = ", gate->qTxt->text());
    const auto& values = gate->optionValues();
    ASSERT_EQ(static_cast<size_t>(optionCount), values.size());
    // A set drops duplicates, so equal sizes mean distinct values. Together with the count of one
    // for the sum, this ensures that exactly one button is right.
    EXPECT_EQ(values.size(), std::set<int>(values.begin(), values.end()).size()) << "options are distinct";
    EXPECT_EQ(1, std::count(values.begin(), values.end(), b + c));
    ASSERT_GE(gate->answerIndex, 0);
    ASSERT_LT(gate->answerIndex, optionCount);
    EXPECT_EQ(b + c, values[static_cast<size_t>(gate->answerIndex)]);
    for (int j = 0; j < optionCount; ++j) {
      EXPECT_EQ(std::to_string(values[static_cast<size_t>(j)]), OptionLabel(j));
      EXPECT_GE(values[static_cast<size_t>(j)], 0);
      EXPECT_LE(values[static_cast<size_t>(j)], 94);
    }
    EXPECT_TRUE(gate->canCheck);
    EXPECT_EQ("", gate->answerTxt->text());
  }

  ParentVerify* gate = nullptr;
  std::vector<bool> results;
};

TEST_F(ParentVerifyTest, QuestionsAndOptionTablesHoldTheirRulesAcrossSeeds) {
  struct Case {
    uint32_t seed;
    int options;
  };
  // The single-option case leaves room for the right answer alone, and the others need distinct
  // wrong values beside it.
  const Case cases[] = {{1, 1}, {7, 2}, {42, 3}, {42, 4}, {1234, 6}, {99, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed) + ", options " + std::to_string(c.options));
    Reset();
    Build(c.options);
    // Seeded after the panel is built and before Show, so the first question depends on the seed
    // and not on anything drawn while building.
    engine::Random::InitState(c.seed);
    Show();
    ExpectWellFormed(c.options);
    // HasFailure ends the loop at the first broken question, which keeps one fault from being
    // reported hundreds of times.
    for (int i = 0; i < 300 && !HasFailure(); ++i) {
      gate->CreateQ();
      ExpectWellFormed(c.options);
    }
  }
}

TEST_F(ParentVerifyTest, TheSameSeedAsksTheSameQuestionWithTheSameOptions) {
  Build(4);
  engine::Random::InitState(2026);
  Show();
  const std::string q = gate->qTxt->text();
  // A copy, because the next CreateQ replaces the values held by the gate. Equal results also show
  // that Show draws no random number ahead of its question that CreateQ does not draw.
  const auto values = gate->optionValues();
  engine::Random::InitState(2026);
  gate->CreateQ();
  EXPECT_EQ(q, gate->qTxt->text());
  EXPECT_EQ(values, gate->optionValues());
}

// Option values run from 0 to 94, which makes 95 distinct ones for 100 buttons. Filling the table
// has to stop there instead of searching for a value that does not exist, and the last five
// buttons are left unlabelled.
TEST_F(ParentVerifyTest, APanelWithMoreOptionsThanValuesStillGetsAQuestion) {
  Build(100);
  engine::Random::InitState(5);
  Show();
  const auto& values = gate->optionValues();
  EXPECT_EQ(95u, values.size());
  EXPECT_EQ(95u, std::set<int>(values.begin(), values.end()).size());
  EXPECT_EQ("", OptionLabel(99)) << "options beyond the values keep their template text";
}

TEST_F(ParentVerifyTest, ShuffleKeepsTheEntries) {
  engine::Random::InitState(3);
  // The repeated 1 makes the sorted comparison notice a lost or doubled entry. The order itself is
  // not checked, since a shuffle may return the order it was given.
  std::vector<int> list{5, 1, 9, 1, 7, 3};
  auto sorted = list;
  ParentVerify::Shuffle(list);
  std::sort(sorted.begin(), sorted.end());
  auto after = list;
  std::sort(after.begin(), after.end());
  EXPECT_EQ(sorted, after);
  std::vector<int> empty;
  ParentVerify::Shuffle(empty);
  EXPECT_TRUE(empty.empty());
}

TEST_F(ParentVerifyTest, RightAnswerAndBackReportAndHide) {
  Build(4);
  engine::Random::InitState(11);
  Show();
  ASSERT_TRUE(gate->gameObject()->activeSelf());
  Click(Option(gate->answerIndex));
  EXPECT_EQ(std::vector<bool>{true}, results);
  EXPECT_FALSE(gate->gameObject()->activeSelf());
  // The chosen label is written into the answer text before the panel hides, and it stays there
  // until the next question clears it.
  EXPECT_EQ(std::to_string(gate->firstAddend() + gate->secondAddend()), gate->answerTxt->text());

  Show();
  Click(gate->btnBack.get());
  EXPECT_EQ((std::vector<bool>{true, false}), results);
  EXPECT_FALSE(gate->gameObject()->activeSelf());

  // A null callback also replaces the earlier one, so the results list keeps its two entries.
  gate->Show(nullptr);
  Click(gate->btnBack.get());
  EXPECT_FALSE(gate->gameObject()->activeSelf()) << "without a callback the gate only hides";
  EXPECT_EQ(2u, results.size());
}

TEST_F(ParentVerifyTest, AWrongAnswerShakesAfterHalfASecondThenAsksANewQuestion) {
  Build(4);
  engine::Random::InitState(77);
  Show();
  const std::string question = gate->qTxt->text();
  const int wrong = WrongOption();
  const std::string chosen = OptionLabel(wrong);
  engine::Transform* box = gate->answerTxt->transform()->parent();
  // Copied by value, because the later checks need the position from before the shake.
  const engine::Vector3 rest = box->localPosition();

  Click(Option(wrong));
  EXPECT_EQ(chosen, gate->answerTxt->text());
  EXPECT_FALSE(gate->canCheck);
  // answerIndex still belongs to the old question, so this tap would count as right if the gate
  // were not locked.
  Click(Option(gate->answerIndex));  // ignored while the question shakes
  EXPECT_TRUE(results.empty());

  bool movedEarly = false, moved = false, movedOffX = false;
  // 27 frames are 0.45 s, just short of the half second the gate waits before it moves the box.
  for (int f = 0; f < 27; ++f) {  // up to 0.45 s
    Run(1);
    movedEarly |= box->localPosition().x != rest.x;
  }
  EXPECT_FALSE(movedEarly) << "the shake waits half a second";
  // Stops as soon as the gate unlocks, with 60 frames as a limit so that a gate that never unlocks
  // fails the test instead of hanging it.
  for (int f = 0; f < 60 && !gate->canCheck; ++f) {
    Run(1);
    moved |= box->localPosition().x != rest.x;
    movedOffX |= box->localPosition().y != rest.y || box->localPosition().z != rest.z;
  }
  for (int f = 0; f < 10 && !gate->canCheck; ++f) Run(1);
  EXPECT_TRUE(moved);
  EXPECT_FALSE(movedOffX) << "the shake is along x only";
  ASSERT_TRUE(gate->canCheck) << "a new question after the shake";
  EXPECT_EQ("", gate->answerTxt->text());
  EXPECT_TRUE(gate->gameObject()->activeSelf());
  EXPECT_TRUE(results.empty()) << "wrong answers are not reported";
  (void)question;
  // Checks the rules of the new question rather than its difference from the old one, since two
  // random questions can be the same.
  ExpectWellFormed(4);
}

}  // namespace
}  // namespace cpviews_test

namespace cpviews_test {
namespace {

// The gate's panel template is wired: its question, answers and back button work.
TEST_F(ParentVerifyTest, ThePanelTemplateIsReadyToShow) {
  // This fixture derives from ViewFixture, which leaves these registrations to the test;
  // PageFixture makes them in its own SetUp. They come before Load so that the template's
  // component types are known.
  engine::RegisterUITypes(engine::Registry::Default());
  CPNS::RegisterCPViewTypes(engine::Registry::Default());
  auto tpl = engine::Resources::Load<engine::GameObject>("cp/parentVerify");
  ASSERT_NE(nullptr, tpl);
  engine::GameObject* go = engine::Object::Instantiate(tpl.get(), nullptr);
  gate = go->GetComponent<ParentVerify>();
  ASSERT_NE(nullptr, gate);
  Run(1);
  ASSERT_TRUE(gate->options);
  EXPECT_EQ(4, gate->options->childCount());
  engine::Random::InitState(9);
  Show();
  ExpectWellFormed(4);
  // Build leaves qContainer unset and still expects the answer text's parent to shake. In the
  // template the field is wired, and it has to name that same parent.
  EXPECT_EQ(gate->answerTxt->transform()->parent(), gate->qContainer.get());
  Click(Option(gate->answerIndex));
  EXPECT_EQ(std::vector<bool>{true}, results);
}

}  // namespace
}  // namespace cpviews_test

namespace cpviews_test {
namespace {

// Every outbound link of the promotion and settings views waits behind the manager's gate.
class OutboundGateTest : public PageFixture {
 protected:
  // The hook is cleared after the base SetUp, so whatever that installed is gone and links have to
  // pass the manager's gate.
  void SetUp() override {
    PageFixture::SetUp();
    CPNS::CPServices::parentGate = nullptr;  // the real gate, on the manager's object
  }
  ParentVerify* Gate() const { return manager->parentVerify.get(); }
  // Invokes the button's event directly, without a pointer tap. The gate ignores it unless
  // canCheck is set, so after a wrong answer the caller has to run the shake out first.
  void Answer(bool right) {
    ParentVerify* gate = Gate();
    ASSERT_NE(gate, nullptr);
    const int j = right ? gate->answerIndex : (gate->answerIndex == 0 ? 1 : 0);
    gate->options->GetChild(j)->gameObject()->GetComponent<engine::UI::Button>()->onClick.Invoke();
  }
};

TEST_F(OutboundGateTest, ALinkOpensOnlyAfterTheRightAnswer) {
  struct Case {
    const char* what;
    std::function<void()> open;
    bool store;  // to the store opener, else to the URL opener
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"store link", [] { CPNS::CPServices::OpenInStore("market://details?id=com.rindle.other"); },
       true, "market://details?id=com.rindle.other"},
      {"web page", [] { CPNS::CPServices::OpenURL("https://www.nubo-games.example/"); }, false,
       "https://www.nubo-games.example/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    urls.clear();
    stores.clear();
    // A reference to the fixture's list, so links recorded later in this round show up in it.
    const std::vector<std::string>& opened = c.store ? stores : urls;
    c.open();
    Run(1);
    ASSERT_NE(Gate(), nullptr) << "the gate shows over the pages";
    EXPECT_TRUE(Gate()->gameObject()->activeSelf());
    EXPECT_TRUE(opened.empty()) << "nothing opens before an answer";

    Answer(false);
    // Five frames fall inside the half-second wait, while the wrong answer is still on show.
    Run(5);
    EXPECT_TRUE(opened.empty()) << "a wrong answer opens nothing";
    EXPECT_TRUE(Gate()->gameObject()->activeSelf());
    // 100 frames are about 1.7 s, enough for the wait and the shake that follows it.
    Run(100);  // the shake, then a new question
    ASSERT_TRUE(Gate()->canCheck);

    Answer(true);
    // The link opens within the answering click; no frame passes before this check.
    EXPECT_EQ(opened, std::vector<std::string>{c.expected});
    EXPECT_FALSE(Gate()->gameObject()->activeSelf());
  }
  // Back closes the gate with nothing opened; the gate object is made once.
  ParentVerify* gate = Gate();
  urls.clear();
  CPNS::CPServices::OpenURL("https://www.nubo-games.example/privacy");
  // The gate was hidden, not destroyed, after the last answer, so a third request has to reuse the
  // same object.
  EXPECT_EQ(Gate(), gate);
  gate->btnBack->onClick.Invoke();
  Run(2);
  EXPECT_TRUE(urls.empty());
  EXPECT_FALSE(gate->gameObject()->activeSelf());
}

TEST_F(OutboundGateTest, WithoutAManagerNothingOpens) {
  // DestroyImmediate removes the manager before the next line, whereas Destroy would leave it in
  // place until the frame ends. Without a manager there is no gate to ask, so both requests have
  // to be dropped; the two frames would reveal a delayed opening.
  engine::Object::DestroyImmediate(manager->gameObject());
  CPNS::CPServices::OpenURL("https://www.nubo-games.example/");
  CPNS::CPServices::OpenInStore("market://details?id=com.rindle.other");
  Run(2);
  EXPECT_TRUE(urls.empty());
  EXPECT_TRUE(stores.empty());
}

}  // namespace
}  // namespace cpviews_test
