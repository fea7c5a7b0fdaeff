#pragma once
// A loaded sound. Clips are immutable once made and shared between every source that plays
// them (std::shared_ptr), as every loaded asset is. The length is always known, from the
// file's header, so a run without an audio device times its sounds exactly as one with a
// device does; the decoded samples for the mixer are loaded only when a real device plays
// the clip for the first time.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/core/Object.h"

struct Mix_Chunk;

namespace engine {

// What a file's header says about its sound.
struct AudioFormatInfo {
  int samples = 0;    // sample frames per channel
  int channels = 0;
  int frequency = 0;  // frames per second
};

// Reads the header of a WAV (PCM or float), Ogg Vorbis or MP3 file. Empty for anything else
// or for a truncated header.
std::optional<AudioFormatInfo> ProbeAudioData(std::span<const std::uint8_t> bytes);

class AudioClip : public Object {
 public:
  // Loads a clip from a file; null (with a logged reason) when the file is missing or is not a
  // sound we can read. The clip's name is `name`, or the file's stem when empty.
  static std::shared_ptr<AudioClip> LoadFromFile(const std::filesystem::path& file, std::string name = {});
  // A silent clip of a given size (content stand-ins and tests).
  static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency);

  ~AudioClip() override;

  float length() const;  // seconds
  int samples() const { return m_info.samples; }
  int channels() const { return m_info.channels; }
  int frequency() const { return m_info.frequency; }
  const std::filesystem::path& file() const { return m_file; }

  // The mixer's copy of the samples, loaded on first use; null in simulation, for a clip
  // without a file, or when the mixer cannot decode the file. Used by the audio device only.
  Mix_Chunk* Chunk();

 private:
  AudioClip(std::string name, AudioFormatInfo info, std::filesystem::path file);

  AudioFormatInfo m_info;
  std::filesystem::path m_file;
  Mix_Chunk* m_chunk = nullptr;
  std::uint32_t m_chunkDevice = 0;  // device session the chunk belongs to
  bool m_chunkFailed = false;
};

}  // namespace engine
