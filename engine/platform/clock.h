// The engine's clock: wall time in milliseconds since the program started.
// Never CPU time, so a search that waits for input still sees time pass.
#pragma once

#include <cstdint>

int64_t clockMs();
