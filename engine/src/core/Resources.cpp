/*
 * Finds asset files under the resources folder by a path without extension, turns them into
 * objects through registered loaders, and shares the results through a cache. Loads go through
 * LoadOfType, which asks Locate for the candidate files and takes the first one a loader accepts;
 * folder loads and queued async requests end up there too. Prepare does part of the work ahead of
 * time and keeps a weak link to it, for a loader to collect with TakePrepared. All of it shares
 * one ResourceState, which has no lock of its own.
 */
#include "engine/core/Resources.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "ObjectIO.h"
#include "World.h"
#include "engine/core/FrameLoop.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

// The kind appears in error messages and, together with the type, decides whether a new
// registration replaces an existing loader.
struct LoaderEntry {
  std::type_index type;
  std::string kind;
  std::vector<std::string> extensions;
  Resources::Loader loader;
};

struct PreparerEntry {
  std::vector<std::string> extensions;
  Resources::Preparer preparer;
};

struct ResourceState {
  std::filesystem::path root = SCHOOLTOWN_ASSETS_DIR;
  std::vector<LoaderEntry> loaders;
  std::vector<PreparerEntry> preparers;
  // file -> prepared work; its holders keep it alive
  std::unordered_map<std::string, std::weak_ptr<Object>> prepared;
  bool builtinsRegistered = false;
  // (type name, file) -> asset
  std::map<std::pair<std::string, std::string>, std::shared_ptr<Object>> cache;
  // Keyed by address, so an entry must go when its asset leaves the cache; otherwise a later
  // object at the same address could be given the old path.
  std::unordered_map<const Object*, std::string> paths;
  std::vector<std::shared_ptr<ResourceRequest>> requests;
  // Runs parallel to requests: entry i is the frame in which request i was made, so both lists
  // must be changed together.
  std::vector<std::int64_t> requestFrames;
};

ResourceState& State() {
  // Allocated once and not freed, so the cached objects are not destroyed during static
  // destruction.
  static ResourceState* s = new ResourceState();
  return *s;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string BaseName(const std::string& path) {
  std::size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::size_t dot = name.rfind('.');
  // "UI/icon.v2.png" gives "icon.v2", while a name whose only dot comes first, such as ".hidden",
  // stays whole.
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::shared_ptr<Object> LoadTemplate(const AssetFile& file) {
  std::string text;
  if (!file.ReadBytes(text)) return nullptr;
  // With exceptions turned off, a syntax error comes back as a discarded value. The document must
  // outlive ApplyFileFields below, because the build keeps pointers to the field objects inside
  // it.
  auto doc = io::Json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error("Template " + file.resourcePath + file.extension + " is not a JSON object");
    return nullptr;
  }
  const io::Json* node = &doc;
  if (auto it = doc.find("root"); it != doc.end()) node = &*it;
  // A template is an object tree; other JSON files (data records) have no "name".
  if (!node->is_object() || !node->contains("name")) return nullptr;
  io::FileBuild build;
  build.file = file.resourcePath + file.extension;
  build.isTemplate = true;
  auto root = io::BuildNode(*node, build, nullptr, "");
  if (!root) return nullptr;
  SceneAccess::MarkTemplate(root.get());
  build.roots.push_back(std::move(root));
  io::ApplyFileFields(build);
  // Ownership moves from the build to the shared pointer, so the tree lives as long as the cache
  // or another holder keeps it.
  return std::shared_ptr<GameObject>(std::move(build.roots.front()));
}

std::shared_ptr<Object> LoadText(const AssetFile& file) {
  std::string text;
  if (!file.ReadBytes(text)) return nullptr;
  return std::make_shared<TextAsset>(BaseName(file.resourcePath), std::move(text));
}

std::shared_ptr<Object> LoadData(const AssetFile& file) {
  std::string text;
  if (!file.ReadBytes(text)) return nullptr;
  auto doc = nlohmann::ordered_json::parse(text, nullptr, false);
  // Unlike a template, a data record may be any valid JSON value, including a list or a bare
  // number.
  if (doc.is_discarded()) {
    Log::Error("Data record " + file.resourcePath + file.extension + " is not valid JSON");
    return nullptr;
  }
  return std::make_shared<DataRecord>(BaseName(file.resourcePath), std::move(doc));
}

void EnsureBuiltins() {
  ResourceState& s = State();
  if (s.builtinsRegistered) return;
  s.builtinsRegistered = true;
  // The order matters when any type is asked for: a .json with a "name" becomes a template, and
  // one without falls through to the text loader. The data loader gets a .json when its own type
  // is requested.
  s.loaders.push_back({std::type_index(typeid(GameObject)), "template", {".json", ".prefab"}, LoadTemplate});
  s.loaders.push_back(
      {std::type_index(typeid(TextAsset)), "text", {".txt", ".json", ".xml", ".bytes", ".csv"}, LoadText});
  s.loaders.push_back({std::type_index(typeid(DataRecord)), "data", {".json", ".asset"}, LoadData});
}

// Candidate stems: the path as given, and without its last extension.
std::vector<std::string> Stems(std::string_view path) {
  std::vector<std::string> stems{std::string(path)};
  std::size_t slash = path.rfind('/');
  std::size_t dot = path.rfind('.');
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash + 1)) {
    // "UI/icon.png" yields "UI/icon.png" and "UI/icon". The second stem is joined with each loader
    // extension in turn, so the extension the caller wrote does not restrict which file is found.
    stems.emplace_back(path.substr(0, dot));
  }
  return stems;
}

