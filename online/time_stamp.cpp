/*
 * Fills sTIME_STAMP with the current time, in UTC or local time, and formats it as text; both fill
 * paths share one conversion from std::tm.
 */
#include "online/time_stamp.h"

#include <cstdio>
#include <ctime>

namespace {

// std::tm counts months from 0 and years from 1900, hence the +1 and +1900. Hour and minute merge
// into one field; for example, 14:05 gives 14 * 60 + 5 = 845.
void FromCalendar(sTIME_STAMP& stamp, const std::tm& calendar) {
    stamp.seconds = static_cast<uint8_t>(calendar.tm_sec);
    stamp.minuteOfDay = static_cast<uint16_t>(calendar.tm_hour * 60 + calendar.tm_min);
    stamp.dayOfWeek = static_cast<uint8_t>(calendar.tm_wday);
    stamp.day = static_cast<uint8_t>(calendar.tm_mday);
    stamp.month = static_cast<uint8_t>(calendar.tm_mon + 1);
    stamp.year = static_cast<uint16_t>(calendar.tm_year + 1900);
}

}  // namespace

void sTIME_STAMP::FromSystemTime() {
    const std::time_t now = std::time(nullptr);
    std::tm calendar{};
    // The reentrant gmtime_r fills the local calendar instead of a shared static buffer.
    gmtime_r(&now, &calendar);
    FromCalendar(*this, calendar);
}

void sTIME_STAMP::FromLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm calendar{};
    localtime_r(&now, &calendar);
    FromCalendar(*this, calendar);
}

void sTIME_STAMP::Format(char* buffer, size_t size) const {
    if (buffer == nullptr || size == 0) {
        return;
    }
    // minuteOfDay splits back into hours and minutes, so 845 gives 14 and 5. snprintf cuts the
    // text to size - 1 characters when the buffer is short.
    std::snprintf(buffer, size, "[%2.2d.%2.2d.%d %2.2d:%2.2d:%2.2d]", day, month, year, minuteOfDay / 60,
                  minuteOfDay % 60, seconds);
}
