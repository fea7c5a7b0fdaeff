/*
 * Drives an Armature built from JSON text by calling AdvanceTime directly, with no world or frame
 * loop, so expected frame numbers follow from the durations and the step passed in. The fixture
 * parses the data, builds the armature on it and logs events of four types; the tests start or
 * stop animations through animation(), step the time, then compare log, slot poses and display
 * indices. The last test uses the parser alone, on texts it must refuse.
 */
#include <gtest/gtest.h>

#include "engine/animation/Armature.h"

using namespace engine;

namespace {

// In "dj" the x of "pot" goes from 0 to 10 in one second, so x at time t is 10 * t. "hd" and
// "pose" have no slot keys, and "pose" has no length, so they suit tests of event timing alone.
constexpr const char* kPlant = R"({
  "name": "plant", "frameRate": 10, "defaultAnimation": "moren",
  "slots": [
    { "name": "pot", "x": 1, "y": 2, "displays": ["Atlas/a", "Atlas/b"] },
    { "name": "Penzai_9", "displays": ["Atlas/leaf0", "Atlas/leaf1", "Atlas/leaf2"] }
  ],
  "animations": [
    { "name": "moren", "duration": 0.5, "playTimes": 0,
      "slots": { "pot": [ { "time": 0, "rotation": 0 }, { "time": 0.5, "rotation": 90 } ] } },
    { "name": "dj", "duration": 1.0, "playTimes": 1,
      "slots": { "pot": [ { "time": 0, "x": 0 }, { "time": 1.0, "x": 10 } ],
                 "Penzai_9": [ { "time": 0, "displayIndex": 0 }, { "time": 0.5, "displayIndex": 2 } ] } },
    { "name": "hd", "duration": 0.25, "playTimes": 3 },
    { "name": "pose", "duration": 0, "playTimes": 1 }
  ]
})";

// Records every event an armature raises as "type:animation".
struct ArmatureFixture : ::testing::Test {
  std::shared_ptr<ArmatureData> data = ArmatureData::Parse(kPlant);
  // Built from data, so it must stay declared below it: members are initialised in declaration
  // order.
  Armature armature{data};
  std::vector<std::string> log;
  void SetUp() override {
    ASSERT_TRUE(data);
    for (const char* type : {EventObject::START, EventObject::LOOP_COMPLETE, EventObject::COMPLETE,
                             EventObject::FADE_IN_COMPLETE})
      armature.AddEventListener(type, [this](const std::string& t, const EventObject& e) {
        log.push_back(t + ":" + e.animationState.name);
      });
  }
  // Advances whole frames of 1/60 s; returns the frame (1-based) on which "complete" came.
  int FramesUntilComplete(int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
      // Only entries added by this step are searched, so a "complete" from an earlier run is not
      // found again. Calls can therefore follow one another, each counting from its own first
      // frame.
      std::size_t before = log.size();
      armature.AdvanceTime(1.0f / 60.0f);
      for (std::size_t i = before; i < log.size(); ++i)
        if (log[i].rfind("complete:", 0) == 0) return frame;
    }
    return -1;
  }
  // The prefix is tied to the start of the entry: "complete" finds "complete:hd" but not
  // "loopComplete:hd".
  std::vector<std::string> Only(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : log)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
};

}  // namespace

TEST_F(ArmatureFixture, PlayCountsDecideLoopAndCompleteEvents) {
  struct Case {
    const char* name;
    int playTimes;
    int expectLoops;     // loopComplete events within the frames run
    bool expectComplete;
  };
  // "hd" lasts 0.25 s (15 frames) and stores 3 plays; 60 frames are run.
  const Case cases[] = {
      {"hd", -1, 3, true},  // its own count
      {"hd", 2, 2, true},
      {"hd", 1, 1, true},
      {"hd", 0, 4, false},  // endless: a loop every 15 frames, never complete
      {"moren", -1, 2, false},  // stored count 0
  };
  // One armature serves all cases, so each Play must replace what the case before left behind,
  // such as the endless "hd" still running before "moren".
  for (const Case& c : cases) {
    log.clear();
    ASSERT_TRUE(armature.animation().Play(c.name, c.playTimes));
    for (int i = 0; i < 60; ++i) armature.AdvanceTime(1.0f / 60.0f);
    EXPECT_EQ(Only("loopComplete").size(), static_cast<std::size_t>(c.expectLoops)) << c.name << " " << c.playTimes;
    EXPECT_EQ(Only("complete").size(), c.expectComplete ? 1u : 0u) << c.name << " " << c.playTimes;
    EXPECT_EQ(armature.animation().isPlaying(), !c.expectComplete) << c.name << " " << c.playTimes;
    // A new loop is no new start: four rounds of the endless "hd" still log one.
    EXPECT_EQ(Only("start").size(), 1u);
  }
}

