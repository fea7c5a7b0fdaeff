/*
 * Tests the preference store for typed reads, exact round trips, deletion, transactions, and
 * recovery from damaged files and killed processes. The store is reached through static calls, so
 * one store is current at a time and each test opens and closes it around its own temporary
 * folder. Durability is checked by closing and reopening, or by a forked child that writes while
 * the parent waits for reports on a pipe and then kills it. The parent opens the folder again only
 * after the child has been reaped.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>

#include "engine/io/TempFolder.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"

using engine::PlayerPrefs;
namespace fs = std::filesystem;

namespace {

// The folder is a member, so it exists before SetUp opens the store and is destroyed only after
// TearDown has closed it. A failed open in SetUp skips the test body.
class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(PlayerPrefs::Open(m_folder.path())); }
  void TearDown() override { PlayerPrefs::Close(); }
  fs::path StoreFile() const { return m_folder.path() / PlayerPrefs::kFileName; }
  enginetest::TempFolder m_folder;
};

// Each key keeps the type of its last Set; a read of another type gives the caller's default.
TEST_F(PlayerPrefsTest, ReadsByTypeWithDefaults) {
  PlayerPrefs::SetString("s", "text");
  PlayerPrefs::SetInt("i", 42);
  PlayerPrefs::SetFloat("f", 2.5f);
  PlayerPrefs::SetString("empty", "");
  // Each row lists what all three readers give for one key. Numbers are not converted: the int 42
  // read as a float gives the default -1.5, and read as a string gives "d". A stored empty string
  // is a real value, unlike a missing key.
  struct Case {
    const char* key;
    std::string asString;
    int asInt;
    float asFloat;
  };
  // Defaults used: "d", -1, -1.5f.
  const Case cases[] = {
      {"s", "text", -1, -1.5f},
      {"i", "d", 42, -1.5f},
      {"f", "d", -1, 2.5f},
      {"empty", "", -1, -1.5f},
      {"missing", "d", -1, -1.5f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlayerPrefs::GetString(c.key, "d"), c.asString) << c.key;
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.asInt) << c.key;
    EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1.5f), c.asFloat) << c.key;
  }
  EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
  EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
  EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.0f);

  // A new Set changes the key's type.
  PlayerPrefs::SetInt("s", 7);
  EXPECT_EQ(PlayerPrefs::GetString("s", "d"), "d");
  EXPECT_EQ(PlayerPrefs::GetInt("s"), 7);
}

TEST_F(PlayerPrefsTest, ValuesSurviveExactly) {
  // The explicit length keeps the bytes after the NUL; built from the literal alone, the string
  // would end at "a".
  const std::string withNul("a\0b", 3);
  const std::string big(300 * 1024, 'x');
  // These pairs show that quotes, an empty key, non-ASCII text, embedded NULs and a 307200-byte
  // value are all kept as plain data. Keys and values must therefore be passed with their lengths
  // and never pasted into SQL text.
  const std::pair<std::string, std::string> texts[] = {
      {"UserInfo", R"({"UserId":"abc","playCount":3})"},
      {"'; DROP TABLE prefs; --", "x' OR '1'='1"},
      {"", "empty key"},
      {"DefaultInfo/教室Scene", "中文内容"},
      {withNul, withNul},
      {"big", big},
  };
  for (const auto& [k, v] : texts) PlayerPrefs::SetString(k, v);
  PlayerPrefs::SetInt("max", std::numeric_limits<int>::max());
  PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
  PlayerPrefs::SetFloat("tiny", 1e-30f);
  PlayerPrefs::SetFloat("inf", std::numeric_limits<float>::infinity());
  PlayerPrefs::SetFloat("nan", std::nanf(""));

  PlayerPrefs::Close();  // everything must come back from the file
  ASSERT_TRUE(PlayerPrefs::Open(m_folder.path()));
  for (const auto& [k, v] : texts) {
    EXPECT_TRUE(PlayerPrefs::HasKey(k)) << k;
    EXPECT_EQ(PlayerPrefs::GetString(k), v) << k;
  }
  EXPECT_EQ(PlayerPrefs::GetInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), 1e-30f);
  EXPECT_EQ(PlayerPrefs::GetFloat("inf"), std::numeric_limits<float>::infinity());
  // NaN never equals itself, so it needs isnan. The default of 1.0f makes a lost value fail the
  // check instead of passing as NaN.
  EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 1.0f)));
}

TEST_F(PlayerPrefsTest, DeleteAndDump) {
  PlayerPrefs::SetString("b", "two");
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetFloat("c", 0.5f);
  PlayerPrefs::SetInt("gone", 9);
  PlayerPrefs::DeleteKey("gone");
  // Deleting a key that does not exist is harmless.
  PlayerPrefs::DeleteKey("never-there");
  PlayerPrefs::Save();
  EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
  // The dump is ordered by key, not by insertion: b was set first but a comes first.
  EXPECT_EQ(PlayerPrefs::DumpJson().dump(), R"({"a":1,"b":"two","c":0.5})");

  PlayerPrefs::DeleteAll();
  EXPECT_EQ(PlayerPrefs::DumpJson().dump(), "{}");
  PlayerPrefs::SetInt("after", 1);  // the store still works after DeleteAll
  EXPECT_EQ(PlayerPrefs::GetInt("after"), 1);
}

TEST(PlayerPrefsMemory, WorksWithoutDataFolder) {
  PlayerPrefs::Close();
  // With no store open, a write goes to memory and can be read back, although IsOpen stays false.
  PlayerPrefs::SetInt("k", 3);
  EXPECT_EQ(PlayerPrefs::GetInt("k"), 3);
  EXPECT_FALSE(PlayerPrefs::IsOpen());  // not on disk
  PlayerPrefs::OpenInMemory();
  // OpenInMemory starts an empty store, so the value set before it is gone.
  EXPECT_FALSE(PlayerPrefs::HasKey("k"));
  PlayerPrefs::Close();
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  // Opening this way truncates the old content, and the temporary stream is flushed and closed at
  // the end of the statement, so the bytes are on file before the caller goes on.
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each kind of damage must lead to the same outcome: the open succeeds with an empty store, the
// old file is renamed beside it with its bytes unchanged, and one error names the renamed file.
TEST(PlayerPrefsDamage, UnreadableStoreIsSetAsideAndReplaced) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
  };
  const Case cases[] = {
      {"garbage", [](const fs::path& f) { WriteFile(f, std::string(5000, 'z')); }},
      {"damaged header",
       [](const fs::path& f) {
         std::string bytes = ReadFile(f);
         // A SQLite file begins with a 16-byte signature; overwriting it leaves the remaining
         // pages intact but makes the file unrecognisable as a database.
         for (size_t i = 0; i < 16 && i < bytes.size(); ++i) bytes[i] = '#';
         WriteFile(f, bytes);
       }},
      {"foreign database",
       [](const fs::path& f) {
         fs::remove(f);
         sqlite3* db = nullptr;
         sqlite3_open(f.c_str(), &db);
         // This is a valid SQLite file whose prefs table has other columns, so opening the store
         // must check the table's layout and not just that SQLite accepts the file.
         sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, data BLOB)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    enginetest::TempFolder folder;
    const fs::path file = folder.path() / PlayerPrefs::kFileName;
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    PlayerPrefs::SetString("old", "value");
    PlayerPrefs::Close();
    c.damage(file);
    // The copy is taken before the reopen, which moves the file away.
    const std::string damaged = ReadFile(file);

    std::vector<std::string> errors;
    int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view m) {
      if (level == engine::LogLevel::Error) errors.emplace_back(m);
    });
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    engine::Log::RemoveSink(sink);

    EXPECT_FALSE(PlayerPrefs::HasKey("old"));
    PlayerPrefs::SetInt("fresh", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
    PlayerPrefs::Close();

    std::vector<fs::path> aside;
    for (auto& e : fs::directory_iterator(folder.path())) {
      // A write-ahead log set aside with the database shares its prefix, so it is left out of the
      // count.
      if (e.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0 &&
          e.path().filename().string().find("-wal") == std::string::npos) {
        aside.push_back(e.path());
      }
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), damaged);  // kept as it was, for inspection
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(aside[0].filename().string()), std::string::npos) << errors[0];
  }
}

// A child process that opens the store in `folder` and runs `write`, which writes for ever and
// reports its progress on the file descriptor it is given. Returns the child's id, or -1 when
// no pipe or no child could be made; `reports` is the reading end of the pipe.
pid_t StartWriter(const fs::path& folder, int& reports, const std::function<void(int)>& write) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const pid_t child = ::fork();
  // The child opens its own connection, since a SQLite connection must not be carried across a
  // fork; callers close the store first. It leaves through _exit so that it does not run the
  // parent's exit handlers or flush its copied output buffers.
  if (child == 0) {
    ::close(fds[0]);
    if (!PlayerPrefs::Open(folder)) ::_exit(2);
    write(fds[1]);
    ::_exit(0);
  }
  ::close(fds[1]);
  // The parent has already given up the writing end, without which its reads would never see end
  // of file. After a failed fork both ends are closed, so the caller must not use the descriptor
  // when -1 is returned.
  if (child < 0) ::close(fds[0]);
  reports = fds[0];
  return child;
}

// A child writes keys and reports each completed write through a pipe; it is killed mid-way.
// Every reported write must be in the store afterwards, and the store must open.
TEST(PlayerPrefsCrash, CompletedWritesSurviveKill) {
  enginetest::TempFolder folder;
  PlayerPrefs::Close();
  int reports = -1;
  const pid_t child = StartWriter(folder.path(), reports, [](int report) {
    for (uint32_t i = 0;; ++i) {
      std::string key = "key" + std::to_string(i);
      // The padding varies with i from 0 to 600 characters: for i = 9, 9 % 7 is 2, giving 200. The
      // check after the kill rebuilds the same text.
      PlayerPrefs::SetString(key, "value-" + std::to_string(i) + std::string(i % 7 * 100, 'v'));
      PlayerPrefs::SetInt(key + "#n", static_cast<int>(i));
      // The number is sent only after both Set calls have returned, so a reported i promises that
      // its string and its int are stored.
      if (::write(report, &i, sizeof i) != sizeof i) ::_exit(3);
    }
  });
  ASSERT_GT(child, 0);
  uint32_t reported = 0;
  uint32_t count = 0;
  uint32_t value = 0;
  // Reading continues after the kill until the pipe is empty, because the child may have finished
  // more writes by then. The end comes when the child's death closes the last writing end.
  while (::read(reports, &value, sizeof value) == sizeof value) {
    reported = value;
    ++count;
    if (count == 150) ::kill(child, SIGKILL);
  }
  ::close(reports);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself, status " << status;
  ASSERT_GE(count, 150u);
  // Numbering starts at 0, so 150 reports end with 149; any gap would break this equality.
  ASSERT_EQ(reported + 1, count);

  ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
  // Only reported keys are checked; a write cut off by the kill may or may not be present.
  for (uint32_t i = 0; i <= reported; ++i) {
    std::string key = "key" + std::to_string(i);
    ASSERT_EQ(PlayerPrefs::GetString(key), "value-" + std::to_string(i) + std::string(i % 7 * 100, 'v')) << key;
    ASSERT_EQ(PlayerPrefs::GetInt(key + "#n", -1), static_cast<int>(i)) << key;
  }
  PlayerPrefs::SetInt("after", 1);
  EXPECT_EQ(PlayerPrefs::GetInt("after"), 1);
  PlayerPrefs::Close();
}

}  // namespace

namespace {

// A transaction's writes are kept together; a throw or a nested failure keeps none of them,
// and what the store held before stays.
TEST_F(PlayerPrefsTest, TransactionKeepsAllOrNothing) {
  PlayerPrefs::SetString("a", "old-a");
  PlayerPrefs::SetString("b", "old-b");
  // The deletion belongs to the transaction as much as the writes do, and a committed transaction
  // returns true.
  EXPECT_TRUE(PlayerPrefs::Transaction([] {
    PlayerPrefs::SetString("a", "new-a");
    PlayerPrefs::Transaction([] { PlayerPrefs::SetInt("n", 5); });  // joins the outer one
    PlayerPrefs::DeleteKey("b");
    EXPECT_EQ(PlayerPrefs::GetString("a"), "new-a");  // reads inside see the writes
  }));
  EXPECT_EQ(PlayerPrefs::GetString("a"), "new-a");
  EXPECT_EQ(PlayerPrefs::GetInt("n"), 5);
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));

  // The exception undoes both writes and then passes on to the caller. Afterwards "a" holds the
  // value from the earlier committed transaction, not the one from before it.
  EXPECT_THROW(PlayerPrefs::Transaction([] {
                 PlayerPrefs::SetString("a", "lost");
                 PlayerPrefs::SetString("c", "lost");
                 throw std::runtime_error("half-way");
               }),
               std::runtime_error);
  EXPECT_EQ(PlayerPrefs::GetString("a"), "new-a");
  EXPECT_FALSE(PlayerPrefs::HasKey("c"));
  EXPECT_EQ(PlayerPrefs::KindOf("a"), PlayerPrefs::ValueKind::String);
  EXPECT_EQ(PlayerPrefs::KindOf("n"), PlayerPrefs::ValueKind::Int);
  EXPECT_EQ(PlayerPrefs::KindOf("c"), PlayerPrefs::ValueKind::None);

  // The store goes on working after a rolled-back transaction.
  PlayerPrefs::SetString("after", "ok");
  EXPECT_EQ(PlayerPrefs::GetString("after"), "ok");
}

// A child is killed in the middle of a transaction of many writes, again and again at other
// moments: every time the reopened store holds the whole old set or the whole new set.
TEST(PlayerPrefsCrash, KilledTransactionLeavesOldOrNew) {
  enginetest::TempFolder folder;
  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
  for (int k = 0; k < 8; ++k) PlayerPrefs::SetString("k" + std::to_string(k), "gen0");
  PlayerPrefs::Close();
  // The store is not reset between rounds, so each later round begins from whatever set the
  // previous kill left, while the child's generation count restarts at 1.
  for (int round = 1; round <= 6; ++round) {
    int reports = -1;
    const pid_t child = StartWriter(folder.path(), reports, [](int report) {
      for (int gen = 1;; ++gen) {
        PlayerPrefs::Transaction([&] {
          for (int k = 0; k < 8; ++k) {
            // Length depends on both numbers: generation 12 at k = 3 gives 5 + 1500 = 1505
            // characters. The growing values make a transaction write more data, and k0 has no
            // padding at all.
            PlayerPrefs::SetString("k" + std::to_string(k), "gen" + std::to_string(gen) + std::string(k * 500, 'x'));
            // The only report comes after the first write of generation 2, so generation 1 has
            // already finished and the child is inside an open transaction.
            if (k == 0 && gen == 2 && ::write(report, &gen, sizeof gen) != sizeof gen) ::_exit(3);
          }
        });
      }
    });
    ASSERT_GT(child, 0);
    int gen = 0;
    // This blocks until that report arrives. The kill then follows after 1.5 ms in round 1 up to 9
    // ms in round 6, landing at different points of the writing.
    ASSERT_EQ(::read(reports, &gen, sizeof gen), static_cast<ssize_t>(sizeof gen));
    ::usleep(static_cast<useconds_t>(round * 1500));
    ::kill(child, SIGKILL);
    ::close(reports);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    const std::string first = PlayerPrefs::GetString("k0");
    // Since k0 is unpadded, the search finds no other character and the whole value is taken as
    // the generation.
    const std::string generation = first.substr(0, first.find_first_not_of("gen0123456789"));
    for (int k = 0; k < 8; ++k) {
      std::string v = PlayerPrefs::GetString("k" + std::to_string(k));
      EXPECT_EQ(v.substr(0, generation.size()), generation) << "round " << round << " key " << k << ": " << v.substr(0, 12);
      // The prefix alone would let gen1 match gen12; the length tells them apart, as k1 would have
      // 504 characters for one and 505 for the other. The initial gen0 values carry no padding and
      // are 4 long for every key.
      EXPECT_EQ(v.size(), generation == "gen0" ? 4u : generation.size() + k * 500u) << "round " << round << " key " << k;
    }
    PlayerPrefs::Close();
  }
}

}  // namespace
