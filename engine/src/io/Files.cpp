/*
 * Gives the program file access confined to one data folder. Path strings are split and checked
 * against that folder before they reach the system, and a refused path is logged and reported as a
 * plain failure. Writes go to a temporary file in the target's folder that is then renamed over
 * the target, so readers see either the old or the new content. The data folder is shared state
 * behind a mutex and is chosen on first use if nobody has set it.
 */
#include "engine/io/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <system_error>

#include "engine/log/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Guards g_dataFolder. It is not recursive, so it must be released before calling anything that
// locks it again, such as SetDataFolder.
std::mutex g_mutex;
fs::path g_dataFolder;  // empty until set or first used
// Together with the process id this keeps temporary names apart when several threads write the
// same target.
std::atomic<unsigned> g_tempCounter{0};

void Refuse(std::string_view path, std::string_view why) {
  std::string shown;
  for (char c : path) shown += (c == '\0') ? '?' : c;
  Log::Error("Files: refused path \"" + shown + "\": " + std::string(why));
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "literal" + std::string.
std::string Quote(const fs::path& p) {
  std::string out(1, '"');
  out += p.string();
  out += '"';
  return out;
}

// Splits a checked path into the components below the data folder.
std::optional<std::vector<std::string>> Components(std::string_view path, const fs::path& root) {
  if (path.find('\0') != std::string_view::npos) {
    Refuse(path, "NUL in path");
    return std::nullopt;
  }
  if (path.find('\\') != std::string_view::npos) {
    Refuse(path, "backslash in path");
    return std::nullopt;
  }
  std::string_view rel = path;
  if (!rel.empty() && rel.front() == '/') {
    // With root /data/app, "/data/app/saves/a.txt" gives "saves" and "a.txt". "/data/app2/x" is
    // refused because the character after the root text has to be a slash.
    const std::string rootText = root.string();
    if (rel == rootText) {
      rel = {};
    } else if (rel.size() > rootText.size() && rel.substr(0, rootText.size()) == rootText &&
               rel[rootText.size()] == '/') {
      rel.remove_prefix(rootText.size() + 1);
    } else {
      Refuse(path, "absolute path outside the data folder");
      return std::nullopt;
    }
  }
  std::vector<std::string> parts;
  size_t start = 0;
  // Empty parts are skipped, so "a//b/" gives "a" and "b". An empty path passes through once and
  // yields no parts, which means the data folder itself.
  while (start <= rel.size()) {
    size_t end = rel.find('/', start);
    if (end == std::string_view::npos) end = rel.size();
    std::string_view part = rel.substr(start, end - start);
    if (!part.empty()) {
      if (!Files::IsPlainName(part)) {
        std::string why(1, '"');
        why += part;
        why += "\" is not a plain name";
        Refuse(path, why);
        return std::nullopt;
      }
      parts.emplace_back(part);
    }
    start = end + 1;
  }
  return parts;
}

// write may accept only part of the data or be interrupted by a signal, so this continues from
// where it stopped until nothing is left.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// A rename is recorded in the folder, so the folder needs its own sync to survive a power loss.
// Failure is ignored because the new file is already in place.
void SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

fs::path Files::DefaultDataFolder() {
  // A relative XDG_DATA_HOME is skipped, since it would make the location depend on the working
  // directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/') {
    return fs::path(xdg) / "schooltown";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return fs::path(home) / ".local" / "share" / "schooltown";
  }
  return fs::current_path() / "schooltown-data";
}

bool Files::SetDataFolder(const fs::path& folder) {
  std::error_code ec;
  fs::path full = fs::absolute(folder, ec).lexically_normal();
  if (ec || full.empty()) {
    Log::Error("Files: cannot use data folder " + Quote(folder));
    return false;
  }
  // "/data/app/" normalises to a path with an empty last part. Dropping it keeps the root text
  // free of a trailing slash, which the prefix test in Components relies on. The file system root
  // keeps its slash.
  if (full.has_filename() == false && full != full.root_path()) full = full.parent_path();
  fs::create_directories(full, ec);
  // Testing the result rather than the creation error lets an existing folder count as success.
  if (!fs::is_directory(full, ec)) {
    Log::Error("Files: cannot create data folder " + Quote(full));
    return false;
  }
  std::lock_guard lock(g_mutex);
  g_dataFolder = full;
  return true;
}

fs::path Files::dataFolder() {
  {
    // This lock ends with its block because SetDataFolder takes the same mutex.
    std::lock_guard lock(g_mutex);
    if (!g_dataFolder.empty()) return g_dataFolder;
  }
  if (!SetDataFolder(DefaultDataFolder())) {
    // Nowhere to write: the working directory at least keeps the paths valid.
    std::lock_guard lock(g_mutex);
    // Another thread may have set a folder in the meantime, and that choice wins.
    if (g_dataFolder.empty()) g_dataFolder = fs::current_path();
  }
  std::lock_guard lock(g_mutex);
  return g_dataFolder;
}

bool Files::IsPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The explicit length of 3 keeps the NUL in the search set; a plain literal would end before it.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// Only the name is checked here. The folder part is checked when the joined path is passed to one
// of the file calls.
std::optional<std::string> Files::Join(std::string_view folder, std::string_view name) {
  if (!IsPlainName(name)) {
    Refuse(name, "not a plain file name");
    return std::nullopt;
  }
  std::string out(folder);
  if (!out.empty() && out.back() != '/') out += '/';
  out += name;
  return out;
}

