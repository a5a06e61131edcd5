// The local date and time as text, in the fixed 24-character form.
#include "platform/datetext.h"

#include <cstdio>
#include <ctime>

bool makeLocalDateText(char (&out)[DateTextSize]) {
    static constexpr const char* Weekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* Months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    if (now == static_cast<std::time_t>(-1)) return false;
    std::tm local{};
#ifdef _WIN32
    if (localtime_s(&local, &now) != 0) return false;
#else
    if (localtime_r(&now, &local) == nullptr) return false;
#endif
    // English names whatever the locale; the year must keep its four digits.
    if (local.tm_wday < 0 || local.tm_wday > 6 || local.tm_mon < 0 || local.tm_mon > 11) return false;
    const int year = local.tm_year + 1900;
    if (year < 1000 || year > 9999) return false;
    const int written =
        std::snprintf(out, DateTextSize, "%s %s %2d %02d:%02d:%02d %d\n", Weekdays[local.tm_wday], Months[local.tm_mon],
                      local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, year);
    return written == 25;
}
