#pragma once
// The settings gear: a tap unfolds a small menu (contact panel for parents, the privacy page,
// and the consent SDK's privacy options while the consent controller asks for that entry); a
// press anywhere outside the open menu folds it again. Every entry tap raises its click-count
// name through CPNSData::OnLogEvent.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

namespace CPNS {

class SettingUI : public engine::Behaviour {
 public:
  enum class ExpandDirection { Up = 0, Down = 1, Left = 2, Right = 3 };

  static constexpr const char* PRIVACY_PATH = "/privacy/nubo-privacy.html#app=";
  // The privacy page's address up to the app key (host from CPServices::privacyHost).
  static std::string PRIVACY();

  ExpandDirection expandDirection = ExpandDirection::Down;
  engine::Ref<engine::UI::Button> btnSetting;
  engine::Ref<engine::UI::Button> btnContact;
  engine::Ref<engine::UI::Button> btnPrivacy;
  engine::Ref<engine::UI::Button> btnOption;
  engine::Ref<engine::RectTransform> menuObj;
  engine::Ref<engine::UI::VerticalLayoutGroup> vg;
  engine::Ref<engine::GameObject> contactView;

  void ChangeDirection(ExpandDirection direction);
  void UpdateChild();

  // The menu entries' handlers (what their clicks run).
  void OnSettingClick();
  void OnContactClick();
  void OnPrivacyClick();
  void OnOptionClick();

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  bool MenuShown() const;
};

}  // namespace CPNS
