#pragma once
// Spare framework pieces: managers that nothing obtains, kept for their shape.
#include <memory>

#include "Scripts/Core/MonoSingleton.h"
#include "Scripts/Core/Singleton.h"
#include "engine/core/GameObject.h"

namespace Rindle::Core {

// Binds two log lines to "abcevent" on its own table; aaa() raises it.
class Abc : public Singleton<Abc> {
 public:
  Abc();
  void aaa();
  void Handler1(BaseEvent& e);
  void Handler2(BaseEvent& e);
};

// Holds the common food template once it has arrived; makes nothing.
class SynthesisHelper : public Singleton<SynthesisHelper> {
 public:
  SynthesisHelper() = default;
  std::shared_ptr<engine::GameObject> prefab;
  void Init() override;
  // Always empty.
  engine::GameObject* SynthetizeFood(engine::GameObject* food1, engine::GameObject* food2);
};

class ThreadCenter : public MonoSingleton<ThreadCenter> {};

}  // namespace Rindle::Core

// At its first frame keeps its object across scene loads.
class aaaaccc : public engine::Behaviour {
 protected:
  void Start() override;
};
