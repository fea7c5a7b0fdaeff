// Services that start with the game's first scene run between its enable and first-frame
// hooks, once per run.
#include "KernelFixture.h"

namespace engine::test {
namespace {

class AfterFirstSceneHook : public KernelTest {};

TEST_F(AfterFirstSceneHook, RunsOnceBetweenEnableAndStartOfTheFirstScene) {
  Registry::Default().Register<Recorder>("Recorder");
  WriteAsset("Scenes/First.json", R"({"name": "First", "objects": [{"name": "Probe", "components": [{"type": "Recorder"}]}]})");
  int calls = 0;
  Application::AddAfterFirstSceneLoadHook([&] {
    ++calls;
    Events().push_back("hook");
  });
  const char* argv[] = {"schooltown", "--headless", "--frames", "2"};
  ASSERT_EQ(Application::Run(4, const_cast<char**>(argv), "First"), 0);
  auto events = Take();
  auto at = [&](const std::string& e) { return std::find(events.begin(), events.end(), e) - events.begin(); };
  ASSERT_EQ(calls, 1);
  EXPECT_LT(at("Probe.OnEnable"), at("hook"));
  EXPECT_LT(at("hook"), at("Probe.Start"));

  // A later run without new hooks calls nothing again.
  Application::ResetWorld();
  ASSERT_EQ(Application::Run(4, const_cast<char**>(argv), "First"), 0);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine::test
