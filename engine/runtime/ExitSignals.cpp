/*
 * Turns SIGTERM, SIGINT and SIGHUP into a number the program polls, so that it can end in order.
 * Signals blocked by Hold stay pending until Install unblocks them.
 */
#include "engine/runtime/ExitSignals.h"

#include <signal.h>

#include <initializer_list>

namespace eng {

namespace {

volatile sig_atomic_t requested = 0;

void Record(int signal) {
    requested = signal;
}

sigset_t Signals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&set, signal);
    return set;
}

}  // namespace

void ExitSignals::Hold() {
    const sigset_t set = Signals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void ExitSignals::Install() {
    struct sigaction action {};
    action.sa_handler = &Record;
    action.sa_flags = SA_RESTART;  // calls the signal interrupts go on
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
    // Unblocked only once the handlers are in, or a pending signal would end the process by its
    // default action.
    const sigset_t set = Signals();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

int ExitSignals::Requested() {
    return requested;
}

void ExitSignals::Clear() {
    requested = 0;
}

void ExitSignals::IgnoreFileSizeLimit() {
    // With the signal ignored, a write past the limit fails with EFBIG instead of ending the
    // process.
    signal(SIGXFSZ, SIG_IGN);
}

}  // namespace eng
