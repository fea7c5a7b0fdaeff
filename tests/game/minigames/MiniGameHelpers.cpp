/*
 * Backs the fixture header with a screen-point solver and two scoped overrides for tests. The
 * asset override mirrors the shipped tree into a temporary folder of symbolic links, points the
 * engine's resource root there, and puts the shipped root back when it is destroyed. The picture
 * override works through a hook on the active-scene change, so it has to be alive while the scene
 * switches.
 */
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "MiniGameFixture.h"
#include "Scripts/Game/ArtRoom/ArtRoomMgr.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"

namespace minigames_test {

namespace fs = std::filesystem;

namespace {
// Links every entry of `from` into `to`, except that entries leading to an omitted path become
// folders of their own, filled the same way.
void Mirror(const fs::path& from, const fs::path& to, const fs::path& rel, const std::set<std::string>& omitted) {
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(from)) {
    const fs::path r = rel / entry.path().filename();
    const std::string key = r.generic_string();
    bool leads = false, exact = false;
    for (const std::string& o : omitted) {
      // An omitted path may leave off its extension: omitting "Resources/SVG/a" drops
      // "Resources/SVG/a.svg" but keeps "Resources/SVG/ab.svg", because a dot must follow the
      // match.
      exact = exact || o == key || key.rfind(o + ".", 0) == 0;
      leads = leads || (o.size() > key.size() && o.compare(0, key.size() + 1, key + "/") == 0);
    }
    if (exact) continue;
    // A folder above an omitted path can't be one link, since the omitted file would show through
    // it.
    if (leads && entry.is_directory()) Mirror(entry.path(), to / entry.path().filename(), r, omitted);
    else fs::create_symlink(entry.path(), to / entry.path().filename());
  }
}
}  // namespace

engine::Vector2 MiniGameFixture::ExactScreen(engine::Vector2 world) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return world;
  const engine::Vector2 guess = Screen({world.x, world.y, 0});
  auto solve = [&](int axis) {
    auto at = [&](float s) {
      engine::Vector3 p = axis == 0 ? engine::Vector3(s, guess.y, 0) : engine::Vector3(guess.x, s, 0);
      engine::Vector3 w = cam->ScreenToWorldPoint(p);
      return axis == 0 ? w.x : w.y;
    };
    const float target = axis == 0 ? world.x : world.y;
    // The bisection searches two pixels either side of the guess and relies on the world
    // coordinate growing with the screen coordinate. It stops when no float lies between the
    // bounds.
    float lo = (axis == 0 ? guess.x : guess.y) - 2.0f, hi = lo + 4.0f;
    for (int i = 0; i < 200 && std::nextafter(lo, hi) < hi; ++i) {
      const float mid = lo + (hi - lo) / 2;
      if (mid <= lo || mid >= hi) break;
      (at(mid) < target ? lo : hi) = mid;
    }
    return std::fabs(at(lo) - target) <= std::fabs(at(hi) - target) ? lo : hi;
  };
  return {solve(0), solve(1)};
}

ShadowAssets::ShadowAssets(std::vector<std::string> omitted) {
  std::string pattern = (fs::temp_directory_path() / "schooltown_shadow_XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return;
  m_root = pattern;
  Mirror(SCHOOLTOWN_ASSETS_DIR, m_root, "", std::set<std::string>(omitted.begin(), omitted.end()));
  engine::Resources::SetAssetsRoot(m_root);
}

ShadowAssets::~ShadowAssets() {
  // The root moves back before the mirror is deleted, so the engine is not left pointing at a
  // removed folder.
  engine::Resources::SetAssetsRoot(SCHOOLTOWN_ASSETS_DIR);
  std::error_code ec;
  if (!m_root.empty()) fs::remove_all(m_root, ec);
}

ForcedPicture::ForcedPicture(std::string picture) {
  m_id = engine::SceneManager::AddActiveSceneChanged([picture](engine::Scene, engine::Scene) {
    if (auto* mgr = Rindle::Game::ArtRoomMgr::Ins()) mgr->svgNames = {picture};
  });
}

ForcedPicture::~ForcedPicture() { engine::SceneManager::RemoveActiveSceneChanged(m_id); }

}  // namespace minigames_test
