/*
 * Reads the length, channel count and sample rate of WAV, Ogg Vorbis and MP3 data from their
 * headers, without decoding the sound. LoadFromFile probes the bytes and then keeps only these
 * numbers, the name and the path. The sound itself is decoded by SDL_mixer when Chunk first needs
 * it, so the file must still be there at that time. The decoded chunk belongs to the clip and to
 * one session of the audio device.
 */
#include "engine/audio/AudioClip.h"

#include <SDL_mixer.h>

#include <array>
#include <fstream>
#include <sstream>
#include <iterator>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// Bytes are put together one by one, so neither alignment nor the byte order of the machine
// matters.
std::uint32_t ReadLE32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t ReadLE16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
std::uint64_t ReadLE64(const std::uint8_t* p) {
  return std::uint64_t(ReadLE32(p)) | std::uint64_t(ReadLE32(p + 4)) << 32;
}
bool Matches(std::span<const std::uint8_t> b, std::size_t at, const char* tag, std::size_t n) {
  return b.size() >= at + n && std::equal(tag, tag + n, b.begin() + static_cast<std::ptrdiff_t>(at),
                                          [](char c, std::uint8_t u) { return static_cast<std::uint8_t>(c) == u; });
}

std::optional<AudioFormatInfo> ProbeWav(std::span<const std::uint8_t> b) {
  int channels = 0, frequency = 0, blockAlign = 0;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    std::uint32_t size = ReadLE32(&b[at + 4]);
    std::size_t body = at + 8;
    if (Matches(b, at, "fmt ", 4)) {
      if (size < 16 || body + 16 > b.size()) return std::nullopt;
      channels = ReadLE16(&b[body + 2]);
      frequency = static_cast<int>(ReadLE32(&b[body + 4]));
      blockAlign = ReadLE16(&b[body + 12]);
    } else if (Matches(b, at, "data", 4)) {
      // The format chunk has to come before the data, because the block size turns bytes into
      // frames: 176400 bytes at 4 bytes a block are 44100 frames.
      if (channels <= 0 || frequency <= 0 || blockAlign <= 0) return std::nullopt;
      // A writer that streamed the file may leave the size unset; the bytes present decide.
      std::size_t bytes = std::min<std::size_t>(size, b.size() - body);
      return AudioFormatInfo{static_cast<int>(bytes / static_cast<std::size_t>(blockAlign)), channels, frequency};
    }
    // Chunks are padded to even length, so one of 5 bytes takes 6.
    at = body + size + (size & 1u);
  }
  return std::nullopt;
}

std::optional<AudioFormatInfo> ProbeOgg(std::span<const std::uint8_t> b) {
  // The identification header is the first packet of the first page.
  if (b.size() < 28) return std::nullopt;
  // Byte 26 holds the number of entries in the segment table that follows the 27-byte page header,
  // so the packet begins after both.
  std::size_t segments = b[26];
  std::size_t packet = 27 + segments;
  if (b.size() < packet + 16 || b[packet] != 1 || !Matches(b, packet + 1, "vorbis", 6)) return std::nullopt;
  int channels = b[packet + 11];
  int frequency = static_cast<int>(ReadLE32(&b[packet + 12]));
  if (channels <= 0 || frequency <= 0) return std::nullopt;
  // The last page's granule position is the stream's length in frames.
  for (std::size_t at = b.size() - 27 + 1; at-- > 0;) {
    // The search starts at size - 27, the last place where a whole page header fits, so the reads
    // below stay inside the data.
    if (Matches(b, at, "OggS", 4) && b[at + 4] == 0) {
      std::uint64_t granule = ReadLE64(&b[at + 6]);
      if (granule == ~std::uint64_t{0}) continue;  // a page on which no packet ends
      return AudioFormatInfo{static_cast<int>(granule), channels, frequency};
    }
  }
  return std::nullopt;
}

