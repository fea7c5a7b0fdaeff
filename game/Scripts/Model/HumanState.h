#pragma once
// HumanState lives with the other record enumerations.
#include "Scripts/Model/ComponentType.h"
