#pragma once

namespace eng {

// SIGTERM, SIGINT and SIGHUP ask the program to end: the handler only records the request, and
// the frame loops check it between frames, commit the save and leave.
class ExitSignals {
public:
    // Installs the handlers (replacing any earlier ones, SDL's included).
    static void Install();
    // The signal that asked the program to end, 0 while none has.
    static int Requested();
    // Forgets a request (tests).
    static void Clear();
};

}  // namespace eng
