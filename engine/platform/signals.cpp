// Interrupt signals.
#include "platform/signals.h"

#include <csignal>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

void ignoreInterruptSignal() {
#ifdef _WIN32
    // Ctrl-C at a console reaches a Windows program as a console control
    // event; so does a SIGINT that an emulator passes on.
    SetConsoleCtrlHandler(nullptr, TRUE);
#endif
    std::signal(SIGINT, SIG_IGN);
}

void writeErrorText(const char* text) {
#ifdef _WIN32
    std::fputs(text, stderr);
    std::fflush(stderr);
#else
    // A signal that comes while it is ignored is dropped, not kept pending.
    void (*kept)(int) = std::signal(SIGPIPE, SIG_IGN);
    std::fputs(text, stderr);
    std::fflush(stderr);
    std::clearerr(stderr);
    std::signal(SIGPIPE, kept);
#endif
}
