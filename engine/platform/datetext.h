// The local date and time as text, in the fixed 24-character form
// "Sun Dec 13 23:44:40 2026" followed by a line break.
#pragma once

#include <cstddef>

constexpr size_t DateTextSize = 26;  // 24 characters, the line break and the zero

// Fills out with the current local date text; false when it cannot be made.
bool makeLocalDateText(char (&out)[DateTextSize]);
