// The program's tie to the process that started it.
#include "platform/process.h"

#ifdef _WIN32
// A Windows program learns of its parent's end through its closed input.
bool parentProcessGone() { return false; }
#else
#include <unistd.h>

namespace {
// An orphan is handed to another parent; the one it started with is kept here.
const pid_t startingParent = getppid();
}  // namespace

bool parentProcessGone() { return getppid() != startingParent; }
#endif
