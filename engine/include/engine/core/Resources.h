#pragma once
// Assets loaded by path from <assets>/Resources.
//
//   auto text = Resources::Load<TextAsset>("TextAsset/DefaultInfo/Rooms");   // extension ignored
//   auto prefab = Resources::Load<GameObject>("Prefabs/Effects/Star");      // a template tree
//   GameObject* star = Instantiate(prefab.get(), parent);
//
// Load returns nullptr when nothing of the asked kind is at the path (a file of another kind
// does not count). Loaded assets are shared and immutable; the cache keeps them until
// UnloadUnusedAssets finds nobody else holding them.
//
// Paths are confined to the Resources folder: empty paths, "..", absolute paths, backslashes
// and NUL characters are refused (logged, nullptr).
//
// Kinds: this module loads templates (GameObject, from .json/.prefab), text assets (TextAsset,
// from .txt/.json/.xml/.bytes/.csv) and data records (DataRecord, JSON from .json/.asset).
// Other modules add their kinds with RegisterLoader<T>.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/routine/AsyncOperation.h"

namespace engine {

// A text file.
class TextAsset : public Object {
 public:
  TextAsset(std::string name, std::string text) : Object(std::move(name)), m_text(std::move(text)) {}
  const std::string& text() const { return m_text; }
  std::string_view bytes() const { return m_text; }

 private:
  std::string m_text;
};

// A JSON data record (key order kept).
class DataRecord : public Object {
 public:
  DataRecord(std::string name, nlohmann::ordered_json json) : Object(std::move(name)), m_json(std::move(json)) {}
  const nlohmann::ordered_json& json() const { return m_json; }

 private:
  nlohmann::ordered_json m_json;
};

// Returned by Resources::LoadAsync; completes at the scene-switch step of a later frame.
class ResourceRequest : public AsyncOperation {
 public:
  const std::shared_ptr<Object>& asset() const { return m_asset; }
  template <class T>
  std::shared_ptr<T> GetAsset() const {
    return std::dynamic_pointer_cast<T>(m_asset);
  }

 private:
  friend struct ResourceLoading;
  friend class Resources;
  using AsyncOperation::Complete;
  std::shared_ptr<Object> m_asset;
  std::string m_path;
  std::type_index m_type = std::type_index(typeid(void));
};

// The file a loader is asked to read.
struct AssetFile {
  std::string resourcePath;   // as asked for, without extension ("Atlas/Start/kai_8")
  std::filesystem::path file;  // the file found
  std::string extension;       // lower case, with the dot (".png")
  // Whole file; false (and logged) when it cannot be read.
  bool ReadBytes(std::string& out) const;
};

class Resources {
 public:
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    return std::static_pointer_cast<T>(LoadOfType(path, std::type_index(typeid(T))));
  }
  // Every asset of kind T in the folder `folder` and its subfolders, ordered by resource path
  // (so the same files always come in the same order). Files of other kinds, and files that do
  // not load as T, are skipped; a refused or missing folder gives an empty list (logged when
  // refused). At most kMaxLoadAll assets are returned; more are logged and left out.
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
    std::vector<std::shared_ptr<T>> out;
    for (auto& asset : LoadAllOfType(folder, std::type_index(typeid(T))))
      out.push_back(std::static_pointer_cast<T>(std::move(asset)));
    return out;
  }
  static constexpr std::size_t kMaxLoadAll = 4096;
  // Asynchronous loads complete in request order; each frame serves the due ones until this
  // much time has gone on them (always at least one).
  static constexpr std::chrono::microseconds kLoadBudgetPerFrame{4000};
  template <class T>
  static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path) {
    return LoadAsyncOfType(path, std::type_index(typeid(T)));
  }
  // The type-erased forms: a non-null result is of exactly `type` (or derived from it).
  static std::shared_ptr<Object> LoadOfType(std::string_view path, std::type_index type);
  static std::shared_ptr<ResourceRequest> LoadAsyncOfType(std::string_view path, std::type_index type);
  static std::vector<std::shared_ptr<Object>> LoadAllOfType(std::string_view folder, std::type_index type);

  // Drops cached assets nobody else holds (at once; the returned operation is already done, so
  // routines may await it as they would in the engine this mirrors).
  static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
  // Forgets every cached asset and drops the asynchronous loads not yet done (world resets, tests).
  static void ClearCache();

  // Loader of one asset kind. Returns nullptr (after logging the reason) when the file is not
  // a valid asset of the kind. The result must be of type T (or derived from it).
  using Loader = std::function<std::shared_ptr<Object>(const AssetFile& file)>;
  template <class T>
  static void RegisterLoader(std::string kind, std::vector<std::string> extensions, Loader loader) {
    RegisterLoaderOfType(std::type_index(typeid(T)), std::move(kind), std::move(extensions), std::move(loader));
  }
  static void RegisterLoaderOfType(std::type_index type, std::string kind, std::vector<std::string> extensions,
                                   Loader loader);

  // Work a kind of file allows ahead of its load (a picture's decoding), so that the load later
  // only finds it done. The kind's preparer makes an object from the file, and the kind's
  // loaders take it back with TakePrepared. The scene loader prepares the files a scene names
  // while its activation is held back.
  using Preparer = std::function<std::shared_ptr<Object>(const AssetFile& file)>;
  static void RegisterPreparer(std::vector<std::string> extensions, Preparer preparer);
  // Prepares the file `path` names (as Load finds files, for the preparers' extensions). The
  // prepared work is kept for the file while the returned holder is held, until a loader takes
  // it. Null when there is nothing to do: no preparer or file for the path, the file's asset
  // already cached, or a path that is not a safe resource path (not logged: any text may be
  // asked). A file that fails to prepare is logged by its preparer, and its load later does
  // what it would have done without preparing.
  static std::shared_ptr<Object> Prepare(std::string_view path);
  // The prepared work for `file`, taken out of the store (null when there is none).
  static std::shared_ptr<Object> TakePrepared(const std::filesystem::path& file);

  // The assets folder (holding Resources/ and Scenes/): SCHOOLTOWN_ASSETS_DIR unless set here
  // (the executable and tests may point it elsewhere). Setting it clears the cache; asynchronous
  // loads already asked for stay and read from the new folder.
  static std::filesystem::path AssetsRoot();
  static void SetAssetsRoot(std::filesystem::path root);
  static std::filesystem::path ResourcesRoot() { return AssetsRoot() / "Resources"; }

  // Whether a resource path may be used: not empty, no "..", not absolute, no backslash, no
  // NUL. `reason` gets a short explanation on refusal.
  static bool IsSafePath(std::string_view path, std::string* reason = nullptr);
  // The file a loader of `type` would read for `path`, or empty when none.
  static std::filesystem::path FindFile(std::string_view path, std::type_index type);
  // Whether a file of any registered kind exists for `path`.
  static bool Exists(std::string_view path);
};

}  // namespace engine
