#pragma once

#include "engine/scene/Component.h"

// A marker for a plot of ground. No data, no behaviour.
class LandPiece : public eng::Component {};
