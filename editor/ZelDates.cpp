/*
 * Converts dates to day numbers counted from 1 January 1600 (day 0), completes two-digit years
 * against an epoch, and packs a time of day into seconds. CompleteYear runs first in DaysInMonth,
 * ValidDate and DMYToDate, so every range check sees a four-digit year. The current year and month
 * are read once, when namespace statics are initialized.
 */
#include "editor/ZelDates.h"

#include "rtl/Clock.h"

#include <chrono>
#include <cmath>

namespace editor {

namespace {

std::chrono::year_month_day Today() {
    using namespace std::chrono;
    // The runtime's day 0 is 30 December 1899.
    auto day = static_cast<int>(std::floor(rtl::Date()));
    // Example: a runtime date of 2.75 floors to day 2, which is 1 January 1900.
    return year_month_day{sys_days{year{1899} / December / 30} + days{day}};
}

} // namespace

// Each of these calls Today() separately, so both read the clock at static initialization.
std::uint16_t CurrentYear = static_cast<std::uint16_t>(static_cast<int>(Today().year()));
std::uint8_t CurrentMonth = static_cast<std::uint8_t>(static_cast<unsigned>(Today().month()));

// Years below 0 or from 100 up pass through unchanged. Example with epoch 1950: the century is
// 1900, so 49 becomes 2049 and 50 becomes 1950.
int CompleteYear(int year, int epoch) {
    if (year < 0 || year >= 100) return year;
    int century = epoch / 100 * 100;
    return year < epoch % 100 ? century + 100 + year : century + year;
}

bool IsLeapYear(int year) { return year % 4 == 0 && year % 4000 != 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int month, int year, int epoch) {
    year = CompleteYear(year, epoch);
    // Outside years 1600 to 3999, or outside months 1 to 12, the result is 0, so ValidDate fails
    // for every day.
    if (year < 1600 || year > 3999 || month < 1 || month > 12) return 0;
    switch (month) {
    case 2: return IsLeapYear(year) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    default: return 31;
    }
}

bool ValidDate(int day, int month, int year, int epoch) { return day >= 1 && day <= DaysInMonth(month, year, epoch); }

TDayNumber DMYToDate(int day, int month, int year, int epoch) {
    year = CompleteYear(year, epoch);
    if (!ValidDate(day, month, year, epoch)) return BadDate;
    // January and February 1600 are handled apart, because the formula below treats them as months
    // 13 and 14 of year -1. Example: 1 March 1600 gives (459 - 457) / 5 + 1 + 59 = 60, after
    // January's 31 days and February's 29.
    if (year == 1600 && month < 3) return month == 1 ? day - 1 : day + 30;
    int y = year - 1600;
    int m = month;
    if (month < 3) {
        --y;
        m += 12;
    }
    return (y / 100) * 146097 / 4 + (y % 100) * 1461 / 4 + (153 * m - 457) / 5 + day + 59;
}

TTimeOfDay HMSToTime(std::uint8_t hours, std::uint8_t minutes, std::uint8_t seconds) {
    // Hours wrap at 24 and the total wraps at 86400, so seconds past 59 carry into the next
    // minute. Example: 1:02:03 gives 3723.
    return ((hours % 24) * 3600 + minutes * 60 + seconds) % 86400;
}

bool ValidTime(int hours, int minutes, int seconds) {
    return hours >= 0 && hours <= 23 && minutes >= 0 && minutes <= 59 && seconds >= 0 && seconds <= 59;
}

} // namespace editor
