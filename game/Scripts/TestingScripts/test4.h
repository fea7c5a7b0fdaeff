#pragma once
// Developer trial behaviour: stacks 0 to 9, lists them top to bottom, and builds a second stack
// from that list (pushed in list order, so its top is the first stack's bottom).
#include <stack>
#include <vector>

#include "engine/core/Behaviour.h"

class test4 : public engine::Behaviour {
 public:
  std::stack<int> stack;
  std::stack<int> stack2;
  std::vector<int> vs;

 protected:
  void Start() override;
};
