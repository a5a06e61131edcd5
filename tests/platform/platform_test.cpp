// The platform layer as every build has it: the clock counts wall time, the
// date text has its fixed English form, and an ignored interrupt stays ignored.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <regex>
#include <string>
#include <thread>

#include "platform/clock.h"
#include "platform/datetext.h"
#include "platform/signals.h"

namespace {

TEST(Clock, NeverGoesBack) {
    int64_t previous = clockMs();
    EXPECT_GE(previous, 0);
    for (int i = 0; i < 100000; ++i) {
        const int64_t now = clockMs();
        ASSERT_GE(now, previous);
        previous = now;
    }
}

// A search that waits for input must still see its time run out, so the clock
// counts time spent asleep, which a processor-time clock would not.
TEST(Clock, CountsTimeSpentAsleep) {
    const int64_t before = clockMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Some sleeps end up to a timer tick early; half the time is far beyond any
    // processor time the sleep itself could use.
    EXPECT_GE(clockMs() - before, 100);
}

TEST(DateText, HasTheFixedEnglishForm) {
    char text[DateTextSize];
    std::memset(text, '#', sizeof text);
    ASSERT_TRUE(makeLocalDateText(text));
    ASSERT_EQ(std::strlen(text), DateTextSize - 1);
    const std::regex form("(Sun|Mon|Tue|Wed|Thu|Fri|Sat) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
                          "[ 123][0-9] [012][0-9]:[0-5][0-9]:[0-6][0-9] [1-9][0-9]{3}\n");
    EXPECT_TRUE(std::regex_match(std::string(text), form)) << text;
}

TEST(Signals, AnIgnoredInterruptLeavesTheProgramRunning) {
    ignoreInterruptSignal();
    // Were it not ignored, the default action would end the test program here.
    EXPECT_EQ(std::raise(SIGINT), 0);
}

}  // namespace
