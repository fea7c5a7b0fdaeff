#pragma once
// Files of the game live in one data folder (the app's persistent data folder). Every path
// handed to Files is checked before it touches the disk, because many of them are built from
// data (record ids, hashed URLs, names read from the store):
// - a path is relative to the data folder ("promos/icons/ab12..."), each component a plain name;
//   an absolute path is accepted only when it lies inside the data folder (code that combines
//   persistentDataPath with a name, the way the game was first written, keeps working);
// - a plain name is non-empty, not "." or "..", and holds no '/', '\\' or NUL;
// - anything else is refused with an error log and the call reports failure.
// All calls may run on any thread; the data folder itself is set once at start-up.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Files {
 public:
  // --data-dir when given, else $XDG_DATA_HOME/schooltown, else ~/.local/share/schooltown.
  static std::filesystem::path DefaultDataFolder();
  // Makes `folder` (absolute or relative to the working directory) the data folder, creating it
  // with its parents when missing. False (and the previous folder kept) when it cannot be made.
  static bool SetDataFolder(const std::filesystem::path& folder);
  // The data folder as an absolute path; the default one is set up on first use.
  static std::filesystem::path dataFolder();

  // True for a name that may stand alone inside a folder (see above).
  static bool IsPlainName(std::string_view name);
  // "folder/name" when `name` is a plain name, nullopt (with a log line) otherwise. Use this for
  // every file name that comes from data.
  static std::optional<std::string> Join(std::string_view folder, std::string_view name);
  // The absolute location of a checked path; nullopt (with a log line) when the path is refused.
  static std::optional<std::filesystem::path> FullPath(std::string_view path);

  static std::optional<std::vector<uint8_t>> ReadBytes(std::string_view path);
  static std::optional<std::string> ReadText(std::string_view path);
  // Writes go to a temporary sibling first and are renamed over the target once complete, so a
  // reader or a crash sees either the old file or the new one, never a part.
  static bool WriteBytes(std::string_view path, std::span<const uint8_t> bytes);
  static bool WriteText(std::string_view path, std::string_view text);
  static bool Exists(std::string_view path);
  static bool IsFolder(std::string_view path);
  // True when nothing is left at `path` afterwards (also when there was nothing).
  static bool Delete(std::string_view path);
  // Atomic replace of `to` by `from` (both checked); the target's folder must exist.
  static bool Rename(std::string_view from, std::string_view to);
  // Names in a folder, sorted; empty when the folder is missing or refused.
  static std::vector<std::string> List(std::string_view folder);
  // Creates a folder with any missing parents; true when it exists afterwards.
  static bool MakeFolders(std::string_view folder);

  // A fresh temporary name beside `target` (same folder, so the final rename stays on one disk),
  // for writers that produce the file piece by piece (downloads). Absolute, already checked.
  static std::optional<std::filesystem::path> TempPathBeside(std::string_view target);
  // Writes the whole of `bytes` to `tempPath`, flushes it to disk and renames it to `target`
  // (absolute paths, already checked by the caller). On failure the temporary file is removed.
  static bool WriteThenRename(const std::filesystem::path& tempPath, const std::filesystem::path& target,
                              std::span<const uint8_t> bytes);
};

}  // namespace engine