std::optional<AudioFormatInfo> ProbeMp3(std::span<const std::uint8_t> b) {
  std::size_t at = 0;
  if (Matches(b, 0, "ID3", 3) && b.size() >= 10) {
    // The tag size has 7 bits in each byte: 0, 0, 2, 1 means 2 * 128 + 1 = 257, and with the
    // 10-byte header the audio starts at 267.
    at = 10 + (std::size_t(b[6] & 0x7f) << 21 | std::size_t(b[7] & 0x7f) << 14 | std::size_t(b[8] & 0x7f) << 7 |
               std::size_t(b[9] & 0x7f));
    if (b[5] & 0x10) at += 10;  // footer
  }
  static constexpr int kBitrates[2][3][15] = {
      // MPEG-1: layer I, II, III
      {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
       {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
       {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
      // MPEG-2 and 2.5
      {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
  static constexpr int kRates[3] = {44100, 48000, 32000};
  long long frames = 0;
  int channels = 0, frequency = 0;
  while (at + 4 <= b.size()) {
    if (b[at] != 0xff || (b[at + 1] & 0xe0) != 0xe0) {
      if (frames > 0) break;  // trailing tags
      ++at;                   // leading junk before the first frame
      continue;
    }
    int versionBits = (b[at + 1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
    int layerBits = (b[at + 1] >> 1) & 3;    // 1: III, 2: II, 3: I
    int bitrateIndex = b[at + 2] >> 4;
    int rateIndex = (b[at + 2] >> 2) & 3;
    int padding = (b[at + 2] >> 1) & 1;
    // These are reserved values, or a free bitrate whose frame length can't be worked out from the
    // header.
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
      if (frames > 0) break;
      ++at;
      continue;
    }
    int layer = 4 - layerBits;  // 1..3
    bool mpeg1 = versionBits == 3;
    // MPEG-2 halves the base rates and 2.5 quarters them: 44100, 22050, 11025.
    int rate = kRates[rateIndex] >> (mpeg1 ? 0 : versionBits == 2 ? 1 : 2);
    int bitrate = kBitrates[mpeg1 ? 0 : 1][layer - 1][bitrateIndex] * 1000;
    int perFrame = layer == 1 ? 384 : (layer == 3 && !mpeg1) ? 576 : 1152;
    // The length leads to the next header. Layer III of MPEG-1 at 128 kbit/s and 44100 Hz gives
    // 144 * 128000 / 44100 = 417 bytes, plus one if padded.
    std::size_t length = layer == 1 ? static_cast<std::size_t>((12 * bitrate / rate + padding) * 4)
                                    : static_cast<std::size_t>(perFrame / 8 * bitrate / rate + padding);
    if (length < 4) break;
    if (frames == 0) {
      frequency = rate;
      channels = ((b[at + 3] >> 6) == 3) ? 1 : 2;
    }
    frames += perFrame;
    at += length;
  }
  if (frames == 0) return std::nullopt;
  return AudioFormatInfo{static_cast<int>(frames), channels, frequency};
}

}  // namespace

std::optional<AudioFormatInfo> ProbeAudioData(std::span<const std::uint8_t> bytes) {
  if (Matches(bytes, 0, "RIFF", 4) && Matches(bytes, 8, "WAVE", 4)) return ProbeWav(bytes);
  if (Matches(bytes, 0, "OggS", 4)) return ProbeOgg(bytes);
  // MP3 comes last because it has no fixed opening tag; its probe looks through the data for
  // frames instead.
  return ProbeMp3(bytes);
}

AudioClip::AudioClip(std::string name, AudioFormatInfo info, std::filesystem::path file)
    : Object(std::move(name)), m_info(info), m_file(std::move(file)) {}

AudioClip::~AudioClip() {
  // Valid after Mix_CloseAudio too: the mixer then only releases the memory.
  if (m_chunk) Mix_FreeChunk(m_chunk);
}

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::filesystem::path& file, std::string name) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Warning("AudioClip: cannot open " + file.string());
    return nullptr;
  }
  // Through the stream's own copy, which reports a failed read (a folder, say) instead of
  // throwing it.
  std::ostringstream text;
  text << in.rdbuf();
  const std::string raw = text.str();
  std::vector<std::uint8_t> bytes(raw.begin(), raw.end());
  std::optional<AudioFormatInfo> info = ProbeAudioData(bytes);
  if (!info) {
    Log::Warning("AudioClip: not a readable WAV, Ogg Vorbis or MP3 file: " + file.string());
    return nullptr;
  }
  if (name.empty()) name = file.stem().string();
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), *info, file));
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency) {
  if (lengthSamples < 0 || channels <= 0 || frequency <= 0) {
    Log::Warning("AudioClip::Create: invalid size for " + name);
    return nullptr;
  }
  // The empty path marks a clip without a file, for which Chunk returns null.
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), {lengthSamples, channels, frequency}, {}));
}

float AudioClip::length() const {
  // Samples are counted per channel, so the channel count plays no part.
  return m_info.frequency > 0 ? static_cast<float>(static_cast<double>(m_info.samples) / m_info.frequency) : 0.0f;
}

Mix_Chunk* AudioClip::Chunk() {
  if (AudioDevice::IsSimulated() || m_file.empty()) return nullptr;
  // A chunk is converted for the device that was open when it was loaded, so one from an earlier
  // session is freed and loaded again. Callers must not keep the pointer past a session change.
  if (m_chunk && m_chunkDevice == AudioDevice::Session()) return m_chunk;
  if (m_chunk) {
    Mix_FreeChunk(m_chunk);
    m_chunk = nullptr;
    m_chunkFailed = false;
  }
  // A failed load is remembered for the session, so the file is not tried and the warning not
  // logged again until the session changes.
  if (m_chunkFailed && m_chunkDevice == AudioDevice::Session()) return nullptr;
  m_chunkDevice = AudioDevice::Session();
  m_chunk = Mix_LoadWAV(m_file.string().c_str());
  if (!m_chunk) {
    m_chunkFailed = true;
    Log::Warning("AudioClip: the mixer cannot decode " + m_file.string() + ": " + Mix_GetError());
  }
  return m_chunk;
}

}  // namespace engine
