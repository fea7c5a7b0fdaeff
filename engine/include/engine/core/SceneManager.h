#pragma once
// Scene loading lives in Scene.h; this name is kept for includes written the Unity way.
#include "engine/core/Scene.h"
