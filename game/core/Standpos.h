#pragma once

#include "engine/scene/Component.h"

// A stand marker on a station (where a worker stands to take crops, say). No behaviour.
class Standpos : public eng::Component {
public:
    bool m_isCusTomer = false;
    int m_posID = 0;
};
