/*
 * Turns a freely written date, time or interval into fields, and packs such fields into one number
 * that grows with time. TimeScanner walks an upper-case copy of the text and holds one number back
 * until its neighbours show which field it belongs to. WrittenTime::due then packs the fields as
 * they are or, if a weekday or unit was named, adds them to the current time. packTime and
 * secondsBetween share the table fieldLayouts and must agree on it.
 */
#include "operations/written_time.h"

#include "elements/char_class.h"
#include "platform/text.h"

#include <QDateTime>
#include <fmt/format.h>

#include <utility>

namespace tavrik {

namespace {

constexpr int firstYear = 2000;
constexpr int packedYears = 64;
constexpr int monthsPerYear = 12;
constexpr int daysPerMonth = 31;
constexpr int daysPerWeek = 7;
constexpr int hoursPerDay = 24;
constexpr int noon = 12;
constexpr int minutesPerHour = 60;
constexpr int secondsPerMinute = 60;

// The packed ranges multiply to 2^32 (64 * 16 * 32 * 32 * 64 * 64), the weight that secondsBetween
// starts from; a changed range needs a changed weight.
struct FieldLayout {
    int TimeFields::*field;
    int packedRange;
    int perLarger; ///< how many make one of the field above
};

/// From the largest field to the smallest.
constexpr FieldLayout fieldLayouts[] = {
    {&TimeFields::year, packedYears, packedYears}, {&TimeFields::month, 16, monthsPerYear},
    {&TimeFields::day, 32, daysPerMonth},          {&TimeFields::hour, 32, hoursPerDay},
    {&TimeFields::minute, 64, minutesPerHour},     {&TimeFields::second, 64, secondsPerMinute},
};

// The order is that of the unit words in readWord, whose place is cast to this type: SEC is 1, YEA
// is 7. The dots there hold place 6 for Month, which is recognised separately.
enum class Unit { None, Second, Minute, Hour, Day, Week, Month, Year };

/// The place, from 1, of a three-letter word in a run of such words; 0 when it is none of them.
int placeAmong(std::string_view words, std::string_view word)
{
    // Words stand four characters apart, blank included, so MAR at 8 gives 3.
    for (std::size_t at = 0; at < words.size(); at += 4)
        if (words.substr(at, 3) == word)
            return static_cast<int>(at / 4) + 1;
    return 0;
}

/// Reads a text a step at a time. A number waits until a separator, a unit, a month name or the next number says
/// which field it fills.
class TimeScanner {
public:
    explicit TimeScanner(std::string_view text) : text_(toUpper(text)), rest_(text_) {}

    WrittenTime scan()
    {
        while (!rest_.empty()) {
            step();
            placeByUnit();
        }
        // A number that is still waiting when no field has been filled counts as minutes;
        // placeByPosition would make a 5 the month.
        if (time_ == TimeFields())
            time_.minute = std::exchange(pending_, 0);
        placeByPosition();
        // 3:30 PM becomes hour 15, while 12:30 PM stays at 12.
        if (afternoon_ && time_.hour < noon)
            time_.hour += noon;
        return {time_, weekday_, weekday_ != 0 || unit_ != Unit::None};
    }

private:
    void step()
    {
        if (hasClass(rest_.front(), CharClass::Digit))
            return readNumber();
        const std::string_view here = rest_;
        rest_.remove_prefix(1);
        if (contains("/.-", here.substr(0, 1)))
            placeInDate();
        else if (hasClass(here.front(), CharClass::Letter))
            readWord(here);
    }

    int takeNumber()
    {
        constexpr int largest = 9999;
        const std::string_view digits = leadingRun(rest_, CharClass::Digit);
        rest_.remove_prefix(digits.size());
        return std::min(leadingInt(digits), largest);
    }

    // The number before this one is placed first, as only one can wait. A colon marks a clock
    // time, which goes straight into hour, minute and second.
    void readNumber()
    {
        placeByPosition();
        pending_ = takeNumber();
        if (!rest_.starts_with(':'))
            return;
        fill(time_.hour, hoursPerDay - 1);
        for (const auto& [field, count] :
             {std::pair{&time_.minute, minutesPerHour}, {&time_.second, secondsPerMinute}}) {
            if (!rest_.starts_with(':'))
                break;
            rest_.remove_prefix(1);
            pending_ = takeNumber();
            fill(*field, count - 1);
        }
        // A part that did not fit, such as the 75 of 8:75, must not turn up later as a day or
        // year.
        pending_ = 0;
    }

    /// A word is known by three letters, and the scan goes on inside it, which is how WEDNESDAY also says DAY.
    void readWord(std::string_view here)
    {
        const std::string_view word = here.substr(0, 3);
        if (const int month = placeAmong("JAN FEB MAR APR MAY JUN JUL AUG SEP OCT NOV DEC", word)) {
            readMonthName(month);
        } else if (here.starts_with("MONT")) {
            unit_ = Unit::Month;
        } else if (const int day = placeAmong("SUN MON TUE WED THU FRI SAT", word == "THR" ? "THU" : word)) {
            weekday_ = day;
        } else if (const int unit = placeAmong("SEC MIN HOU DAY WEE ... YEA", word)) {
            unit_ = static_cast<Unit>(unit);
        } else if (here.starts_with("PM")) {
            placeByPosition();
            afternoon_ = true;
            rest_.remove_prefix(1);
        } else if (!contains("JFMAECSTNDP", here.substr(0, 1)) && !here.starts_with("WE") && word != "GMT") {
            skipLetters();
        }
    }

