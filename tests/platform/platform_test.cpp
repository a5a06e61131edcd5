// The platform layer as every build has it: the clock counts wall time, the
// date text has its fixed English form, and an ignored interrupt stays ignored.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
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

// True when text has shape's form: '9' stands for a digit, '_' for a blank or a
// digit, 'a' for a letter; every other character stands for itself.
bool hasShape(const std::string& text, const std::string& shape) {
    if (text.size() != shape.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool digit = c >= '0' && c <= '9';
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool fits = shape[i] == '9'   ? digit
                          : shape[i] == '_' ? digit || c == ' '
                          : shape[i] == 'a' ? letter
                                            : c == shape[i];
        if (!fits) return false;
    }
    return true;
}

TEST(DateText, HasTheFixedEnglishForm) {
    char text[DateTextSize];
    std::memset(text, '#', sizeof text);
    ASSERT_TRUE(makeLocalDateText(text));
    ASSERT_EQ(std::strlen(text), DateTextSize - 1);
    const std::string date(text);
    EXPECT_TRUE(hasShape(date, "aaa aaa _9 99:99:99 9999\n")) << date;
    // Each name is one of its list's four-character entries.
    const std::string weekdays = "Sun Mon Tue Wed Thu Fri Sat ",
                      months = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec ";
    EXPECT_EQ(weekdays.find(date.substr(0, 4)) % 4, 0u) << date;
    EXPECT_EQ(months.find(date.substr(4, 4)) % 4, 0u) << date;
    EXPECT_NE(date[8], '0') << date;
}

TEST(Signals, AnIgnoredInterruptLeavesTheProgramRunning) {
    ignoreInterruptSignal();
    // Were it not ignored, the default action would end the test program here.
    EXPECT_EQ(std::raise(SIGINT), 0);
}

}  // namespace
