/*
 * Builds small WAV, Ogg Vorbis and MP3 images in memory. The builders append fields to one growing
 * vector through PutLE and PutTag, so the order of calls is the byte layout on disk. Length is
 * stated by the headers alone: the data size in WAV, the last page's granule in Ogg, the number of
 * frames in MP3. WriteFile then puts the finished bytes where a test can load them.
 */
#pragma once
// Byte-level sound files for the audio tests: only the headers matter to the engine without
// a device, so the payloads are silence.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace audio_test {

// Low byte first: PutLE(out, 0x1234, 2) appends 0x34, then 0x12. Keep bytes at 8 or less, since a
// shift by 64 is undefined.
inline void PutLE(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void PutTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

inline std::vector<std::uint8_t> Wav(int frames, int channels, int frequency, int bits = 16) {
  std::vector<std::uint8_t> out;
  // Bytes per sample frame: 2 channels at 16 bits give 4, so 100 frames need 400 data bytes.
  int block = channels * bits / 8;
  std::uint32_t dataSize = static_cast<std::uint32_t>(frames * block);
  PutTag(out, "RIFF");
  PutLE(out, 36 + dataSize, 4);
  PutTag(out, "WAVE");
  PutTag(out, "LIST");  // an unrelated chunk before "fmt " must be skipped
  PutLE(out, 3, 4);
  out.insert(out.end(), {'a', 'b', 'c', 0});  // odd size, padded
  PutTag(out, "fmt ");
  PutLE(out, 16, 4);
  PutLE(out, 1, 2);
  PutLE(out, static_cast<std::uint64_t>(channels), 2);
  PutLE(out, static_cast<std::uint64_t>(frequency), 4);
  PutLE(out, static_cast<std::uint64_t>(frequency * block), 4);
  PutLE(out, static_cast<std::uint64_t>(block), 2);
  PutLE(out, static_cast<std::uint64_t>(bits), 2);
  PutTag(out, "data");
  PutLE(out, dataSize, 4);
  out.resize(out.size() + dataSize, 0);
  return out;
}

// One length byte describes the packet, so it must stay below 255 bytes; the packets built here
// have 30 and 40.
inline void OggPage(std::vector<std::uint8_t>& out, std::uint64_t granule, const std::vector<std::uint8_t>& packet) {
  PutTag(out, "OggS");
  out.push_back(0);
  out.push_back(0);
  PutLE(out, granule, 8);
  PutLE(out, 1, 4);  // serial
  PutLE(out, 0, 4);  // sequence
  PutLE(out, 0, 4);  // checksum (not checked)
  out.push_back(1);
  out.push_back(static_cast<std::uint8_t>(packet.size()));
  out.insert(out.end(), packet.begin(), packet.end());
}

inline std::vector<std::uint8_t> Ogg(std::uint64_t frames, int channels, int frequency) {
  std::vector<std::uint8_t> id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0};
  id.push_back(static_cast<std::uint8_t>(channels));
  PutLE(id, static_cast<std::uint64_t>(frequency), 4);
  id.resize(30, 0);
  std::vector<std::uint8_t> out;
  OggPage(out, 0, id);
  // Half the total sits on the middle page, so a reader that stops before the last page reports
  // half the length.
  OggPage(out, frames / 2, std::vector<std::uint8_t>(40, 0));
  OggPage(out, frames, std::vector<std::uint8_t>(40, 0));
  return out;
}

// MPEG-1 layer III, 128 kbit/s, 44100 Hz, stereo: 417-byte frames of 1152 samples.
inline std::vector<std::uint8_t> Mp3(int frameCount, bool id3 = true) {
  std::vector<std::uint8_t> out;
  if (id3) {
    // The stored tag size, 20, leaves out the tag's own 10-byte header, so the first MPEG frame
    // starts at offset 30.
    out.insert(out.end(), {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 20});
    out.resize(out.size() + 20, 0);
  }
  for (int i = 0; i < frameCount; ++i) {
    std::size_t start = out.size();
    out.insert(out.end(), {0xff, 0xfb, 0x90, 0x00});
    // Counted from start, so the 4 header bytes are part of the 417.
    out.resize(start + 417, 0);
  }
  return out;
}

inline std::filesystem::path WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  return path;
}

}  // namespace audio_test
