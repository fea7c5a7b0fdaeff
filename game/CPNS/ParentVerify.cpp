/*
 * Runs a question panel whose taps are controlled by one flag, canCheck. Show stores the callback
 * and calls CreateQ, which writes the sum, fills the options and then opens the flag. A tap
 * reaches OnOption, which closes the flag and either ends through Close or asks again. The
 * buttons' indices, m_values and answerIndex all follow the child order of options, so those
 * children must keep their order after Start.
 */
#include "CPNS/ParentVerify.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Trace.h"
#include "engine/platform/Random.h"
#include "engine/tween/DOTween.h"

namespace CPNS {

namespace {

engine::UI::Text* OptionText(engine::Transform* option) {
  // The label is looked for on the option's first child; without one the result is null, and
  // callers have to allow for that.
  if (!option || option->childCount() == 0) return nullptr;
  return option->GetChild(0)->gameObject()->GetComponent<engine::UI::Text>();
}

std::string Question(int first, int second) {
  return std::to_string(first) + " + " + std::to_string(second) + " = ";
}

}  // namespace

void ParentVerify::VisitFields(engine::FieldVisitor& v) {
  v.Field("btnBack", btnBack);
  v.Field("qTxt", qTxt);
  v.Field("answerTxt", answerTxt);
  v.Field("qContainer", qContainer);
  v.Field("options", options);
}

void ParentVerify::Start() {
  if (options) {
    for (int j = 0; j < options->childCount(); ++j) {
      auto* button = options->GetChild(j)->gameObject()->GetComponent<engine::UI::Button>();
      if (!button) continue;
      engine::Ref<ParentVerify> self = this;
      button->onClick.AddListener([self, j] {
        if (self) self->OnOption(j);
      });
    }
  }
  if (btnBack) {
    engine::Ref<ParentVerify> self = this;
    btnBack->onClick.AddListener([self] {
      if (self) self->Close(false);
    });
  }
}

void ParentVerify::Show(std::function<void(bool)> callback) {
  onChecked = std::move(callback);
  gameObject()->SetActive(true);
  CreateQ();
}

void ParentVerify::Close(bool result) {
  // Hidden before the callback runs, so the callback finds the panel already inactive.
  gameObject()->SetActive(false);
  if (onChecked) onChecked(result);
}

void ParentVerify::CreateQ() {
  if (answerTxt) answerTxt->SetText("");
  canCheck = false;

  // The sum is drawn first and then split. Range excludes its upper bound, so a is 40..79 and b is
  // 10..a-11, which keeps the second addend at 11 or more. For example, a = 52 and b = 17 ask "17
  // + 35 = ".
  const int a = engine::Random::Range(40, 80);
  const int b = engine::Random::Range(10, a - 10);
  m_first = b;
  m_second = a - b;
  if (qTxt) qTxt->SetText(Question(m_first, m_second));

  // The values are distinct and drawn from 0..94, so no more than 95 options can be filled;
  // a panel with more children leaves the rest as they are instead of drawing for ever.
  const int childCount = options ? options->childCount() : 0;
  const std::size_t wanted = static_cast<std::size_t>(std::clamp(childCount, 1, OPTION_VALUE_MAX + 1));
  // The right sum goes in first and repeated draws are rejected, so no wrong option can show the
  // same number.
  std::vector<int> list{a};
  while (list.size() < wanted) {
    const int c = engine::Random::Range(0, OPTION_VALUE_MAX + 1);
    if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
  }
  Shuffle(list);

  for (std::size_t j = 0; j < list.size(); ++j) {
    if (static_cast<int>(j) < childCount) {
      if (auto* text = OptionText(options->GetChild(static_cast<int>(j)))) text->SetText(std::to_string(list[j]));
    }
    // Looked up after the shuffle, since the sum has moved: 52, 8, 30 shuffled to 30, 52, 8 gives
    // index 1.
    if (list[j] == a) answerIndex = static_cast<int>(j);
  }
  m_values = std::move(list);
  canCheck = true;
  // What the parent sees, for the black-box runs of the game (nothing without a trace).
  engine::Trace::Write("gate", {{"question", qTxt ? qTxt->text() : Question(m_first, m_second)}, {"options", m_values}});
}

// Gives each value a random byte as key and sorts by it; equal keys keep their earlier order. Keys
// 200, 7, 7 for 52, 8, 30 give 8, 30, 52.
void ParentVerify::Shuffle(std::vector<int>& list) {
  std::vector<std::pair<std::uint8_t, int>> keyed;
  keyed.reserve(list.size());
  for (int value : list) keyed.emplace_back(static_cast<std::uint8_t>(engine::Random::NextUInt() & 0xFFu), value);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  for (std::size_t i = 0; i < keyed.size(); ++i) list[i] = keyed[i].second;
}

void ParentVerify::OnOption(int j) {
  if (!canCheck) return;
  // Closed first, so further taps during the delay and the shake are ignored until CreateQ opens
  // it again.
  canCheck = false;
  engine::Transform* option = options && j >= 0 && j < options->childCount() ? options->GetChild(j) : nullptr;
  if (answerTxt) {
    auto* text = OptionText(option);
    answerTxt->SetText(text ? text->text() : std::string());
  }
  if (j == answerIndex) {
    Close(true);
    return;
  }
  engine::Transform* shaken = answerTxt ? answerTxt->transform()->parent() : nullptr;
  engine::Ref<ParentVerify> self = this;
  if (!shaken) {
    CreateQ();
    return;
  }
  // The wrong answer stays readable for the 0.5 s delay plus the 1 s shake; CreateQ then clears
  // it.
  engine::DOShakePosition(shaken, 1.0f, engine::Vector3(20, 0, 0), 8, 80.0f, true)
      .SetDelay(0.5f)
      .OnComplete([self] {
        if (self) self->CreateQ();
      });
}

}  // namespace CPNS
