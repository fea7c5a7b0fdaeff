/*
 * Given a path, starts an engine load on construction, polls it in Update and passes the result to
 * the listener in Completed. Update never raises the completion itself, so the owner has to call
 * Completed once IsDone is true.
 */
#include "Scripts/Core/Loader/ResouceLoader.h"

#include "Scripts/Core/NuboConsole.h"

namespace Rindle::Core::Loader {

ResouceLoader::ResouceLoader(std::string path, const NuboAction<Asset>& action, std::type_index type)
    : targetPath(std::move(path)), type(type) {
  actCallBack.AddListener(action);
  LoadAsync();
}

ResouceLoader::ResouceLoader(const NuboAction<Asset>& action) : type(typeid(void)) { actCallBack.AddListener(action); }

void ResouceLoader::LoadAsync() {
  request = engine::Resources::LoadAsyncOfType(targetPath, type);
}

void ResouceLoader::Update() {
  if (m_isDone) return;
  // Without a request the first Update finishes the loader, and asset stays null.
  if (!request) {
    m_isDone = true;
    return;
  }
  if (!request->isDone()) return;
  if (!request->asset()) NuboConsole::LogError(targetPath + "是空的！");
  asset = request->asset();
  m_isDone = true;
}

void ResouceLoader::Completed() { actCallBack.Invoke(asset); }

void ResouceLoader::Dispose() { Dispose(true); }

void ResouceLoader::Dispose(bool /*disposing*/) { disposedValue = true; }

}  // namespace Rindle::Core::Loader