struct Found {
  const LoaderEntry* loader = nullptr;
  AssetFile file;
};

// Extensions are matched lower-case with their dot, however a loader or preparer names them.
void NormaliseExtensions(std::vector<std::string>& extensions) {
  for (auto& e : extensions) {
    // Both "PNG" and ".Png" become ".png".
    e = Lower(e);
    if (!e.empty() && e.front() != '.') e.insert(e.begin(), '.');
  }
}

// Every (loader, file) pair that could answer, in the order they are tried.
std::vector<Found> Locate(std::string_view path, std::type_index type) {
  // The results point into the loader list, so they are good only until another loader is
  // registered, which may move the list in memory.
  EnsureBuiltins();
  ResourceState& s = State();
  const bool any = type == std::type_index(typeid(Object));
  const auto root = Resources::ResourcesRoot();
  std::vector<Found> out;
  std::error_code ec;
  for (const auto& stem : Stems(path)) {
    for (const auto& entry : s.loaders) {
      // Types must match exactly; asking for Object is the one request that tries every loader.
      if (!any && entry.type != type) continue;
      for (const auto& ext : entry.extensions) {
        std::filesystem::path file = root / (stem + ext);
        // The error code overload makes a path that can't be examined count as no file instead of
        // throwing.
        if (std::filesystem::is_regular_file(file, ec)) out.push_back(Found{&entry, AssetFile{stem, file, ext}});
      }
    }
  }
  return out;
}

}  // namespace

bool AssetFile::ReadBytes(std::string& out) const {
  // Binary mode keeps the bytes as they are on disk, without line ending conversion. The output
  // string is untouched if the file can't be opened.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("Resources: cannot read " + file.string());
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// Accepts only relative paths with forward slashes. The reason is optional and is written only on
// refusal, so callers that expect odd input can ask quietly.
bool Resources::IsSafePath(std::string_view path, std::string* reason) {
  auto refuse = [reason](const char* why) {
    if (reason) *reason = why;
    return false;
  };
  if (path.empty()) return refuse("empty path");
  if (path.find('\0') != std::string_view::npos) return refuse("contains a NUL character");
  if (path.find('\\') != std::string_view::npos) return refuse("contains a backslash");
  if (path.front() == '/') return refuse("absolute path");
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
    return refuse("absolute path");
  }
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    // Only a whole segment counts: "a/../b" is refused, but "a..b/c" passes.
    if (path.substr(start, end - start) == "..") return refuse("contains \"..\"");
    start = end + 1;
  }
  return true;
}

