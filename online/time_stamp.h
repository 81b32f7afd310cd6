#pragma once
#include <cstddef>
#include <cstdint>

// Time record of the message layer.
struct sTIME_STAMP {
    uint8_t seconds;
    uint16_t minuteOfDay;  // hour * 60 + minute
    uint8_t dayOfWeek;     // 0 Sunday
    uint8_t day;           // 1..31
    uint8_t month;         // 1..12
    uint16_t year;

    void FromSystemTime();  // now, UTC
    void FromLocalTime();   // now, local time
    // "[dd.mm.yyyy hh:mm:ss]" into buffer (at most size bytes with the NUL).
    void Format(char* buffer, size_t size) const;
};
