// Interrupt signals.
#include "platform/signals.h"

#include <csignal>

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