std::shared_ptr<Object> Resources::LoadOfType(std::string_view path, std::type_index type) {
  std::string reason;
  if (!IsSafePath(path, &reason)) {
    Log::Error("Resources.Load: path \"" + std::string(path.substr(0, path.find('\0'))) + "\" refused: " + reason);
    return nullptr;
  }
  ResourceState& s = State();
  // A file may fit several kinds (a .json is a template, a text or a data record); the first
  // loader that accepts it answers.
  for (const Found& found : Locate(path, type)) {
    // The type is part of the key because one file can be cached twice, for example as a template
    // and as a text.
    auto key = std::make_pair(std::string(found.loader->type.name()), found.file.file.string());
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
    std::shared_ptr<Object> asset;
    try {
      asset = found.loader->loader(found.file);
    } catch (const std::exception& e) {
      Log::Error("Resources.Load: loading \"" + std::string(path) + "\" as " + found.loader->kind + " failed: " +
                 e.what());
      asset = nullptr;
    }
    // A failure is not remembered: the next candidate is tried now, and a later call reads the
    // file again.
    if (!asset) continue;
    s.cache[key] = asset;
    s.paths[asset.get()] = found.file.resourcePath;
    return asset;
  }
  return nullptr;
}

std::vector<std::shared_ptr<Object>> Resources::LoadAllOfType(std::string_view folder, std::type_index type) {
  std::vector<std::shared_ptr<Object>> out;
  std::string base(folder);
  while (!base.empty() && base.back() == '/') base.pop_back();
  std::string reason;
  // Trailing slashes are gone by now, so a folder given as "" or "/" is empty here and refused;
  // the whole resources folder can't be loaded this way.
  if (!IsSafePath(base, &reason)) {
    Log::Error("Resources.LoadAll: folder \"" + std::string(folder.substr(0, folder.find('\0'))) + "\" refused: " +
               reason);
    return out;
  }
  EnsureBuiltins();
  const auto dir = ResourcesRoot() / base;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return out;
  // Resource paths without extension; one file may stand for several kinds, so each stem is
  // asked for once and the loaders decide.
  std::vector<std::string> stems;
  std::filesystem::recursive_directory_iterator it(dir, std::filesystem::directory_options::none, ec), end;
  // An error while walking ends the search, and the stems gathered up to then are still loaded.
  for (; !ec && it != end; it.increment(ec)) {
    // Links could lead out of the resources folder; only plain files and folders count.
    if (it->is_symlink(ec)) {
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file(ec)) continue;
    std::string rel = it->path().lexically_relative(ResourcesRoot()).generic_string();
    // Without a slash, rfind gives npos and adding 1 wraps to 0, so the same test covers files
    // directly in the root and keeps names that start with their only dot.
    if (const std::size_t dot = rel.rfind('.'); dot != std::string::npos && dot > rel.rfind('/') + 1)
      rel.resize(dot);
    stems.push_back(std::move(rel));
  }
  // Sorting makes the result order independent of the file system and brings equal stems together:
  // icon.json and icon.txt leave a single "icon".
  std::sort(stems.begin(), stems.end());
  stems.erase(std::unique(stems.begin(), stems.end()), stems.end());
  for (const std::string& stem : stems) {
    if (!IsSafePath(stem)) continue;
    if (out.size() >= kMaxLoadAll) {
      Log::Error("Resources.LoadAll: more than " + std::to_string(kMaxLoadAll) + " assets in \"" + base +
                 "\"; the rest are left out");
      break;
    }
    if (auto asset = LoadOfType(stem, type)) out.push_back(std::move(asset));
  }
  return out;
}

