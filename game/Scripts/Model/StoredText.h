#pragma once
// Reading the JSON texts the rooms keep in the preferences store, so that one bad text never
// costs a room: a text that cannot be used (not a text at all, empty, not JSON, nested too
// deep, not of the shape its reader needs) is moved aside under a recovery key, with an error
// log, and reads as absent; the reader then falls back to what it would use for a fresh
// install. The original is kept whole under "Recovery/" + key ("#2", "#3", … when that is
// taken), so nothing a child made is thrown away.
#include <functional>
#include <optional>
#include <string>

#include "Scripts/Model/BaseData.h"

namespace Rindle::Model {

class StoredText {
 public:
  // Answers "" when the parsed value will do, else why it will not.
  using ShapeCheck = std::function<std::string(const JObject&)>;

  // The first free recovery key for `key`.
  static std::string RecoveryKey(const std::string& key);

  // The text stored under `key`, or nullopt when there is none. A value of another kind (a
  // number) is kept aside and reads as none.
  static std::optional<std::string> Read(const std::string& key, const std::string& fallback);

  // The parsed text under `key`: nullopt when absent, and also when unusable (then kept aside,
  // logged with `fallback`, the words for what is used instead).
  static std::optional<JObject> ReadJson(const std::string& key, const ShapeCheck& shape, const std::string& fallback);

  // Moves `text` (what `key` held) to a recovery key and removes `key`, in one transaction.
  static void KeepAside(const std::string& key, const std::string& text, const std::string& why,
                        const std::string& fallback);

  // Shape checks of the stored texts.
  // An array holding at least one record: an object with an instanceId.
  static std::string RecordArray(const JObject& value);
  // Any array (an element that is no record is skipped by its reader).
  static std::string Array(const JObject& value);
  // An object.
  static std::string Object(const JObject& value);
};

}  // namespace Rindle::Model
