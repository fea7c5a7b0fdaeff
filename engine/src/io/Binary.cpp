/*
 * Writes and reads length-prefixed strings, the length stored seven bits at a time with the lowest
 * group first; a failed read puts the position back where it began.
 */
#include "engine/io/Binary.h"

namespace engine {

void BinaryWriter::Write7BitEncodedInt(uint32_t value) {
  // The high bit marks that more bytes follow: 300 is written as 0xAC, then 0x02.
  while (value >= 0x80) {
    m_bytes.push_back(static_cast<uint8_t>(value | 0x80));
    value >>= 7;
  }
  m_bytes.push_back(static_cast<uint8_t>(value));
}

void BinaryWriter::WriteString(std::string_view utf8) {
  Write7BitEncodedInt(static_cast<uint32_t>(utf8.size()));
  m_bytes.insert(m_bytes.end(), utf8.begin(), utf8.end());
}

std::optional<uint32_t> BinaryReader::Read7BitEncodedInt() {
  const size_t start = m_position;
  uint32_t value = 0;
  for (int shift = 0; shift < 35; shift += 7) {
    if (m_position >= m_bytes.size()) break;
    const uint8_t b = m_bytes[m_position++];
    if (shift == 28 && b > 0x0F) break;  // more than 32 bits
    value |= static_cast<uint32_t>(b & 0x7F) << shift;
    if ((b & 0x80) == 0) return value;
  }
  m_position = start;
  return std::nullopt;
}

std::optional<std::string> BinaryReader::ReadString() {
  const size_t start = m_position;
  // The prefix may read well while the text is cut short, so the start saved here also undoes the
  // prefix.
  auto length = Read7BitEncodedInt();
  if (!length || *length > m_bytes.size() - m_position) {
    m_position = start;
    return std::nullopt;
  }
  std::string out(reinterpret_cast<const char*>(m_bytes.data() + m_position), *length);
  m_position += *length;
  return out;
}

}  // namespace engine
