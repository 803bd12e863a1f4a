#pragma once

#include <string>
#include <vector>

// The customer factory's values with their defaults, as the tunables file sets them.
struct CustomerFacTunables {
    std::vector<std::string> m_customerPre;
    bool m_canCreate = false;
    float m_timer = 0.0f;
    float m_createDeltime = 3.0f;
    int m_max = 3;
};
