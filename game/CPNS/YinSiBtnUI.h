#pragma once
// The privacy-policy button: shows its English picture on non-Chinese systems and opens the
// maker's privacy page in the system's language (Chinese or English).
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

class YinSiBtnUI : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Sprite> EnSp;
  engine::Ref<engine::UI::Button> YinSiBtn;

  static std::string ChinesePage();
  static std::string EnglishPage();

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};
