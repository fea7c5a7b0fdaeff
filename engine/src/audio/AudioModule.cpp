#include "engine/audio/Audio.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"

namespace engine {

void UpdateAudio() {
  // Refresh may not add or remove sources, but copy anyway: a source is cheap to skip.
  std::vector<AudioSource*> sources = AudioSource::All();
  for (AudioSource* s : sources) s->Refresh();
}

void RegisterAudioTypes(Registry& registry) {
  registry.Register<AudioSource>("AudioSource");
  registry.Register<AudioListener>("AudioListener");
}

void InstallAudioModule() {

  Resources::RegisterLoader<AudioClip>("audio clip", {".wav", ".ogg", ".mp3"}, [](const AssetFile& file) {
    std::string name = file.resourcePath.substr(file.resourcePath.rfind('/') + 1);
    auto clip = AudioClip::LoadFromFile(file.file, name);
    // Decode now, while assets load, rather than at the first play.
    if (clip && !AudioDevice::IsSimulated()) clip->Chunk();
    return std::static_pointer_cast<Object>(clip);
  });

  static int hook = 0;
  if (hook) FrameLoop::Unregister(hook);
  hook = FrameLoop::Register(FramePhase::LateUpdate, 500, UpdateAudio, "audio");

  static bool appHooks = false;
  if (!appHooks) {
    appHooks = true;
    Application::AddInitHook([](const AppOptions& options) {
      AudioDevice::Open(options.headless ? AudioMode::Simulated : AudioMode::Auto);
      return true;  // no device is not an error: playback is simulated
    });
    Application::AddShutdownHook([] { AudioDevice::Close(); });
  }
}

}  // namespace engine
