#pragma once
// One quiz picture with its index, and the comparer that puts the pictures in index order
// (ascending, whatever its name says).
#include <memory>

#include "engine/render/Sprite.h"

namespace Rindle::Game {

class QuestionAssest {
 public:
  std::shared_ptr<engine::Sprite> sprite;
  int order = 0;
};

class SortQuestionAssest_Dscend {
 public:
  int Compare(const QuestionAssest& x, const QuestionAssest& y) const { return x.order > y.order ? 1 : -1; }
};

}  // namespace Rindle::Game
