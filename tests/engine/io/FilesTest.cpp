/*
 * Exercises the Files functions against a real folder, checking both what they return and what is
 * on disk afterwards. The data folder is state shared through Files itself, so the fixture points
 * it at a fresh temporary place before each test. Relative paths are taken from that folder, and
 * paths leading out of it must be refused by reading, writing, listing and renaming alike.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/io/Files.h"
#include "engine/io/TempFolder.h"
#include "engine/log/Log.h"

using engine::Files;
namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEnabled(false);
    // The data folder sits one level below the temporary one, so a path that escapes with ".."
    // lands where a test can look for it.
    ASSERT_TRUE(Files::SetDataFolder(m_folder.path() / "data"));
  }
  void TearDown() override { engine::Log::SetEnabled(true); }
  fs::path Data() const { return Files::dataFolder(); }
  enginetest::TempFolder m_folder;
};

TEST_F(FilesTest, DataFolderIsCreatedAbsoluteAndNormalised) {
  // The final "" adds a trailing slash: "a/b/../c/" must come back as "a/c", with neither the ".."
  // nor the slash.
  ASSERT_TRUE(Files::SetDataFolder(m_folder.path() / "a" / "b" / ".." / "c" / ""));
  EXPECT_EQ(Files::dataFolder(), m_folder.path() / "a" / "c");
  EXPECT_TRUE(fs::is_directory(Files::dataFolder()));
}

TEST_F(FilesTest, DefaultDataFolderFollowsXdgThenHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copied because the pointer from getenv may no longer be valid once setenv or unsetenv has run.
  std::string savedXdg = oldXdg ? oldXdg : "";
  ::setenv("XDG_DATA_HOME", "/xdg/share", 1);
  EXPECT_EQ(Files::DefaultDataFolder(), fs::path("/xdg/share/schooltown"));
  ::unsetenv("XDG_DATA_HOME");
  ASSERT_NE(std::getenv("HOME"), nullptr);
  EXPECT_EQ(Files::DefaultDataFolder(), fs::path(std::getenv("HOME")) / ".local/share/schooltown");
  // If the variable was not set before, the unsetenv above has already restored that state.
  if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}

TEST_F(FilesTest, PathsBuiltFromDataAreConfined) {
  // The explicit length keeps the NUL inside the string; without it the text would end after "a".
  const std::string nul("a\0b", 3);
  struct Case {
    std::string path;
    bool accepted;
  };
  const Case cases[] = {
      {"photo.png", true},
      {"promos/icons/0123abcd", true},
      {"promos/icons/", true},
      {Data().string() + "/x.png", true},  // the data folder spelled out, as persistentDataPath + "/" + name
      {"..", false},
      {"../outside.txt", false},
      {"promos/../../outside.txt", false},
      {"./x", false},
      {"/etc/passwd", false},
      {Data().string() + "/../x", false},
      {Data().string() + "x/y", false},  // a sibling folder sharing the prefix
      {"a\\b", false},
      {nul, false},
  };
  // WriteText does not create parent folders, so the accepted paths below "promos/icons" need them
  // made first.
  ASSERT_TRUE(Files::MakeFolders("promos/icons"));
  for (const auto& c : cases) {
    EXPECT_EQ(Files::FullPath(c.path).has_value(), c.accepted) << c.path;
    // A path ending in a slash names a folder, so a file name is added for the write:
    // "promos/icons/" becomes "promos/icons/f". back() needs a non-empty path, so an empty one
    // cannot be added to the table.
    EXPECT_EQ(Files::WriteText(c.path + (c.path.back() == '/' ? "f" : ""), "x"), c.accepted) << c.path;
  }
  EXPECT_FALSE(fs::exists(m_folder.path() / "outside.txt"));
  // This is where "/../x" after the data folder's path would have landed.
  EXPECT_FALSE(fs::exists(Data().parent_path() / "x"));
}

TEST_F(FilesTest, JoinAcceptsOnlyPlainNames) {
  EXPECT_EQ(Files::Join("promos/icons/", "abc"), "promos/icons/abc");
  EXPECT_EQ(Files::Join("promos/icons", "abc"), "promos/icons/abc");
  EXPECT_EQ(Files::Join("", "abc.png"), "abc.png");
  // A name must be one path component, so separators are refused even where the joined path would
  // stay inside the data folder.
  for (const std::string& bad : std::vector<std::string>{"", ".", "..", "a/b", "a\\b", std::string("a\0", 2), "/abs"}) {
    EXPECT_FALSE(Files::Join("promos", bad).has_value()) << bad;
  }
}

TEST_F(FilesTest, WriteReadListRenameDelete) {
  ASSERT_TRUE(Files::MakeFolders("promos/icons/"));
  const std::vector<uint8_t> bytes = {0, 1, 2, 255, 0};
  ASSERT_TRUE(Files::WriteBytes("promos/icons/b", bytes));
  ASSERT_TRUE(Files::WriteText("promos/icons/a", "text\n"));
  EXPECT_EQ(Files::ReadBytes("promos/icons/b"), bytes);
  EXPECT_EQ(Files::ReadText("promos/icons/a"), "text\n");
  // No temporary file is left beside the targets.
  EXPECT_EQ(Files::List("promos/icons"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Files::List("promos"), (std::vector<std::string>{"icons"}));
  EXPECT_TRUE(Files::IsFolder("promos/icons"));

  // "b" held the five bytes until now; afterwards it has the text of "a", and "a" is gone.
  ASSERT_TRUE(Files::Rename("promos/icons/a", "promos/icons/b"));  // replaces
  EXPECT_EQ(Files::ReadText("promos/icons/b"), "text\n");
  EXPECT_FALSE(Files::Exists("promos/icons/a"));

  EXPECT_TRUE(Files::Delete("promos/icons/b"));
  EXPECT_TRUE(Files::Delete("promos/icons/b"));  // nothing there is fine
  EXPECT_FALSE(Files::Exists("promos/icons/b"));
  EXPECT_FALSE(Files::ReadBytes("missing").has_value());
  EXPECT_TRUE(Files::List("missing").empty());
  // Never the data folder itself, however it is spelled.
  for (const std::string& self : std::vector<std::string>{"", "/", "promos/..", Data().string(), Data().string() + "/"}) {
    EXPECT_FALSE(Files::Delete(self)) << self;
    EXPECT_FALSE(Files::WriteText(self, "x")) << self;
    EXPECT_FALSE(Files::Rename(self, "moved")) << self;
  }
  EXPECT_TRUE(fs::is_directory(Data()));
  // The parent holds at least the data folder, so a listing that went through could not be empty.
  EXPECT_EQ(Files::List(Data().parent_path().string()).size(), 0u);  // outside: refused
  EXPECT_EQ(fs::directory_iterator(m_folder.path())->path(), Data());  // nothing written beside it
}

TEST_F(FilesTest, WriteOverExistingFileReplacesWholeContent) {
  ASSERT_TRUE(Files::WriteText("f.txt", std::string(1000, 'a')));
  // The second text is shorter on purpose: writing in place without truncating would leave 995 of
  // the old letters behind it.
  ASSERT_TRUE(Files::WriteText("f.txt", "short"));
  EXPECT_EQ(Files::ReadText("f.txt"), "short");
}

TEST_F(FilesTest, WriteIntoMissingFolderFailsWithoutLeftovers) {
  EXPECT_FALSE(Files::WriteText("nofolder/f.txt", "x"));
  // An empty path lists the data folder itself, which must show neither the missing folder nor a
  // temporary file.
  EXPECT_TRUE(Files::List("").empty());
}

TEST_F(FilesTest, TempPathsAreDistinctSiblings) {
  // "promos" does not exist here, so the path is worked out without needing its folder on disk.
  auto a = Files::TempPathBeside("promos/data.dat");
  auto b = Files::TempPathBeside("promos/data.dat");
  ASSERT_TRUE(a && b);
  EXPECT_NE(*a, *b);
  EXPECT_EQ(a->parent_path(), Data() / "promos");
  EXPECT_FALSE(Files::TempPathBeside("../x").has_value());
}

}  // namespace

// A folder (or anything but a plain file) where a file is expected reads as "no file" with a
// log; nothing is thrown at the caller (the device id is read inside a frame hook).
TEST_F(FilesTest, ReadingAFolderReportsFailure) {
  ASSERT_TRUE(Files::MakeFolders("device-id"));
  EXPECT_NO_THROW({
    EXPECT_FALSE(Files::ReadBytes("device-id").has_value());
    EXPECT_FALSE(Files::ReadText("device-id").has_value());
  });
  // Writing must not replace a folder with a file of the same name; the check below confirms that
  // it is still a folder.
  EXPECT_FALSE(Files::WriteText("device-id", "x"));
  EXPECT_TRUE(Files::IsFolder("device-id"));
}
