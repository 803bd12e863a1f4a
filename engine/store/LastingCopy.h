#pragma once

#include <string>

namespace eng {

// A copy of the save that the program keeps somewhere lasting besides the store's own file (the
// web page copies the save's folder into the browser's database after each commit). While that
// copy fails, `trouble` says why in the player's terms ("The browser's storage for this page is
// full.") and `retrying` whether the program keeps trying; `trouble` is empty while the copy
// goes through. A world service (world.Install<LastingCopy>()), set by the program that makes
// the copy, read by what tells the player.
struct LastingCopy {
    std::string trouble;
    bool retrying = true;
};

}  // namespace eng