TEST_F(ArmatureFixture, CompleteComesOnTheFrameTheLastLoopEndsAfterItsLoopComplete) {
  armature.animation().Play("hd", 2);
  EXPECT_EQ(FramesUntilComplete(100), 30);
  EXPECT_EQ(log, (std::vector<std::string>{"start:hd", "loopComplete:hd", "loopComplete:hd", "complete:hd"}));
  EXPECT_TRUE(armature.animation().isCompleted());
  EXPECT_EQ(armature.animation().lastAnimationState().currentPlayTimes, 2);
  // Nothing more once complete.
  for (int i = 0; i < 30; ++i) armature.AdvanceTime(1.0f / 60.0f);
  EXPECT_EQ(log.size(), 4u);
}

TEST_F(ArmatureFixture, ListenerMayPlayTheNextAnimationFromComplete) {
  // The plant: when "dj" completes it plays "hd" with the stored count.
  armature.AddEventListener(EventObject::COMPLETE, [this](const std::string&, const EventObject& e) {
    if (e.animationState.name == "dj") armature.animation().Play("hd", -1);
  });
  armature.animation().Play("dj", 1);
  // The listener runs inside AdvanceTime, so when this returns 60 (1 s of "dj") the next animation
  // has already taken over.
  EXPECT_EQ(FramesUntilComplete(100), 60);
  EXPECT_EQ(armature.animation().lastAnimationName(), "hd");
  EXPECT_TRUE(armature.animation().isPlaying());
  EXPECT_EQ(FramesUntilComplete(100), 45);
  EXPECT_EQ(Only("complete"), (std::vector<std::string>{"complete:dj", "complete:hd"}));
}

TEST_F(ArmatureFixture, GotoAndStopShowsThePoseAndRaisesNothing) {
  ASSERT_TRUE(armature.animation().GotoAndStopByTime("dj", 0.5f));
  EXPECT_FALSE(armature.animation().isPlaying());
  EXPECT_NEAR(armature.GetSlot("pot")->pose().x, 5.0f, 1e-5);
  // Display indices step and do not blend: the key at 0.5 s applies from exactly that time, while
  // frame 3, checked below, is 3 / 10 = 0.3 s and still shows index 0.
  EXPECT_EQ(armature.GetSlot("Penzai_9")->displayIndex(), 2);
  for (int i = 0; i < 120; ++i) armature.AdvanceTime(1.0f / 60.0f);
  EXPECT_TRUE(log.empty());
  EXPECT_NEAR(armature.GetSlot("pot")->pose().x, 5.0f, 1e-5);

  // Frame 0 holds the first pose; frames count at the data's frame rate (10 per second).
  ASSERT_TRUE(armature.animation().GotoAndStopByFrame("dj", 0));
  EXPECT_NEAR(armature.GetSlot("pot")->pose().x, 0.0f, 1e-5);
  ASSERT_TRUE(armature.animation().GotoAndStopByFrame("dj", 3));
  EXPECT_NEAR(armature.GetSlot("pot")->pose().x, 3.0f, 1e-5);
  EXPECT_EQ(armature.GetSlot("Penzai_9")->displayIndex(), 0);

  // Play without a name resumes from the held pose: 0.7 s are left.
  ASSERT_TRUE(armature.animation().Play());
  EXPECT_EQ(FramesUntilComplete(100), 42);
}

TEST_F(ArmatureFixture, StopHoldsThePoseAndUnknownNamesChangeNothing) {
  armature.animation().Play("dj", 1);
  for (int i = 0; i < 30; ++i) armature.AdvanceTime(1.0f / 60.0f);
  // A name other than the current animation's makes Stop do nothing.
  armature.animation().Stop("other");
  EXPECT_TRUE(armature.animation().isPlaying());
  armature.animation().Stop("dj");
  EXPECT_FALSE(armature.animation().isPlaying());
  float x = armature.GetSlot("pot")->pose().x;
  armature.AdvanceTime(0.5f);
  EXPECT_FLOAT_EQ(armature.GetSlot("pot")->pose().x, x);

  EXPECT_FALSE(armature.animation().HasAnimation("nope"));
  EXPECT_FALSE(armature.animation().HasAnimation(""));
  EXPECT_TRUE(armature.animation().HasAnimation("moren"));
  EXPECT_FALSE(armature.animation().Play("nope", 1));
  EXPECT_FALSE(armature.animation().GotoAndStopByTime("nope", 1));
  EXPECT_EQ(armature.animation().lastAnimationName(), "dj");
}

