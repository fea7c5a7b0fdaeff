// The icon disk cache and its download queue, against a loopback server.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PromoFixture.h"
#include "engine/crypto/Sha1.h"
#include "engine/io/Binary.h"
#include "engine/render/Sprite.h"

using DorvoFMK::DownloadManager;
using DorvoFMK::LoadableItem;
using DorvoFMK::LocalFileManager;
using IconState = DorvoFMK::LocalFileManager::IconState;
using SpritePtr = std::shared_ptr<engine::Sprite>;

namespace promotest {
namespace {

// Checks the cache that keeps downloaded icons on disk, the index file that remembers them and the
// queue that limits their downloads. Get on LocalFileManager gives the entry for a URL, GetIcon on
// that entry delivers the sprite at once or after a download, and DownloadManager lets three loads
// run at a time. A finished download leads to a new index, which the tests compare byte by byte,
// and start-up reads it back and drops records that do not hold up. Both managers are shared
// instances, so a restart is played by resetting them while the files stay in place.
class IconCacheTest : public PromoTest {
 protected:
  // Runs DoInit on every call, so a test gets an initialised cache even straight after a Reset.
  // Tests call it repeatedly and count on further calls leaving the entries as they are.
  LocalFileManager& Cache() {
    LocalFileManager::Instance()->DoInit();
    return *LocalFileManager::Instance();
  }

  // Asks for an icon and records what arrives, in order.
  void Ask(const std::string& url, std::vector<std::pair<std::string, SpritePtr>>& seen, const std::string& tag) {
    // seen is captured by reference and has to outlive the download, while tag is copied because
    // callers pass temporaries. An icon whose outcome is already known is recorded before Ask
    // returns.
    Cache().Get(url)->GetIcon([&seen, tag](SpritePtr s) { seen.emplace_back(tag, std::move(s)); });
  }

