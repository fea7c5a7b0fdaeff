#pragma once
// The key-value preferences store: strings, integers and floats by key, kept in an SQLite file
// in the data folder ("prefs.sqlite"). Every Set/Delete is its own committed transaction before
// it returns, so a crash (even kill -9) right after a call loses nothing; Save() is therefore a
// no-op kept for code written against the original API.
//
// Each key has one type, that of its last Set. Reading a key as another type gives the default,
// as the original engine did (GetString on an int key returns the default text).
//
// A store file that SQLite cannot read is renamed aside ("prefs.sqlite.corrupt-YYYYMMDD-HHMMSS")
// with an error log, and a fresh store is used. When no store was opened, the first call opens a
// memory-only store (unit tests of game code need no data folder).
// Writes that belong together (a room's save: its records, its characters and its header) go
// through Transaction, so that after a crash the store holds all of them or none.
//
// Calls are safe from any thread.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class PlayerPrefs {
 public:
  static constexpr const char* kFileName = "prefs.sqlite";

  // Opens (creating when missing) the store in `dataFolder`; closes a store opened before.
  // False, with an error log, only when no store at all can be opened there.
  static bool Open(const std::filesystem::path& dataFolder);
  // A fresh memory-only store (tests).
  static void OpenInMemory();
  static void Close();
  static bool IsOpen();

  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetString(std::string_view key, std::string_view value);
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();

  enum class ValueKind { None, String, Int, Float };
  // The type a key holds (None when absent), for telling "no text" from "a value of another kind".
  static ValueKind KindOf(std::string_view key);

  // Runs `writes` (any Set/Delete calls) as one transaction: committed together when it
  // returns, so a crash at any moment leaves the store with all of them or none. A call inside
  // another joins the outer transaction. Other threads wait until it is done. False (nothing
  // kept, with an error log) when a write or the commit failed; when `writes` throws, nothing
  // is kept and the exception goes on.
  static bool Transaction(const std::function<void()>& writes);

  // The whole store as one object, keys in byte order, values as numbers or texts.
  static nlohmann::ordered_json DumpJson();
};

}  // namespace engine