std::shared_ptr<ResourceRequest> Resources::LoadAsyncOfType(std::string_view path, std::type_index type) {
  auto request = std::make_shared<ResourceRequest>();
  // The path is not checked here. A refused or missing one shows up when the request is served, as
  // a completed request without an asset.
  request->m_path = std::string(path);
  request->m_type = type;
  ResourceState& s = State();
  s.requests.push_back(request);
  s.requestFrames.push_back(FrameLoop::frameCount());
  return request;
}

struct ResourceLoading {
  static void Process() {
    ResourceState& s = State();
    const std::int64_t frame = FrameLoop::frameCount();
    // Due requests are moved out before the first is served, so requests made during a load join
    // the queue without disturbing this loop.
    std::vector<std::shared_ptr<ResourceRequest>> due;
    for (std::size_t i = 0; i < s.requests.size();) {
      // A request made in frame 10 is served in frame 11 at the earliest.
      if (s.requestFrames[i] < frame) {
        due.push_back(s.requests[i]);
        s.requests.erase(s.requests.begin() + static_cast<std::ptrdiff_t>(i));
        s.requestFrames.erase(s.requestFrames.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    // A scene's objects may ask for dozens of assets in one frame; loading them all in the next
    // one would stall it. They are served in order within a budget, at least one a frame, and
    // the rest wait ahead of requests made since.
    const auto start = std::chrono::steady_clock::now();
    std::size_t served = 0;
    for (; served < due.size(); ++served) {
      if (served > 0 && std::chrono::steady_clock::now() - start >= Resources::kLoadBudgetPerFrame) break;
      auto& r = due[served];
      r->m_asset = Resources::LoadOfType(r->m_path, r->m_type);
      // Completed even when nothing was loaded, so that callers waiting for it go on.
      r->Complete();
    }
    if (served < due.size()) {
      const std::ptrdiff_t rest = static_cast<std::ptrdiff_t>(due.size() - served);
      s.requests.insert(s.requests.begin(), due.begin() + static_cast<std::ptrdiff_t>(served), due.end());
      // Any frame below the current one makes the rest due next time. If two of five are served,
      // three return to the front with this mark.
      s.requestFrames.insert(s.requestFrames.begin(), static_cast<std::size_t>(rest), frame - 1);
    }
  }
};

namespace detail {
void ProcessResourceRequests() { ResourceLoading::Process(); }

std::string AssetPathOf(const Object* asset) {
  if (!asset) return {};
  auto& paths = State().paths;
  auto it = paths.find(asset);
  return it == paths.end() ? std::string() : it->second;
}

std::shared_ptr<Object> LoadAssetForField(const std::string& path, std::type_index type) {
  // An empty field means no asset and stays quiet, whereas LoadOfType would log it as a refused
  // path.
  if (path.empty()) return nullptr;
  return Resources::LoadOfType(path, type);
}
}  // namespace detail

namespace {
class DoneOperation final : public AsyncOperation {
 public:
  DoneOperation() { Complete(); }
};
}  // namespace

std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAssets() {
  ResourceState& s = State();
  // Repeat until nothing more goes: a dropped template may have been the last holder of the
  // assets its fields name.
  for (bool dropped = true; dropped;) {
    dropped = false;
    for (auto it = s.cache.begin(); it != s.cache.end();) {
      // A count of one means that only the cache holds the asset. Weak links to prepared work do
      // not count.
      if (it->second.use_count() == 1) {
        // The path goes first, while the cache entry still gives the address.
        s.paths.erase(it->second.get());
        it = s.cache.erase(it);
        dropped = true;
      } else {
        ++it;
      }
    }
  }
  return std::make_shared<DoneOperation>();
}

void Resources::RegisterPreparer(std::vector<std::string> extensions, Preparer preparer) {
  NormaliseExtensions(extensions);
  for (auto& entry : State().preparers) {
    // The lists must be equal in order too: the same extensions in another order add a second
    // preparer.
    if (entry.extensions == extensions) {
      entry.preparer = std::move(preparer);
      return;
    }
  }
  State().preparers.push_back({std::move(extensions), std::move(preparer)});
}

std::shared_ptr<Object> Resources::Prepare(std::string_view path) {
  ResourceState& s = State();
  // Refusal is silent because scene loading passes in every text of a file, and most kinds of text
  // are not asset paths.
  if (s.preparers.empty() || !IsSafePath(path)) return nullptr;
  const auto root = ResourcesRoot();
  std::error_code ec;
  for (const auto& stem : Stems(path)) {
    for (const auto& entry : s.preparers) {
      for (const auto& ext : entry.extensions) {
        AssetFile file{stem, root / (stem + ext), ext};
        if (!std::filesystem::is_regular_file(file.file, ec)) continue;
        const std::string key = file.file.string();
        // A file already loaded, as whatever type, needs no preparation.
        for (const auto& [cached, asset] : s.cache)
          if (cached.second == key) return nullptr;
        if (auto it = s.prepared.find(key); it != s.prepared.end()) {
          if (auto held = it->second.lock()) return held;
        }
        std::shared_ptr<Object> work;
        try {
          work = entry.preparer(file);
        } catch (const std::exception& e) {
          Log::Error("Resources: preparing \"" + std::string(path) + "\" failed: " + e.what());
        }
        if (!work) return nullptr;
        // Forget work nobody holds any more before the store grows.
        std::erase_if(s.prepared, [](const auto& p) { return p.second.expired(); });
        // The caller must hold the returned pointer, or the work is gone before a loader can take
        // it.
        s.prepared[key] = work;
        return work;
      }
    }
  }
  return nullptr;
}

std::shared_ptr<Object> Resources::TakePrepared(const std::filesystem::path& file) {
  ResourceState& s = State();
  auto it = s.prepared.find(file.string());
  if (it == s.prepared.end()) return nullptr;
  std::shared_ptr<Object> work = it->second.lock();
  // Prepared work is handed over once; an entry whose work has died is removed just the same. The
  // file must be spelled as in the key, which is the path a loader receives.
  s.prepared.erase(it);
  return work;
}

namespace {
// Assets held elsewhere live on, but AssetPathOf no longer knows them, and loading the same path
// again makes a new object. Queued requests are kept.
void ForgetAssets() {
  ResourceState& s = State();
  s.cache.clear();
  s.paths.clear();
  s.prepared.clear();
}
}  // namespace

void Resources::ClearCache() {
  ResourceState& s = State();
  ForgetAssets();
  // These requests are dropped without being completed, so nothing here will wake a caller still
  // waiting for one.
  s.requests.clear();
  s.requestFrames.clear();
}

void Resources::RegisterLoaderOfType(std::type_index type, std::string kind, std::vector<std::string> extensions,
                                     Loader loader) {
  // The built-in loaders go in first, so a registration can replace one of them, and new loaders
  // are tried after them. A replacement keeps its predecessor's place in the order.
  EnsureBuiltins();
  NormaliseExtensions(extensions);
  ResourceState& s = State();
  for (auto& entry : s.loaders) {
    if (entry.type == type && entry.kind == kind) {
      entry.extensions = std::move(extensions);
      entry.loader = std::move(loader);
      return;
    }
  }
  s.loaders.push_back({type, std::move(kind), std::move(extensions), std::move(loader)});
}

std::filesystem::path Resources::AssetsRoot() { return State().root; }

void Resources::SetAssetsRoot(std::filesystem::path root) {
  State().root = std::move(root);
  // Loads already asked for still complete (from the new folder): dropping them would leave
  // their callers waiting for ever.
  ForgetAssets();
}

std::filesystem::path Resources::FindFile(std::string_view path, std::type_index type) {
  if (!IsSafePath(path)) return {};
  auto found = Locate(path, type);
  // This is the first candidate by name. The file is not opened, so its loader may still turn it
  // down.
  return found.empty() ? std::filesystem::path() : found.front().file.file;
}

bool Resources::Exists(std::string_view path) {
  return !FindFile(path, std::type_index(typeid(Object))).empty();
}

}  // namespace engine
