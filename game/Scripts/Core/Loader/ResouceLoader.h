#pragma once
// One queued asset request. The engine's load starts in the constructor, so every queued load
// runs at once in the background; only the completions are serialised by the queue
// (AssetBundleAsyncManager), which owns the loader until its completion has run.
#include <memory>
#include <string>
#include <typeindex>

#include "Scripts/Core/NuboAction.h"
#include "Scripts/Core/NuboEvent.h"
#include "engine/core/Resources.h"

namespace Rindle::Core::Loader {

class ResouceLoader {
 public:
  using Asset = std::shared_ptr<engine::Object>;

  ResouceLoader(std::string path, const NuboAction<Asset>& action, std::type_index type);
  // A request for no asset: it completes with null when its turn comes, which lets a caller
  // run a step in queue order after everything it asked for before.
  explicit ResouceLoader(const NuboAction<Asset>& action);
  virtual ~ResouceLoader() = default;
  ResouceLoader(const ResouceLoader&) = delete;
  ResouceLoader& operator=(const ResouceLoader&) = delete;

  // Holds the one completion listener.
  NuboEvent<Asset> actCallBack;
  std::string targetPath;
  std::shared_ptr<engine::ResourceRequest> request;
  Asset asset;
  std::type_index type;
  bool disposedValue = false;

  // The request has finished and `asset` is taken.
  bool IsDone() const { return m_isDone; }

  // Starts the request again (nothing calls it in the game's flow).
  void LoadAsync();
  // Takes the asset once the engine reports the request done.
  void Update();
  // Raises the completion with the asset (null when missing).
  void Completed();

  virtual void Dispose();
  virtual void Dispose(bool disposing);

 private:
  bool m_isDone = false;
};

}  // namespace Rindle::Core::Loader
