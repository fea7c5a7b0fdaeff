#pragma once
// The icon disk cache: one file per icon URL under "promos/icons/" (named by the SHA-1 of the
// URL) and an index "promos/data.dat" of the icons that are ready, read once per run.
//
// Index layout: a sequence of records up to the end of the file, no header or count; a record
// is two strings, `local` then `remote`, each a 7-bit variable-length byte count followed by
// the UTF-8 bytes.
//
// The index is trusted only as far as it checks out: at start-up a record is kept when its
// file name is the digest of its URL, its file exists and decodes; a record cut short ends the
// read. Every ready entry therefore holds a sprite. The index is replaced by writing a
// temporary file and renaming it, so a crash mid-write leaves the previous index.
//
// Main thread only; icons arrive through the HTTP client's main-thread completions.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "PromoIconManager/LoadableItem.h"

namespace engine {
class BinaryWriter;
class Sprite;
}  // namespace engine

namespace DorvoFMK {

class LocalFileManager {
 public:
  static constexpr const char* FILE = "promos/data.dat";
  static constexpr const char* CACHE_DIR = "promos/icons/";
  // Icon bodies larger than this are refused by the client and count as failed downloads.
  static constexpr std::size_t MAX_ICON_BYTES = 2u * 1024u * 1024u;

  enum class IconState {
    NOT_START = 0,
    LOADING = 1,
    READY = 2,
    // The download or its decoding failed in this run; waiters were told (with no sprite) and
    // the URL is not fetched again until the next run.
    FAILED = 3,
  };

  class CachedFile : public LoadableItem, public std::enable_shared_from_this<CachedFile> {
   public:
    // Called with the sprite, or with nullptr when the icon could not be had.
    using IconCallback = std::function<void(std::shared_ptr<engine::Sprite>)>;

    // An entry for a URL not yet on disk.
    explicit CachedFile(std::string url);
    // An entry read from the index (state READY; the caller decodes it with LoadFromLocal).
    CachedFile(std::string localName, std::string remoteUrl);

    std::string remote;
    std::string local;
    std::string localFile;
    std::shared_ptr<engine::Sprite> iconSpr;
    IconState state = IconState::NOT_START;
    std::vector<IconCallback> listeners;

    void GetIcon(IconCallback callback);
    void DoLoad() override;
    void Save(engine::BinaryWriter& writer) const;
    // Reads and decodes `localFile` into `iconSpr`; false (iconSpr untouched) when the file is
    // missing, too large or not a picture.
    bool LoadFromLocal();

    static std::string getFileName(std::string_view input);

   private:
    void Finish(bool success, const std::string& error);
  };

  static LocalFileManager* Instance();
  // Drops the instance and its table; the next Instance() starts unread (tests, data folder
  // changes).
  static void Reset();

  // Reads the index once; Get and Add call it too, so using the cache before the start-up
  // hook cannot overwrite the index with an empty table.
  void DoInit();
  std::shared_ptr<CachedFile> Get(const std::string& link);
  void Add(std::shared_ptr<CachedFile> cachedFile);

  std::string file;
  bool inited = false;

  // URL -> entry, remembering first-entry order (the order the index is written in).
  class CachedFiles {
   public:
    std::shared_ptr<CachedFile> Find(const std::string& url) const;
    // Replaces an entry of the same URL in its place, else appends.
    void Set(std::shared_ptr<CachedFile> entry);
    const std::vector<std::shared_ptr<CachedFile>>& ordered() const { return m_order; }
    std::size_t size() const { return m_order.size(); }

   private:
    std::vector<std::shared_ptr<CachedFile>> m_order;
    std::unordered_map<std::string, std::size_t> m_index;
  };
  CachedFiles cachedFiles;

 private:
  bool WriteIndex();
};

}  // namespace DorvoFMK
