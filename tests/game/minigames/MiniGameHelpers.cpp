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
      exact = exact || o == key || key.rfind(o + ".", 0) == 0;
      leads = leads || (o.size() > key.size() && o.compare(0, key.size() + 1, key + "/") == 0);
    }
    if (exact) continue;
    if (leads && entry.is_directory()) Mirror(entry.path(), to / entry.path().filename(), r, omitted);
    else fs::create_symlink(entry.path(), to / entry.path().filename());
  }
}
}  // namespace

ShadowAssets::ShadowAssets(std::vector<std::string> omitted) {
  std::string pattern = (fs::temp_directory_path() / "schooltown_shadow_XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return;
  m_root = pattern;
  Mirror(SCHOOLTOWN_ASSETS_DIR, m_root, "", std::set<std::string>(omitted.begin(), omitted.end()));
  engine::Resources::SetAssetsRoot(m_root);
}

ShadowAssets::~ShadowAssets() {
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