    void readMonthName(int month)
    {
        if (time_.month != 0)
            return;
        // The month is set before the waiting number is placed, so the 12 of 12 MAR becomes the
        // day.
        time_.month = month;
        skipLetters();
        placeInDate();
    }

    void skipLetters() { rest_.remove_prefix(leadingRun(rest_, CharClass::Letter).size()); }

    /// Gives the pending number to a field that is empty and can hold it.
    void fill(int& field, int largest)
    {
        if (field == 0 && pending_ <= largest)
            field = std::exchange(pending_, 0);
    }

    void fillFullYear()
    {
        if (pending_ > firstYear)
            time_.year = std::exchange(pending_, 0);
    }

    void fillDate()
    {
        fillFullYear();
        fill(time_.month, monthsPerYear);
        fill(time_.day, daysPerMonth);
    }

    // Unlike placeByPosition, this drops a number that finds no room in the date instead of trying
    // the clock fields.
    void placeInDate()
    {
        fillDate();
        pending_ = 0;
    }

    // The order of the calls decides the meaning: 3 15 25 8 30 is month 3, day 15, year 25, 8:30.
    void placeByPosition()
    {
        fillDate();
        fill(time_.year, firstYear);
        fill(time_.hour, hoursPerDay);
        fill(time_.minute, minutesPerHour - 1);
        fill(time_.second, secondsPerMinute - 1);
        pending_ = 0;
    }

    void placeByUnit()
    {
        // A unit claims one number, written before or after it. In 2 HOURS 30 MIN the 30 waits,
        // because Hour is already placed, until MIN is read.
        if (pending_ == 0 || unit_ == placedUnit_)
            return;
        fillFullYear();
        if (unit_ == Unit::Month)
            fill(time_.month, monthsPerYear);
        else if (unit_ == Unit::Day)
            fill(time_.day, daysPerMonth);
        else if (unit_ == Unit::Hour)
            fill(time_.hour, hoursPerDay);
        else if (unit_ == Unit::Minute)
            fill(time_.minute, minutesPerHour - 1);
        else if (unit_ == Unit::Second)
            fill(time_.second, secondsPerMinute - 1);
        placedUnit_ = unit_;
        pending_ = 0;
    }

    // Must stay declared before rest_, which is initialised as a view into this copy.
    std::string text_;
    std::string_view rest_;
    TimeFields time_;
    int pending_ = 0;
    int weekday_ = 0;
    Unit unit_ = Unit::None;
    Unit placedUnit_ = Unit::None;
    bool afternoon_ = false;
};

// Both 2025 and 25 give 25; what does not fit the packed range gives 0.
int yearsSince2000(int year)
{
    const int years = year > firstYear ? year - firstYear : year;
    return years < packedYears ? years : 0;
}

TimeFields fieldsOf(const QDateTime& time)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    return {date.year() - firstYear, date.month(), date.day(), clock.hour(), clock.minute(), clock.second()};
}

} // namespace

// The year ends up in the highest place, so packed times compare in order of time. A field must
// stay below its packedRange or it carries into the one above; 2 minutes 5 seconds pack to 2 * 64
// + 5 = 133.
Word packTime(const TimeFields& time)
{
    Word packed = 0;
    for (const FieldLayout& layout : fieldLayouts)
        packed = packed * static_cast<Word>(layout.packedRange) + static_cast<Word>(time.*layout.field);
    return packed;
}

TimeFields localTimeNow()
{
    return fieldsOf(QDateTime::currentDateTime());
}

// Negative when the second time is the earlier. Months count as 31 days each, so the result is
// exact between times of the same month.
std::int64_t secondsBetween(Word from, Word to)
{
    const auto seconds = [](Word packed) {
        std::int64_t total = 0;
        std::int64_t weight = std::int64_t{1} << 32;
        for (const FieldLayout& layout : fieldLayouts) {
            // Each division leaves the place value of the field at hand: 133 unpacks to 2 and 5,
            // which make 125 seconds.
            weight /= layout.packedRange;
            total = total * layout.perLarger + packed / weight % layout.packedRange;
        }
        return total;
    };
    return seconds(to) - seconds(from);
}

Word WrittenTime::due(const TimeFields& now) const
{
    TimeFields time = fields;
    time.year = yearsSince2000(time.year);
    if (!relative)
        return packTime(time);
    // Local fields are taken as UTC so that no daylight-saving change shifts the sum.
    const QDateTime start({firstYear + now.year, now.month, now.day}, {now.hour, now.minute, now.second}, Qt::UTC);
    // Qt counts Monday as 1 and Sunday as 7; this gives Sunday 1 to Saturday 7, as readWord
    // numbers them.
    const int today = start.date().dayOfWeek() % daysPerWeek + 1;
    // A weekday lies 1 to 7 days ahead and replaces the day count: on a Wednesday (4), THU gives
    // (5 - 4 + 6) % 7 + 1 = 1 and WED gives 7.
    const int days = weekday ? (weekday - today + daysPerWeek - 1) % daysPerWeek + 1 : time.day;
    const QDateTime end = start.addYears(time.year).addMonths(time.month).addDays(days);
    return packTime(fieldsOf(end.addSecs((time.hour * minutesPerHour + time.minute) * secondsPerMinute + time.second)));
}

// Gives the fields as written, with 0 for a missing one: 12 MAR becomes 0,3,12.
std::string WrittenTime::dateText() const
{
    return fmt::format("{},{},{}", fields.year, fields.month, fields.day);
}

WrittenTime readWrittenTime(std::string_view text)
{
    return TimeScanner(text).scan();
}

} // namespace tavrik
