// The engine's clock: wall time in milliseconds since the program started.
#include "platform/clock.h"

#include <chrono>

namespace {
const auto programStart = std::chrono::steady_clock::now();
}

int64_t clockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - programStart)
        .count();
}
