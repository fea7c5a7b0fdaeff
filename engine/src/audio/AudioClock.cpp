#include "AudioClock.h"

#include "engine/time/Time.h"

namespace engine::audio_detail {
// Unscaled, so the time scale never stretches a sound; in fixed-step runs this is the frame
// step, which keeps sound ends on exact frames.
double DefaultClock() { return Time::unscaledTimeAsDouble(); }
}  // namespace engine::audio_detail
