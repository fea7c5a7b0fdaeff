#pragma once
// The audio module's one registration call, made by main and by tests:
//  - the component types "AudioSource" and "AudioListener";
//  - the audio clip resource kind (Resources::Load<AudioClip>("Audio/x") reads
//    Resources/Audio/x.wav, .ogg or .mp3; an extension in the path is ignored);
//  - the per-frame audio update (FramePhase::LateUpdate, after the behaviours' late hooks);
//  - opening the device at application start (simulated when headless) and closing it.
// Calling it again (tests clear the frame hooks) registers the frame update afresh.
namespace engine {
class Registry;
void RegisterAudioTypes(Registry& registry);
// The per-frame update itself (tests that drive sources without the frame loop).
void UpdateAudio();
}  // namespace engine
