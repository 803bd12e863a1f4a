#include "engine/runtime/ExitSignals.h"

#include <signal.h>

#include <initializer_list>

namespace eng {

namespace {

volatile sig_atomic_t requested = 0;

void Record(int signal) {
    requested = signal;
}

}  // namespace

void ExitSignals::Install() {
    struct sigaction action {};
    action.sa_handler = &Record;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

int ExitSignals::Requested() {
    return requested;
}

void ExitSignals::Clear() {
    requested = 0;
}

}  // namespace eng
