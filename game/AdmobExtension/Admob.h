#pragma once
// An empty scene behaviour kept for scenes that name it.
#include "engine/core/Behaviour.h"

class Admob : public engine::Behaviour {};