std::optional<fs::path> Files::FullPath(std::string_view path) {
  fs::path root = dataFolder();
  auto parts = Components(path, root);
  if (!parts) return std::nullopt;
  // Each part has passed IsPlainName, so appending cannot climb upwards or restart from an
  // absolute path.
  for (auto& p : *parts) root /= p;
  return root;
}

namespace {
// A path that must name something inside the data folder, never the folder itself.
std::optional<fs::path> EntryPath(std::string_view path) {
  auto full = Files::FullPath(path);
  // An empty path and the root's own full path both resolve to the root, which must not be
  // overwritten, renamed or deleted.
  if (full && *full == Files::dataFolder()) {
    Refuse(path, "names the data folder itself");
    return std::nullopt;
  }
  return full;
}
}  // namespace

std::optional<std::vector<uint8_t>> Files::ReadBytes(std::string_view path) {
  auto full = FullPath(path);
  if (!full) return std::nullopt;
  // Plain system calls: a stream would throw from deep inside a read (a folder, a device that
  // fails), and callers run inside frame hooks that must only ever see "no file".
  int fd = ::open(full->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A missing file is an ordinary answer and stays out of the log.
    if (errno != ENOENT) Log::Error("Files: cannot read " + Quote(*full) + ": " + std::strerror(errno));
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    Log::Error("Files: cannot read " + Quote(*full) + ": not a regular file");
    ::close(fd);
    return std::nullopt;
  }
  std::vector<uint8_t> bytes;
  // The size is only a hint for the allocation; the loop reads until end of file, so a file that
  // grows meanwhile is still read.
  bytes.reserve(static_cast<size_t>(st.st_size));
  uint8_t buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Log::Error("Files: read failed " + Quote(*full) + ": " + std::strerror(errno));
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buf, buf + n);
  }
  ::close(fd);
  return bytes;
}

std::optional<std::string> Files::ReadText(std::string_view path) {
  auto bytes = ReadBytes(path);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

// The temporary file sits in the target's folder because rename cannot cross file systems. For
// "save.json" in process 4120 the first name is ".save.json.tmp-4120-0".
std::optional<fs::path> Files::TempPathBeside(std::string_view target) {
  auto full = EntryPath(target);
  if (!full || !full->has_filename()) return std::nullopt;
  std::string name(1, '.');
  name += full->filename().string();
  name += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(g_tempCounter.fetch_add(1));
  return full->parent_path() / name;
}

bool Files::WriteThenRename(const fs::path& tempPath, const fs::path& target, std::span<const uint8_t> bytes) {
  int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Error("Files: cannot write " + Quote(target) + ": " + std::strerror(errno));
    return false;
  }
  // The data must reach the disk before the rename; otherwise a crash could leave the new name
  // pointing at incomplete content.
  bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  // close and unlink can change errno, so the reason is kept for the log.
  int savedErrno = errno;
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(tempPath.c_str(), target.c_str()) != 0) {
    savedErrno = errno;
    ok = false;
  }
  if (!ok) {
    ::unlink(tempPath.c_str());
    Log::Error("Files: cannot write " + Quote(target) + ": " + std::strerror(savedErrno));
    return false;
  }
  SyncFolder(target.parent_path());
  return true;
}

bool Files::WriteBytes(std::string_view path, std::span<const uint8_t> bytes) {
  auto full = EntryPath(path);
  if (!full) return false;
  auto temp = TempPathBeside(path);
  if (!temp) return false;
  return WriteThenRename(*temp, *full, bytes);
}

bool Files::WriteText(std::string_view path, std::string_view text) {
  return WriteBytes(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool Files::Exists(std::string_view path) {
  auto full = FullPath(path);
  // The overload taking an error code turns a failed lookup into false instead of an exception.
  std::error_code ec;
  return full && fs::exists(*full, ec);
}

bool Files::IsFolder(std::string_view path) {
  auto full = FullPath(path);
  std::error_code ec;
  return full && fs::is_directory(*full, ec);
}

bool Files::Delete(std::string_view path) {
  auto full = EntryPath(path);
  if (!full) return false;
  std::error_code ec;
  // Removing something that does not exist sets no error and counts as success. A folder that
  // still has entries fails.
  fs::remove(*full, ec);
  if (ec) {
    Log::Error("Files: cannot delete " + Quote(*full) + ": " + ec.message());
    return false;
  }
  return true;
}

bool Files::Rename(std::string_view from, std::string_view to) {
  auto src = EntryPath(from);
  // Both paths are resolved before either is tested, so two bad paths are both logged. An existing
  // file at the destination is replaced.
  auto dst = EntryPath(to);
  if (!src || !dst) return false;
  if (::rename(src->c_str(), dst->c_str()) != 0) {
    Log::Error("Files: cannot rename " + Quote(*src) + " to " + Quote(*dst) + ": " + std::strerror(errno));
    return false;
  }
  return true;
}

std::vector<std::string> Files::List(std::string_view folder) {
  std::vector<std::string> names;
  auto full = FullPath(folder);
  if (!full) return names;
  std::error_code ec;
  for (fs::directory_iterator it(*full, ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  // Directory order is unspecified, so sorting gives callers a repeatable result. The names
  // include subfolders and carry no path.
  std::sort(names.begin(), names.end());
  return names;
}

bool Files::MakeFolders(std::string_view folder) {
  auto full = FullPath(folder);
  if (!full) return false;
  std::error_code ec;
  fs::create_directories(*full, ec);
  if (!fs::is_directory(*full, ec)) {
    Log::Error("Files: cannot create folder " + Quote(*full));
    return false;
  }
  return true;
}

}  // namespace engine
