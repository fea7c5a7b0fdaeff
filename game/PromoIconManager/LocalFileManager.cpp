/*
 * Serves promotion icons from memory, from disk or by download, with one shared entry per URL. Get
 * finds or makes the entry, and its GetIcon answers at once or queues the entry in
 * DownloadManager, which later calls DoLoad. The HTTP completion decodes the file and ends in
 * Finish, which frees the download place, answers the waiting callbacks and, on success, has the
 * manager rewrite the index. DoInit must fill the table before any write, because WriteIndex
 * replaces the whole index with what the table holds.
 */
#include "PromoIconManager/LocalFileManager.h"

#include <utility>

#include "PromoIconManager/DownloadManager.h"
#include "engine/crypto/Sha1.h"
#include "engine/io/Binary.h"
#include "engine/io/Files.h"
#include "engine/log/Log.h"
#include "engine/net/Http.h"
#include "engine/platform/Platform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace DorvoFMK {

namespace {

std::unique_ptr<LocalFileManager>& Holder() {
  static std::unique_ptr<LocalFileManager> instance;
  return instance;
}

// The persistent data folder combined with a relative path.
std::string InDataFolder(std::string_view relative) {
  return engine::Platform::persistentDataPath() + "/" + std::string(relative);
}

// CACHE_DIR without its trailing separator, as a folder path.
std::string IconFolder() {
  std::string dir = LocalFileManager::CACHE_DIR;
  if (!dir.empty() && dir.back() == '/') dir.pop_back();
  return InDataFolder(dir);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CachedFile

LocalFileManager::CachedFile::CachedFile(std::string url) : remote(std::move(url)) {}

// READY is set before any sprite exists, so the entry must pass LoadFromLocal before it goes into
// the table. If the path cannot be joined, localFile stays empty and LoadFromLocal refuses it.
LocalFileManager::CachedFile::CachedFile(std::string localName, std::string remoteUrl)
    : remote(std::move(remoteUrl)), local(std::move(localName)), state(IconState::READY) {
  if (auto path = engine::Files::Join(IconFolder(), local)) localFile = *path;
}

// Used both to name a download and to check index records: a change to the naming makes DoInit
// drop every record written under the old one.
std::string LocalFileManager::CachedFile::getFileName(std::string_view input) { return engine::Sha1Hex(input); }

void LocalFileManager::CachedFile::GetIcon(IconCallback callback) {
  switch (state) {
    case IconState::READY:
      if (callback) callback(iconSpr);
      return;
    case IconState::FAILED:
      // Not retried in this run; the caller learns at once that nothing will come.
      if (callback) callback(nullptr);
      return;
    case IconState::LOADING:
      if (callback) listeners.push_back(std::move(callback));
      return;
    case IconState::NOT_START:
      if (callback) listeners.push_back(std::move(callback));
      // State and listener are set before Add, which can run DoLoad and even Finish before it
      // returns. Set afterwards, LOADING would overwrite the final state and later callers would
      // wait for ever. Three requests during one load thus share one download and are answered in
      // the order they came.
      state = IconState::LOADING;
      DownloadManager::Instance()->Add(shared_from_this());
      return;
  }
}

void LocalFileManager::CachedFile::Save(engine::BinaryWriter& writer) const {
  writer.WriteString(local);
  writer.WriteString(remote);
}

bool LocalFileManager::CachedFile::LoadFromLocal() {
  if (localFile.empty()) return false;
  auto bytes = engine::Files::ReadBytes(localFile);
  if (!bytes) return false;
  if (bytes->size() > MAX_ICON_BYTES) {
    engine::Log::Error("icon file too large: " + localFile);
    return false;
  }
  // The 1 by 1 size is only a placeholder; the sprite's rectangle is taken from the texture after
  // decoding. iconSpr is assigned last, so each failure leaves it as it was.
  auto texture = std::make_shared<engine::Texture2D>(1, 1);
  if (!texture->LoadImage(*bytes)) return false;
  auto sprite = engine::Sprite::Create(
      texture, engine::Rect(0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
      {0.5f, 0.5f});
  if (!sprite) return false;
  iconSpr = std::move(sprite);
  return true;
}

void LocalFileManager::CachedFile::DoLoad() {
  const std::string folder = IconFolder();
  if (!engine::Files::MakeFolders(folder)) {
    Finish(false, "cannot create " + folder);
    return;
  }
  local = getFileName(remote);
  auto path = engine::Files::Join(folder, local);
  if (!path) {
    Finish(false, "bad file name");
    return;
  }
  localFile = *path;
  // Clears a leftover under the same name, such as a file whose index record was dropped.
  engine::Files::Delete(localFile);

  engine::HttpOptions options;
  options.maxBytes = MAX_ICON_BYTES;
  // The completion holds this reference, so the entry outlives the request even if the table is
  // reset meanwhile.
  auto self = shared_from_this();
  engine::Http::GetFile(remote, localFile,
                        [self](const engine::HttpRequest& request) {
                          if (!request.ok()) {
                            self->Finish(false, request.error());
                            return;
                          }
                          // Ready only once it is a picture: a body that does not decode is
                          // removed so no later run trusts it.
                          if (!self->LoadFromLocal()) {
                            engine::Files::Delete(self->localFile);
                            self->Finish(false, "the body is not a PNG or JPEG picture");
                            return;
                          }
                          self->Finish(true, {});
                        },
                        options);
}

// Ends a load on every path. The state is final before anyone is told, so a listener that calls
// GetIcon again is answered at once instead of joining a list nobody will read. `keep` holds the
// entry while the queue lets go of it, and the place is freed before the listeners run. A failed
// entry stays in the table, which is what stops a second fetch.
void LocalFileManager::CachedFile::Finish(bool success, const std::string& error) {
  auto keep = shared_from_this();
  auto waiting = std::move(listeners);
  listeners.clear();
  if (success) {
    state = IconState::READY;
    LoadedInternal();
    for (auto& listener : waiting) listener(iconSpr);
    LocalFileManager::Instance()->Add(keep);
    return;
  }
  engine::Log::Error("could not download file " + remote + " : " + error);
  state = IconState::FAILED;
  LoadedInternal();
  for (auto& listener : waiting) listener(nullptr);
}

// ---------------------------------------------------------------------------------------------
// The table

std::shared_ptr<LocalFileManager::CachedFile> LocalFileManager::CachedFiles::Find(const std::string& url) const {
  auto it = m_index.find(url);
  return it == m_index.end() ? nullptr : m_order[it->second];
}

// m_index holds positions in m_order, which stay valid because entries are never removed singly.
// With two entries present a new URL gets position 2, the size before the push. `remote` is the
// key and must not change once the entry is in.
void LocalFileManager::CachedFiles::Set(std::shared_ptr<CachedFile> entry) {
  if (!entry) return;
  auto it = m_index.find(entry->remote);
  if (it != m_index.end()) {
    m_order[it->second] = std::move(entry);
    return;
  }
  m_index.emplace(entry->remote, m_order.size());
  m_order.push_back(std::move(entry));
}

// ---------------------------------------------------------------------------------------------
// LocalFileManager

LocalFileManager* LocalFileManager::Instance() {
  auto& holder = Holder();
  if (!holder) holder = std::make_unique<LocalFileManager>();
  return holder.get();
}

// Does not stop running downloads: the queue and the completions hold their entries, and a success
// is then added to the next instance.
void LocalFileManager::Reset() { Holder().reset(); }

void LocalFileManager::DoInit() {
  if (inited) return;
  inited = true;
  cachedFiles = CachedFiles();
  file = InDataFolder(FILE);
  if (!engine::Files::Exists(file)) return;

  auto bytes = engine::Files::ReadBytes(file);
  if (!bytes) return;
  engine::BinaryReader reader(*bytes);
  int dropped = 0;
  while (!reader.AtEnd()) {
    auto local = reader.ReadString();
    auto remote = local ? reader.ReadString() : std::nullopt;
    if (!local || !remote) {
      engine::Log::Warning("icon cache index ends inside a record; the rest is ignored");
      break;
    }
    // The name must be the one this URL downloads to: it keeps the index from naming any
    // other file, and a mismatch means the record is not ours.
    if (*local != CachedFile::getFileName(*remote)) {
      ++dropped;
      continue;
    }
    auto entry = std::make_shared<CachedFile>(std::move(*local), std::move(*remote));
    if (!entry->LoadFromLocal()) {
      ++dropped;
      continue;
    }
    cachedFiles.Set(std::move(entry));
  }
  if (dropped > 0) {
    engine::Log::Warning("icon cache: " + std::to_string(dropped) + " index record(s) without a usable icon dropped");
  }
}

std::shared_ptr<LocalFileManager::CachedFile> LocalFileManager::Get(const std::string& link) {
  // A request before the start-up hook must not start from an empty table: the next index
  // write would drop every icon cached by earlier runs.
  DoInit();
  // Entering the new entry at once makes a second Get for the same URL share it; nothing is
  // fetched until GetIcon is called.
  if (auto found = cachedFiles.Find(link)) return found;
  auto entry = std::make_shared<CachedFile>(link);
  cachedFiles.Set(entry);
  return entry;
}

// The write result is not used: if the index cannot be saved, the icon still serves this run from
// memory.
void LocalFileManager::Add(std::shared_ptr<CachedFile> cachedFile) {
  if (!cachedFile) return;
  DoInit();
  cachedFiles.Set(std::move(cachedFile));
  WriteIndex();
}

bool LocalFileManager::WriteIndex() {
  if (file.empty()) file = InDataFolder(FILE);
  engine::BinaryWriter writer;
  for (const auto& entry : cachedFiles.ordered()) {
    // With A ready, B loading and C failed, only A is written. When B finishes the index is
    // written again as A, B, since the table keeps first-entry order.
    if (entry->state == IconState::READY) entry->Save(writer);
  }
  if (!engine::Files::MakeFolders(InDataFolder("promos"))) return false;
  auto target = engine::Files::FullPath(file);
  auto temp = target ? engine::Files::TempPathBeside(file) : std::nullopt;
  if (!target || !temp || !engine::Files::WriteThenRename(*temp, *target, writer.bytes())) {
    engine::Log::Error("could not write the icon cache index " + file);
    return false;
  }
  return true;
}

}  // namespace DorvoFMK
