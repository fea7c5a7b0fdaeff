/*
 * Lists a stack by popping a copy, so the first stack keeps its values.
 */
#include "Scripts/TestingScripts/test4.h"

void test4::Start() {
  for (int i = 0; i < 10; ++i) stack.push(i);
  vs.clear();
  for (std::stack<int> walk = stack; !walk.empty(); walk.pop()) vs.push_back(walk.top());
  stack2 = std::stack<int>();
  for (int v : vs) stack2.push(v);
}
