// The schooltown executable. The engine's application runner replaces this placeholder.
#include <cstdio>
int main() {
  std::puts("schooltown");
  return 0;
}