  // Gives an empty vector when there is no index, since a stream that could not be opened yields
  // no bytes.
  std::vector<uint8_t> IndexBytes() {
    std::ifstream in(DataPath(LocalFileManager::FILE), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Replaces the whole index, as opening the stream cuts off the old content. The directory is
  // made first because the stream would not create it.
  void WriteIndex(const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(DataPath("promos"));
    std::ofstream(DataPath(LocalFileManager::FILE), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // The file is named by the SHA-1 of its URL, the name under which the cache looks for it. The
  // body is written as given, so a test can also plant something that is no picture.
  void WriteIcon(const std::string& url, const std::string& body) {
    std::filesystem::create_directories(DataPath("promos/icons"));
    std::ofstream(DataPath("promos/icons/" + engine::Sha1Hex(url)), std::ios::binary) << body;
  }
  // Uses BinaryWriter, unlike Record below, because these bytes are only input for the reader and
  // not the yardstick for what the cache writes.
  static void Append(std::vector<uint8_t>& out, const std::string& local, const std::string& remote) {
    engine::BinaryWriter w;
    w.WriteString(local);
    w.WriteString(remote);
    out.insert(out.end(), w.bytes().begin(), w.bytes().end());
  }
};

// The byte layout written by hand, so the writer is checked against the format, not itself.
std::vector<uint8_t> Record(const std::string& local, const std::string& remote) {
  std::vector<uint8_t> out;
  auto put = [&out](const std::string& s) {
    size_t n = s.size();
    // The length goes out seven bits at a time, lowest first, with the top bit set while more
    // follow. For 130 the first byte is 0x82, and 130 >> 7 = 1 makes the second 0x01. The cast
    // drops the bits above the eighth, which the next round writes.
    while (n >= 0x80) {
      out.push_back(static_cast<uint8_t>(n | 0x80));
      n >>= 7;
    }
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), s.begin(), s.end());
  };
  put(local);
  put(remote);
  return out;
}

TEST_F(IconCacheTest, DownloadsWriteTheIndexInFirstEntryOrderAndARestartNeedsNoNetwork) {
  std::string urlA, urlB, urlC;
  {
    HeldServer web;
    web.Answer("/a.png", PngResponse(4, 3));
    Gate& gateB = web.Hold("/b.png", PngResponse(2, 2));
    web.Answer("/c.png", LoopbackServer::Status(404, "Not Found", "gone"));
    urlA = web.Url("/a.png");
    urlB = web.Url("/b.png");
    urlC = web.Url("/c.png");

    // B is entered first but finishes last; C fails and must not reach the index.
    std::vector<std::pair<std::string, SpritePtr>> seen;
    Ask(urlB, seen, "b");
    Ask(urlC, seen, "c");
    Ask(urlA, seen, "a");
    // The two arrivals are the null sprite for C and the picture for A; B is still held by its
    // gate.
    ASSERT_TRUE(DrainUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(Record(engine::Sha1Hex(urlA), urlA), IndexBytes()) << "only the ready entry is written";
    gateB.Open();
    ASSERT_TRUE(DrainUntil([&] { return seen.size() == 3; }));

    // B stands before A although A finished earlier, because the order is that of the first Get.
    // The index therefore cannot simply grow at its end but is written again as a whole.
    std::vector<uint8_t> expected = Record(engine::Sha1Hex(urlB), urlB);
    auto a = Record(engine::Sha1Hex(urlA), urlA);
    expected.insert(expected.end(), a.begin(), a.end());
    EXPECT_EQ(expected, IndexBytes());
    // Forty lower-case hex digits and nothing else: no part of a URL finds its way into a file
    // name.
    for (const auto& name : std::filesystem::directory_iterator(DataPath("promos/icons"))) {
      const std::string file = name.path().filename().string();
      EXPECT_EQ(40u, file.size()) << file;
      EXPECT_EQ(std::string::npos, file.find_first_not_of("0123456789abcdef")) << file;
    }
  }  // the server is gone from here on

  LocalFileManager::Reset();
  DownloadManager::Reset();
  // Asked before the start-up hook ran: the index is read first, not overwritten.
  EXPECT_EQ(IconState::READY, LocalFileManager::Instance()->Get(urlA)->state);
  auto& cache = Cache();
  ASSERT_EQ(2u, cache.cachedFiles.size());
  // The widths 4 and 2 tell the pictures apart, so a sprite delivered for the wrong URL would
  // show.
  for (const auto& [url, w] : {std::pair{urlA, 4}, std::pair{urlB, 2}}) {
    SpritePtr got;
    cache.Get(url)->GetIcon([&got](SpritePtr s) { got = std::move(s); });
    ASSERT_TRUE(got) << url << " is delivered inside GetIcon";
    EXPECT_EQ(w, got->texture()->width());
  }
  EXPECT_EQ(IconState::NOT_START, cache.Get(urlC)->state) << "a failed URL was never indexed";
  // Get has just made a new entry for C, but only GetIcon would start a download, so nothing is
  // loading.
  EXPECT_TRUE(DownloadManager::Instance()->loading.empty());
}

TEST_F(IconCacheTest, ALongUrlGetsATwoByteLengthPrefix) {
  // The address up to its last slash is 22 characters long, so 108 more make 130, which is above
  // the 127 that fit into a single length byte.
  const std::string url = "https://promo.example/" + std::string(130 - 22, 'x');
  ASSERT_EQ(130u, url.size());
  auto entry = std::make_shared<LocalFileManager::CachedFile>(LocalFileManager::CachedFile::getFileName(url), url);
  // Adding the entry is enough to have the index written; no download takes part.
  Cache().Add(entry);
  auto bytes = IndexBytes();
  // Byte 0 is 0x28, the length 40 of the file name, which fills bytes 1 to 40. Bytes 41 and 42
  // hold the length 130 and the URL starts at 43, which makes 173 bytes in all.
  ASSERT_EQ(1u + 40u + 2u + 130u, bytes.size());
  EXPECT_EQ(0x28, bytes[0]);
  EXPECT_EQ(0x82, bytes[41]);
  EXPECT_EQ(0x01, bytes[42]);
  EXPECT_EQ(url, std::string(bytes.begin() + 43, bytes.end()));
  EXPECT_FALSE(std::filesystem::exists(DataPath("promos/data.dat.tmp")));
  for (const auto& f : std::filesystem::directory_iterator(DataPath("promos"))) {
    EXPECT_TRUE(f.path().filename() == "data.dat") << "no temporary file is left: " << f.path();
  }
}

TEST_F(IconCacheTest, AtMostThreeDownloadsRunAndTheSameUrlIsFetchedOnce) {
  HeldServer web;
  std::vector<Gate*> gates;
  for (int i = 0; i < 4; ++i) gates.push_back(&web.Hold("/" + std::to_string(i), PngResponse(1, 1)));
  std::vector<std::pair<std::string, SpritePtr>> seen;
  for (int i = 0; i < 4; ++i) Ask(web.Url("/" + std::to_string(i)), seen, std::to_string(i));
  // Joins the entry for /0 that is already loading, so it takes up neither a place nor a spot in
  // the queue.
  Ask(web.Url("/0"), seen, "0 again");

  auto* queue = DownloadManager::Instance();
  EXPECT_EQ(3u, queue->loading.size());
  EXPECT_EQ(1u, queue->queue.size());
  ASSERT_TRUE(DrainUntil([&] { return web.server.requests() == 3; }));

  gates[0]->Open();
  // One answer serves both waiters of /0, so seen goes from none to two, in the order in which
  // they asked.
  ASSERT_TRUE(DrainUntil([&] { return seen.size() == 2; }));
  EXPECT_EQ("0", seen[0].first);
  EXPECT_EQ("0 again", seen[1].first);
  EXPECT_EQ(seen[0].second, seen[1].second) << "both waiters get the same sprite";
  EXPECT_EQ(3u, queue->loading.size()) << "the fourth took the freed place";
  EXPECT_TRUE(queue->queue.empty());

  for (Gate* g : gates) g->Open();
  ASSERT_TRUE(DrainUntil([&] { return seen.size() == 5; }));
  // Five deliveries came from four requests.
  EXPECT_EQ(4, web.server.requests());
  EXPECT_TRUE(queue->loading.empty());
}

TEST_F(IconCacheTest, FailedDownloadsFreeTheirPlaceTellTheirWaitersAndAreNotRetried) {
  HeldServer web;
  web.Answer("/404", LoopbackServer::Status(404, "Not Found", "<html>no</html>"));
  web.Answer("/text", LoopbackServer::Ok("not a picture at all"));
  web.Answer("/huge", LoopbackServer::Ok(std::string(LocalFileManager::MAX_ICON_BYTES + 1, 'x'), "image/png"));
  web.Answer("/ok", PngResponse(1, 1));
  std::vector<std::pair<std::string, SpritePtr>> seen;
  for (const char* path : {"/404", "/text", "/huge", "/ok"}) Ask(web.Url(path), seen, path);

  ASSERT_TRUE(DrainUntil([&] { return seen.size() == 4; })) << "the fourth starts after failures";
  // Works in both directions: /ok has to bring a sprite, and the other three have to bring null. A
  // waiter who got no call at all would not learn that the download had failed.
  for (const auto& [tag, sprite] : seen) EXPECT_EQ(tag == "/ok", sprite != nullptr) << tag;
  for (const char* path : {"/404", "/text", "/huge"}) {
    auto entry = Cache().Get(web.Url(path));
    EXPECT_EQ(IconState::FAILED, entry->state) << path;
    EXPECT_FALSE(std::filesystem::exists(entry->localFile)) << path << ": no bad file stays on disk";
    EXPECT_EQ(1, CountErrors("could not download file " + web.Url(path) + " : ")) << path;
  }
  // The index equals this single record, so none of the failed URLs was written.
  EXPECT_EQ(Record(engine::Sha1Hex(web.Url("/ok")), web.Url("/ok")), IndexBytes());

  // A later request in this run is told at once and sends nothing.
  const int before = web.server.requests();
  // Starts out as a real sprite, so that the null found afterwards can only have come from the
  // callback.
  SpritePtr again = engine::Sprite::CreatePlaceholder("x", {1, 1});
  bool called = false;
  Cache().Get(web.Url("/404"))->GetIcon([&](SpritePtr s) {
    called = true;
    again = std::move(s);
  });
  EXPECT_TRUE(called);
  EXPECT_EQ(nullptr, again);
  EXPECT_EQ(before, web.server.requests());
  EXPECT_TRUE(DownloadManager::Instance()->loading.empty());
}

// Start-up keeps a record only when it checks out, and stops at a record cut short.
TEST_F(IconCacheTest, StartUpDropsIndexRecordsThatDoNotCheckOut) {
  const std::string good1 = "https://promo.example/1.png", good2 = "https://promo.example/2.png";
  const std::string noFile = "https://promo.example/missing.png", junk = "https://promo.example/junk.png";
  const std::string renamed = "https://promo.example/renamed.png";
  WriteIcon(good1, Png(2, 2));
  WriteIcon(good2, Png(3, 3));
  WriteIcon(junk, "GIF89a not a png");
  WriteIcon(renamed, Png(1, 1));

  std::vector<uint8_t> valid;
  // The bad records stand between good1 and good2, so the reader has to skip them and go on, not
  // stop at the first one.
  Append(valid, engine::Sha1Hex(good1), good1);
  Append(valid, engine::Sha1Hex(noFile), noFile);
  Append(valid, engine::Sha1Hex(junk), junk);
  Append(valid, "../../device-id", renamed);           // a name that is not the URL's digest
  Append(valid, engine::Sha1Hex(renamed), good2);      // another icon's file under a wrong URL
  Append(valid, engine::Sha1Hex(good2), good2);
  // Marks where the last record begins, so the cases below can cut into it. goodEnd + 41 keeps its
  // length byte and the 40-character name but nothing of the URL, and goodEnd + 1 keeps the length
  // byte alone.
  const size_t goodEnd = valid.size();
  Append(valid, engine::Sha1Hex(renamed), renamed);

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::vector<std::string> kept;
  };
  // The last two rows hold lengths that cannot be met: six 0xff bytes keep announcing a further
  // length byte, and 0x7f promises 127 bytes where only two follow. Both have to end in an empty
  // cache and not in a huge read.
  std::vector<Case> cases = {
      {"whole index", valid, {good1, good2, renamed}},
      {"cut inside the last remote", {valid.begin(), valid.end() - 5}, {good1, good2}},
      {"cut after the last local", {valid.begin(), valid.begin() + static_cast<long>(goodEnd) + 41}, {good1, good2}},
      {"cut inside a length prefix", {valid.begin(), valid.begin() + static_cast<long>(goodEnd) + 1}, {good1, good2}},
      {"empty file", {}, {}},
      {"an endless length prefix", {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01}, {}},
      {"a length past the end", {0x7f, 'a', 'b'}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteIndex(c.bytes);
    LocalFileManager::Reset();
    auto& cache = Cache();
    std::vector<std::string> kept;
    for (const auto& entry : cache.cachedFiles.ordered()) {
      EXPECT_EQ(IconState::READY, entry->state);
      EXPECT_TRUE(entry->iconSpr) << "every ready entry holds a sprite";
      kept.push_back(entry->remote);
    }
    EXPECT_EQ(c.kept, kept);
    // A URL whose record was dropped gets a fresh entry, so it can still be downloaded.
    EXPECT_EQ(IconState::NOT_START, cache.Get(noFile)->state);
  }
  // The cases after the first no longer list this URL, yet its picture is still on disk: leaving a
  // record out does not delete the icon file.
  EXPECT_TRUE(std::filesystem::exists(DataPath("promos/icons/" + engine::Sha1Hex(renamed))));
}

// A load that completes inside DoLoad must not keep a place in the queue.
TEST_F(IconCacheTest, LoadsThatFinishAtOnceDoNotStallTheQueue) {
  // Stands in for a download whose end the test controls. With immediate set, the load completes
  // inside DoLoad, before the queue's own call to it has returned; otherwise it runs until Finish.
  // The count in loads would show an item that was started twice.
  struct Item : LoadableItem {
    bool immediate = false;
    int loads = 0;
    void DoLoad() override {
      ++loads;
      if (immediate) LoadedInternal();
    }
    void Finish() { LoadedInternal(); }
  };
  auto* queue = DownloadManager::Instance();
  std::vector<std::shared_ptr<Item>> held, quick;
  for (int i = 0; i < 3; ++i) held.push_back(std::make_shared<Item>());
  for (int i = 0; i < 4; ++i) {
    quick.push_back(std::make_shared<Item>());
    quick.back()->immediate = true;
  }
  for (auto& item : held) queue->Add(item);
  for (auto& item : quick) queue->Add(item);
  EXPECT_EQ(3u, queue->loading.size());
  EXPECT_EQ(4u, queue->queue.size());

  // The one freed place has to carry all four quick items through in turn, as each gives it back
  // inside its own DoLoad. A queue that filled the place only once would leave three of them
  // waiting.
  held[0]->Finish();
  for (auto& item : quick) EXPECT_EQ(1, item->loads);
  EXPECT_TRUE(queue->queue.empty());
  EXPECT_EQ(2u, queue->loading.size()) << "only the two held items still run";

  // An immediate item added while places are free passes straight through.
  auto late = std::make_shared<Item>();
  late->immediate = true;
  queue->Add(late);
  EXPECT_EQ(1, late->loads);
  EXPECT_EQ(2u, queue->loading.size());
}

}  // namespace
}  // namespace promotest
