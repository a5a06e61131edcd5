// Search limits shared by every front end: time budget, deadline, depth bound
// and the infinite mark of the current search. Owns searchLimits.
#pragma once

#include <cstdint>

struct SearchLimits {
    int64_t timeBudget;  // milliseconds per move
    int64_t deadline;    // clock reading at which the search stops
    int32_t depthLimit;  // iterations run while the depth stays below it
    bool infinite;       // analysis: no deadline applies
};

extern SearchLimits searchLimits;

// A time budget of about fourteen days: no practical limit.
constexpr int64_t UnlimitedTime = 1215752191;
constexpr int64_t DefaultTimeBudget = 15000;
constexpr int32_t DefaultDepthLimit = 64;

// Start values: fifteen seconds per move and the full depth bound.
void resetSearchLimits();
