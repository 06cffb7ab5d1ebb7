#pragma once

#include "elements/types.h"

#include <string>
#include <string_view>

namespace tavrik {

/// The fields of a time. In one that was read from a text, 0 means that the text did not give the field.
struct TimeFields {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const TimeFields&) const = default;
};

/// From the top: the year since 2000 (6 bits), month (4), day (5), hour (5), minute (6) and second (6).
/// Packed times order as unsigned numbers.
Word packTime(const TimeFields& time);
TimeFields localTimeNow();

/// How long it is from one packed time to another, with 31 days to a month.
std::int64_t secondsBetween(Word from, Word to);

/// A time in free words: "Dec 25 2026 6:00 PM", or relative to now, "5 minutes".
struct WrittenTime {
    TimeFields fields;
    int weekday = 0; ///< 1 is Sunday
    bool relative = false;

    Word due(const TimeFields& now) const;
    /// "2026,12,25"
    std::string dateText() const;
};

WrittenTime readWrittenTime(std::string_view text);

} // namespace tavrik
