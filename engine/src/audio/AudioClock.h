#pragma once
namespace engine::audio_detail {
// The engine's unscaled time, the audio clock used unless one is set.
double DefaultClock();
}  // namespace engine::audio_detail
