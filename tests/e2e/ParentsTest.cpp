// The parents' corner of the title, played as a parent would: the settings gear, then a link
// of its menu, which opens only past the parents' gate. The gate's question is random (seeded),
// so a first run reads the questions the gate asks from the trace and the later runs, seeded
// alike and played alike up to the gate, answer them.
#include <optional>
#include <string>
#include <vector>

#include "Harness.h"

namespace {

using e2e::E2E;
using e2e::Json;
using e2e::RunResult;

class ParentsE2E : public E2E {
 protected:
  static constexpr const char* kGear = "CPCanvas/Setting/btnSetting";
  static constexpr const char* kPrivacy = "CPCanvas/Setting/menu/btnPrivacy";
  static constexpr const char* kRate = "CPCanvas/Setting/menu/btnRate";
  static std::string Option(int j) { return "CPManager/parentVerify(Clone)/panel/options/option" + std::to_string(j); }
  static constexpr const char* kBack = "CPManager/parentVerify(Clone)/panel/btnBack";

  void SetUp() override {
    E2E::SetUp();
    m_width = 480;  // a UI path: big enough for the menu's entries to be told apart
    m_height = 270;
  }

  // Each run from a fresh install and the same seed, so the gate asks the same questions.
  RunResult Play(const e2e::Script& script) {
    std::error_code ec;
    e2e::fs::remove_all(DataDir(), ec);
    e2e::fs::create_directories(DataDir());
    return Run(script, 10, {"--seed", "7"});
  }

  // The position of the right answer of each question the gate asked, in order.
  static std::vector<int> Answers(const RunResult& run) {
    std::vector<int> out;
    for (const Json& line : run.trace) {
      if (line.value("kind", "") != "gate") continue;
      int a = 0, b = 0;
      if (std::sscanf(line.value("question", "").c_str(), "%d + %d", &a, &b) != 2) continue;
      const Json& options = line["options"];
      for (size_t j = 0; j < options.size(); ++j)
        if (options[j].get<int>() == a + b) out.push_back(static_cast<int>(j));
    }
    return out;
  }
  static std::vector<std::string> Opened(const RunResult& run) {
    std::vector<std::string> out;
    for (const Json& line : run.trace)
      if (line.value("kind", "") == "sdk" && line.value("call", "") == "OpenURL") out.push_back(line["args"].value("url", ""));
    return out;
  }
  // The gear, then the privacy entry, then (after `first`) the gear again and rate-us.
  e2e::Script Menu(const std::string& first, const std::string& second = "") {
    e2e::Script s = NewScript();
    s.TapObject("Start", 1.0, kGear).TapObject("Start", 1.5, kPrivacy).TapObject("Start", 2.5, first);
    s.TapObject("Start", 3.0, kGear).TapObject("Start", 3.5, kRate);
    if (!second.empty()) s.TapObject("Start", 4.5, second);
    return s;
  }
};

TEST_F(ParentsE2E, TheSettingsLinksOpenOnlyPastTheParentsGate) {
  // Backing out of the gate opens nothing; the two questions are read for the next runs.
  RunResult probe = Play(Menu(kBack));
  ASSERT_EQ(probe.exitCode, 0) << e2e::Joined(probe.Errors());
  const std::vector<int> answers = Answers(probe);
  ASSERT_EQ(answers.size(), 2u) << "the privacy entry and rate-us each ask the gate";
  EXPECT_TRUE(Opened(probe).empty());

  // The right answers: the privacy page, then the store's review page of this app.
  RunResult right = Play(Menu(Option(answers[0]), Option(answers[1])));
  ASSERT_EQ(right.exitCode, 0);
  ASSERT_EQ(Answers(right), answers) << "seeded alike, played alike: the same questions";
  const std::vector<std::string> opened = Opened(right);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].rfind("https://", 0), 0u) << opened[0];
  EXPECT_NE(opened[0].find("/privacy/nubo-privacy.html#app=School%20Town"), std::string::npos) << opened[0];
  EXPECT_EQ(opened[1], "market://details?id=com.rindle.schooltown&showAllReviews=true");
  EXPECT_TRUE(e2e::FaultLines(right).empty()) << e2e::Joined(e2e::FaultLines(right));

  // A wrong answer opens nothing: the gate asks again instead.
  RunResult wrong = Play(Menu(Option((answers[0] + 1) % 4)));
  ASSERT_EQ(wrong.exitCode, 0);
  EXPECT_TRUE(Opened(wrong).empty());
  EXPECT_GE(Answers(wrong).size(), 2u) << "a new question after the wrong answer";
}

}  // namespace
