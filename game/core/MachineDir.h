#pragma once

// Facing of a station: up = world +z, down = world -z, right = world +x, left = world -x.
enum class MachineDir {
    up = 0,
    down = 1,
    right = 2,
    left = 3,
};
