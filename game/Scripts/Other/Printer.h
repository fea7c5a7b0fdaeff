#pragma once
// The office printer: each tap prints one sheet at the printer's child "point", with one of its
// sheet pictures chosen at random, and plays the printer's sound. A room holds at most
// MaxSheets printed sheets; a tap beyond that prints nothing and says so in the log.
#include <cstdint>
#include <string>
#include <vector>

#include "Scripts/Other/Prop.h"

namespace Rindle::Other {

class Printer : public Prop {
 public:
  static constexpr const char* PATH = "Prefabs/Common/打印机纸张";
  static constexpr const char* SoundName = "3打印机运行";
  // Enough sheets to play with; beyond that each tap would only grow the stored room.
  static constexpr int MaxSheets = 30;

  explicit Printer(Component::BaseComponent* cpt);
  Printer(Component::BaseComponent* cpt, std::vector<std::string> spriteabs);

  engine::Ref<Component::BaseComponent> target;
  std::vector<std::string> SPRITEABPATHS;
  engine::Ref<engine::Transform> point;

  void Creator();
  uint32_t Counter() const { return m_counter; }
  void SetCounter(uint32_t value) { m_counter = value; }
  // The printed sheets the shown room holds now.
  static int SheetsInRoom();

 protected:
  void Wire() override;
  void OnDestroy() override;

 private:
  uint32_t m_counter = 0;
};

}  // namespace Rindle::Other
