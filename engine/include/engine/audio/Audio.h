#pragma once
// Wiring of the audio module into the engine. main and the tests call both:
//
//   RegisterAudioTypes(Registry::Default());   // "AudioSource", "AudioListener"
//   InstallAudioModule();                      // clip loader, frame update, device
//
// InstallAudioModule registers
//  - the audio clip resource kind: Resources::Load<AudioClip>("Audio/x") reads
//    Resources/Audio/x.wav, .ogg or .mp3 (an extension in the path is ignored);
//  - the per-frame audio update (FramePhase::LateUpdate, after the behaviours' late hooks);
//  - an init hook opening the device (simulated when headless or without a device) and a
//    shutdown hook closing it.
// Calling it again replaces its frame hook rather than adding a second one.
namespace engine {
class Registry;
void RegisterAudioTypes(Registry& registry);
void InstallAudioModule();
// The per-frame update itself (tests that drive sources without the frame loop).
void UpdateAudio();
}  // namespace engine
