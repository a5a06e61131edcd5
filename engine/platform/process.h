// The program's tie to the process that started it. Keeps the parent's
// identity as found at start-up.
#pragma once

// True once the process that started this one has ended (where the platform
// can tell; elsewhere never). Cheap enough for a check every few milliseconds.
bool parentProcessGone();
