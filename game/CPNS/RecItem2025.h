#pragma once
// A button promoting one app: logs its analytics name and opens the app's store page. Its
// own tap logs "弹窗…"; the carousels and the mini-game panel call BtnClick, which logs "推荐…".
#include <string>

#include "engine/core/Behaviour.h"

class RecItem2025 : public engine::Behaviour {
 public:
  std::string appleId;  // not read
  std::string packageName;
  std::string eventName;

  void BtnClick();
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  void Open(const char* prefix);
};
