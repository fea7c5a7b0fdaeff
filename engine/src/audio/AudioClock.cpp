#include "AudioClock.h"

#include <SDL.h>

namespace engine::audio_detail {
double DefaultClock() { return static_cast<double>(SDL_GetTicks64()) / 1000.0; }
}  // namespace engine::audio_detail
