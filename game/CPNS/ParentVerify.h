#pragma once
// The parents' gate: asks for the sum of two two-digit numbers and offers the children of
// `options` as answers, exactly one of them right. A right answer hides the gate and reports
// true; the back button hides it and reports false; a wrong answer shakes the question and
// asks a new one (the callback hears nothing of it). Draws come from engine::Random, so a
// seeded run asks the same questions.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"  // UI.h holds camera handles
#include "engine/ui/UI.h"

namespace CPNS {

class ParentVerify : public engine::Behaviour {
 public:
  static constexpr const char* QUESTION_FORMAT = "{0} + {1} = ";
  // Option values are drawn from 0..OPTION_VALUE_MAX.
  static constexpr int OPTION_VALUE_MAX = 94;

  engine::Ref<engine::UI::Button> btnBack;
  engine::Ref<engine::UI::Text> qTxt;
  engine::Ref<engine::UI::Text> answerTxt;
  engine::Ref<engine::Transform> qContainer;
  engine::Ref<engine::Transform> options;
  int answerIndex = 0;
  std::function<void(bool)> onChecked;
  bool canCheck = false;

  void Show(std::function<void(bool)> callback);
  void CreateQ();
  static void Shuffle(std::vector<int>& list);

  // The choice of option j (what its button's click runs).
  void OnOption(int j);
  // The values on the options, in child order, as last written (tests and tools).
  const std::vector<int>& optionValues() const { return m_values; }
  // The two addends of the current question.
  int firstAddend() const { return m_first; }
  int secondAddend() const { return m_second; }

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  void Close(bool result);
  std::vector<int> m_values;
  int m_first = 0, m_second = 0;
};

}  // namespace CPNS
