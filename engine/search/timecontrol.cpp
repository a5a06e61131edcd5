// The owner of a search's time: budgets from the clock words, the deadlines and
// the one stop request.
#include "search/timecontrol.h"

#include <algorithm>
#include <atomic>

#include "platform/clock.h"

namespace {

std::atomic<bool> stopFlag{false};

// How many moves the modern search plans the clock for when the GUI does not
// say: few enough that the early moves get a real share.
constexpr int32_t PlannedMoves = 30;
constexpr int32_t MostPlannedMoves = 50;
// A move may take this many times its optimum when the search needs it.
constexpr int64_t MaximumPerOptimum = 4;

// Arms both deadlines from now: the one place the clock and a budget meet.
void armFromNow(int64_t soft, int64_t hard) {
    timeControl.start = clockMs();
    timeControl.softDeadline = timeControl.start + soft;
    timeControl.hardDeadline = timeControl.start + hard;
}

}  // namespace

TimeControl timeControl;

void resetTimeControl() {
    timeControl = TimeControl{DefaultTimeBudget,
                              TimeBudget{DefaultTimeBudget, DefaultTimeBudget},
                              0,
                              0,
                              0,
                              0,
                              DefaultDepthLimit,
                              false,
                              false,
                              false};
}

int64_t classicBudget(const ClockWords& words) {
    // No budget goes beyond the one that stands for no limit.
    if (words.infinite || words.ponder) return UciUnlimitedTime;
    if (words.moveTime != 0) return std::min<int64_t>(words.moveTime, UciUnlimitedTime);
    const int64_t time = std::max<int64_t>(words.time, 0);
    const int64_t inc = std::max<int64_t>(words.increment, 0);
    if (!words.timeGiven && time == 0) return std::min(inc, UciUnlimitedTime);
    if (words.movesToGo > 0) {
        // The last move before the refill may take most of the clock; earlier
        // ones share it, and keep half of it as with an increment.
        const int64_t keep = words.movesToGo == 1 ? std::max(ClockReserve, time / 5) : time / 2 + ClockReserve;
        return std::clamp<int64_t>(std::min(time / words.movesToGo + inc, time - keep), 0, UciUnlimitedTime);
    }
    if (inc == 0) return std::min(time / 50, UciUnlimitedTime);
    // The increment comes only after the move, so a move may never take the
    // clock's whole time: half of it stays, and the reserve besides. With the
    // search stopping short of its deadline, that covers the time between the
    // GUI's clock and ours. A clock that has run low climbs back by about half
    // the increment a move, until the share above no longer reaches the cap.
    return std::clamp<int64_t>(std::min(time / 40 + inc, time / 2 - ClockReserve), 0, UciUnlimitedTime);
}

TimeBudget modernBudget(const ClockWords& words) {
    if (words.infinite) return TimeBudget{UciUnlimitedTime, UciUnlimitedTime};
    if (words.moveTime > 0) {
        const int64_t t = std::min<int64_t>(words.moveTime, UciUnlimitedTime);
        return TimeBudget{t, t};
    }
    if (words.time <= 0 && words.increment <= 0) return TimeBudget{0, 0};
    const int64_t time = std::max<int64_t>(words.time, 0);
    const int64_t inc = std::max<int64_t>(words.increment, 0);
    const int64_t moves = words.movesToGo > 0 ? std::min(words.movesToGo, MostPlannedMoves) : PlannedMoves;
    // What the clock holds for the planned moves, with the increments they
    // bring and the reserve kept back once per move.
    const int64_t total = std::max<int64_t>(time + inc * (moves - 1) - ClockReserve * moves / 4, 1);
    // The clock that must stay: the reserve, or most of a clock that has run low.
    const int64_t usable = std::max<int64_t>(std::min(time - ClockReserve, time * 4 / 5), time / 2);
    const int64_t optimum = std::clamp<int64_t>(total / moves, 1, std::max<int64_t>(usable, 1));
    const int64_t maximum = std::clamp<int64_t>(optimum * MaximumPerOptimum, optimum, std::max(usable, optimum));
    return TimeBudget{std::min(optimum, UciUnlimitedTime), std::min(maximum, UciUnlimitedTime)};
}

void armBudget(int64_t budget) {
    timeControl.budget = budget;
    timeControl.modern = TimeBudget{budget, budget};
    timeControl.pondering = false;
    timeControl.nodeLimit = 0;
    armFromNow(budget, budget);
}

void armModernBudget(const TimeBudget& budget, bool ponder) {
    timeControl.budget = budget.maximum;
    timeControl.modern = budget;
    timeControl.pondering = ponder;
    timeControl.nodeLimit = 0;
    if (ponder)
        armFromNow(UciUnlimitedTime, UciUnlimitedTime);
    else
        armFromNow(budget.optimum, budget.maximum);
}

void rearmDeadlines() { armFromNow(timeControl.modern.optimum, timeControl.modern.maximum); }

bool ponderHit() {
    if (!timeControl.pondering) return false;
    timeControl.pondering = false;
    rearmDeadlines();
    return true;
}

int64_t timeToDeadline() { return timeControl.hardDeadline - clockMs(); }

namespace {
constexpr int64_t LargestStopMargin = 50;
constexpr int64_t BudgetPerMarginMs = 16;
}  // namespace

int64_t stopMargin(int64_t budget) { return std::clamp<int64_t>(budget / BudgetPerMarginMs, 1, LargestStopMargin); }

void requestStop() { stopFlag.store(true, std::memory_order_relaxed); }

bool stopRequested() { return stopFlag.load(std::memory_order_relaxed); }

void clearStop() { stopFlag.store(false, std::memory_order_relaxed); }

bool checkClock(uint64_t nodes) {
    const bool nodesPassed = timeControl.nodeLimit > 0 && nodes >= static_cast<uint64_t>(timeControl.nodeLimit);
    if (nodesPassed || clockMs() + stopMargin(timeControl.budget) > timeControl.hardDeadline) requestStop();
    return stopRequested();
}

bool softTimeUp() { return clockMs() > timeControl.softDeadline; }
