// Interrupt signals.
#include "platform/signals.h"

#include <csignal>

void ignoreInterruptSignal() {
#ifndef _WIN32
    std::signal(SIGINT, SIG_IGN);
#endif
}
