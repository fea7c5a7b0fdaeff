/*
 * Keeps the managers' release steps in one list and runs them from the back.
 */
#include "Scripts/Core/Singleton.h"

#include <utility>
#include <vector>

namespace Rindle::Core {

namespace {
std::vector<std::function<void()>>& Releases() {
  static std::vector<std::function<void()>> releases;
  return releases;
}
}  // namespace

void SingletonRegistry::Add(std::function<void()> release) { Releases().push_back(std::move(release)); }

void SingletonRegistry::ReleaseAll() {
  auto& releases = Releases();
  while (!releases.empty()) {
    // Moved out and popped before it runs, because the step may itself append entries.
    std::function<void()> release = std::move(releases.back());
    releases.pop_back();
    release();
  }
}

}  // namespace Rindle::Core
