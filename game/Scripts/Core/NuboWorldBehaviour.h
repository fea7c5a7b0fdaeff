#pragma once
// Base of the game's scene scripts: initialised once, either by the creator calling Init before
// the first frame or by the first-frame hook. Every script reaching its first frame takes the
// next BuildOrder number (shared counter, never reset).
#include <cstdint>

#include "Scripts/Core/BaseScript.h"
#include "Scripts/Core/INuboWorld.h"
#include "engine/core/Behaviour.h"

namespace Rindle {

class NuboWorldBehaviour : public engine::Behaviour, public INuboWorld {
 public:
  uint32_t BuildOrder() const { return m_buildOrder; }
  void SetBuildOrder(uint32_t order) { m_buildOrder = order; }
  bool isInitialized() const { return isInitialization; }

  void Dispose(bool disposing) override {}
  void Init() override { isInitialization = true; }

  template <class M> static void Print(const M& message) { BaseScript::print(message); }
  static void Print() { BaseScript::print(); }

 protected:
  void Awake() override { isInitialization = false; }
  void Start() override {
    m_buildOrder = m_Countting++;
    if (!isInitialization) Init();
  }

  bool isInitialization = false;

 private:
  static inline uint32_t m_Countting = 0;
  uint32_t m_buildOrder = 0;
};

}  // namespace Rindle