TEST_F(ArmatureFixture, ZeroLengthPoseCompletesOnFirstStep) {
  // -1 takes the stored count, 1. Counting starts after Play, so a result of 1 also shows that
  // "complete" came from the step and not from inside Play.
  armature.animation().Play("pose", -1);
  EXPECT_EQ(FramesUntilComplete(5), 1);
}

TEST_F(ArmatureFixture, FadeInBlendsFromTheCurrentPose) {
  armature.animation().GotoAndStopByTime("dj", 1.0f);  // pot at x 10
  ASSERT_TRUE(armature.animation().FadeIn("dj", 0.5f, 1));  // restarts at x 0, reached in 0.5 s
  EXPECT_NEAR(armature.GetSlot("pot")->pose().x, 10.0f, 1e-4);
  armature.AdvanceTime(0.25f);  // target x 2.5, half faded: 6.25
  EXPECT_NEAR(armature.GetSlot("pot")->pose().x, 6.25f, 1e-4);
  armature.AdvanceTime(0.25f);  // fade done: target x 5
  EXPECT_NEAR(armature.GetSlot("pot")->pose().x, 5.0f, 1e-4);
  EXPECT_EQ(Only("fadeInComplete"), std::vector<std::string>{"fadeInComplete:dj"});
  // The animation's own time ran during the fade: 0.5 s of "dj" are gone, and the other 0.5 s take
  // 30 frames.
  EXPECT_EQ(FramesUntilComplete(100), 30);
}

TEST_F(ArmatureFixture, SlotDisplaySetByHandHoldsUnlessTheAnimationKeysIt) {
  Slot* leaf = armature.GetSlot("Penzai_9");
  ASSERT_TRUE(leaf);
  leaf->SetDisplayIndex(1);
  EXPECT_EQ(leaf->currentDisplay(), "Atlas/leaf1");
  armature.animation().Play("hd", 1);  // no display keys
  armature.AdvanceTime(0.1f);
  EXPECT_EQ(leaf->displayIndex(), 1);
  armature.animation().Play("dj", 1);  // keys the display
  armature.AdvanceTime(0.6f);
  EXPECT_EQ(leaf->displayIndex(), 2);
  // 7 is past the three displays; the slot then reports an empty display instead of the nearest
  // one.
  leaf->SetDisplayIndex(7);
  EXPECT_EQ(leaf->currentDisplay(), "");
  EXPECT_EQ(armature.GetSlot("missing"), nullptr);
}

TEST_F(ArmatureFixture, RemovedListenerHearsNothingMore) {
  int heard = 0;
  int id = armature.AddEventListener("complete", [&](const std::string&, const EventObject&) { ++heard; });
  armature.animation().Play("pose", 1);
  armature.AdvanceTime(0.1f);
  armature.RemoveEventListener("complete", id);
  armature.animation().Play("pose", 1);
  armature.AdvanceTime(0.1f);
  EXPECT_EQ(heard, 1);
}

// Parse reports a refusal in two ways, a null result and a message, and both are checked. The
// texts go from broken syntax and a wrong root type to well-formed JSON that breaks a rule: a slot
// without a name, doubled names, a negative length, keys for a slot "ghost" that is not declared,
// or a default animation that does not exist.
TEST(ArmatureData, RejectsBadFiles) {
  const char* cases[] = {
      "not json",
      "[]",
      R"({"slots": [{"x": 1}]})",
      R"({"slots": [{"name": "a"}, {"name": "a"}]})",
      R"({"animations": [{"name": "a"}, {"name": "a"}]})",
      R"({"animations": [{"name": "a", "duration": -1}]})",
      R"({"animations": [{"name": "a", "playTimes": -2}]})",
      R"({"animations": [{"name": "a", "slots": {"ghost": []}}]})",
      R"({"defaultAnimation": "x", "animations": [{"name": "a"}]})",
      R"({"frameRate": 0})",
  };
  for (const char* text : cases) {
    std::string error;
    EXPECT_EQ(ArmatureData::Parse(text, &error), nullptr) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}
