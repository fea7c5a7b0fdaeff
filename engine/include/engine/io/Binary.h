#pragma once
// Length-prefixed binary records as the original platform's binary writer lays them out:
// a string is its UTF-8 byte count as a 7-bit variable-length integer (low seven bits first,
// high bit set on every byte but the last: 40 -> 0x28, 130 -> 0x82 0x01), then the bytes.
// The reader never reads past its buffer: a record cut short gives nullopt and leaves the
// position where the record began.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class BinaryWriter {
 public:
  void Write7BitEncodedInt(uint32_t value);
  void WriteString(std::string_view utf8);
  const std::vector<uint8_t>& bytes() const { return m_bytes; }

 private:
  std::vector<uint8_t> m_bytes;
};

class BinaryReader {
 public:
  explicit BinaryReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
  bool AtEnd() const { return m_position >= m_bytes.size(); }
  size_t position() const { return m_position; }
  // nullopt for a cut-off number or one longer than five bytes.
  std::optional<uint32_t> Read7BitEncodedInt();
  std::optional<std::string> ReadString();

 private:
  std::span<const uint8_t> m_bytes;
  size_t m_position = 0;
};

}  // namespace engine
