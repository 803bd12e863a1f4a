#pragma once

namespace eng {

// SIGTERM, SIGINT and SIGHUP ask the program to end: the handler only records the request, and
// the frame loops check it between frames, commit the save and leave.
class ExitSignals {
public:
    // Blocks the three signals in this thread and in every thread it starts after this, so that
    // they reach the main thread only (call first thing in main, before any thread is made).
    static void Hold();
    // Installs the handlers (replacing any earlier ones, SDL's included) and lets the signals
    // reach this thread.
    static void Install();
    // The signal that asked the program to end, 0 while none has.
    static int Requested();
    // Forgets a request (tests).
    static void Clear();
    // A file-size limit (ulimit -f) makes a write fail, and the save's commit report it, instead
    // of ending the program: SIGXFSZ is ignored. The programs call it before they open a save.
    static void IgnoreFileSizeLimit();
};

}  // namespace eng
