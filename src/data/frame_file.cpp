#include "data/frame_file.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace tavrik {
namespace {

constexpr std::string_view fieldKinds = "iufbOMZ";
constexpr std::size_t countBytes = sizeof(std::uint64_t);
constexpr std::size_t cellBytes = 8;
constexpr std::string_view recordEnd = "\r\n";
/// More than a head or block can hold: what a file gives beyond it is no count of ours.
constexpr std::uint64_t mostBytes = std::uint64_t{1} << 40;

std::uint64_t countAt(std::string_view bytes, std::size_t at)
{
    std::uint64_t count = 0;
    std::memcpy(&count, bytes.data() + at, sizeof count);
    return count;
}

template <typename Number>
Number cellAt(std::string_view cells, std::size_t row)
{
    Number number{};
    std::memcpy(&number, cells.data() + row * cellBytes, sizeof number);
    return number;
}

/// Stands in for the text of a block where only its size is wanted.
class ByteCount {
public:
    ByteCount& operator+=(char) { return grow(1); }
    ByteCount& operator+=(std::string_view text) { return grow(text.size()); }
    ByteCount& operator+=(const char* text) { return grow(std::strlen(text)); }
    void append(std::size_t count, char) { grow(count); }
    void append(const char*, std::size_t count) { grow(count); }
    void append(const char* begin, const char* end) { grow(static_cast<std::size_t>(end - begin)); }
    void reserve(std::size_t) {}
    std::size_t size() const { return size_; }

private:
    ByteCount& grow(std::size_t count)
    {
        size_ += count;
        return *this;
    }
    std::size_t size_ = 0;
};

template <typename Text, typename Integer>
void appendInteger(Text& text, Integer number)
{
    std::array<char, 24> digits{};
    text.append(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr);
}

/// As numpy's str writes it: the shortest digits that read back as the same float, positional from 1e-4 up to 1e16
/// with a digit at least after the point, otherwise with an exponent of two digits at least. NaN is missing.
template <typename Text>
void appendFloat(Text& text, double number)
{
    if (std::isnan(number))
        return;
    if (std::isinf(number)) {
        text += number < 0 ? "-inf" : "inf";
        return;
    }
    if (number == 0) {
        text += std::signbit(number) ? "-0.0" : "0.0";
        return;
    }
    std::array<char, 32> written{};
    const char* end =
        std::to_chars(written.data(), written.data() + written.size(), number, std::chars_format::scientific).ptr;
    const std::string_view scientific(written.data(), static_cast<std::size_t>(end - written.data()));
    const double size = std::fabs(number);
    if (size < 1e-4 || size >= 1e16) { // to_chars writes the exponent as C does, which is numpy's form too
        text += scientific;
        return;
    }

    // d.ddde+x: the digits without the point, and x
    const std::size_t first = number < 0 ? 1 : 0;
    const std::size_t mark = scientific.find('e');
    std::array<char, 20> digits{};
    std::size_t digitCount = 0;
    for (std::size_t at = first; at < mark; ++at) {
        if (scientific[at] != '.')
            digits[digitCount++] = scientific[at];
    }
    int exponent = 0;
    std::from_chars(scientific.data() + mark + 2, scientific.data() + scientific.size(), exponent);
    if (scientific[mark + 1] == '-')
        exponent = -exponent;

    if (first)
        text += '-';
    const std::string_view all(digits.data(), digitCount);
    if (exponent < 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text += all;
        return;
    }
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digitCount <= whole) {
        text += all;
        text.append(whole - digitCount, '0');
        text += ".0";
    } else {
        text += all.substr(0, whole);
        text += '.';
        text += all.substr(whole);
    }
}

/// As Python's csv module writes a field for to_csv: in quotes, its own doubled, when it holds one, a comma or a
/// line end.
template <typename Text>
void appendText(Text& text, std::string_view field)
{
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        text += field;
        return;
    }
    text += '"';
    for (const char c : field) {
        if (c == '"')
            text += '"';
        text += c;
    }
    text += '"';
}

constexpr std::int64_t notATime = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t nanosecondsASecond = 1'000'000'000;
constexpr std::int64_t secondsADay = 86400;

/// Appends a number of at least `width` digits, zeros in front.
template <typename Text>
void appendDigits(Text& text, std::int64_t number, int width)
{
    std::array<char, 24> digits{};
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    const auto count = static_cast<int>(end - digits.data());
    text.append(static_cast<std::size_t>(std::max(0, width - count)), '0');
    text.append(digits.data(), static_cast<std::size_t>(count));
}

/// The date of a day counted from 1970-01-01, in the proleptic Gregorian calendar.
template <typename Text>
void appendDate(Text& text, std::int64_t day)
{
    day += 719468; // from 0000-03-01
    const std::int64_t era = (day >= 0 ? day : day - 146096) / 146097;
    const std::int64_t dayOfEra = day - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shifted = (5 * dayOfYear + 2) / 153;
    const std::int64_t dayOfMonth = dayOfYear - (153 * shifted + 2) / 5 + 1;
    const std::int64_t month = shifted < 10 ? shifted + 3 : shifted - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    appendDigits(text, year, 4);
    text += '-';
    appendDigits(text, month, 2);
    text += '-';
    appendDigits(text, dayOfMonth, 2);
}

/// A datetime as nanoseconds from 1970 on a clock: the date alone for `digits` -1, else with the time of day and as
/// many digits of the fraction of a second.
template <typename Text>
void appendDateTime(Text& text, std::int64_t nanoseconds, int digits)
{
    const std::int64_t fraction = (nanoseconds % nanosecondsASecond + nanosecondsASecond) % nanosecondsASecond;
    const std::int64_t seconds = (nanoseconds - fraction) / nanosecondsASecond;
    const std::int64_t second = (seconds % secondsADay + secondsADay) % secondsADay;
    appendDate(text, (seconds - second) / secondsADay);
    if (digits < 0)
        return;
    text += ' ';
    appendDigits(text, second / 3600, 2);
    text += ':';
    appendDigits(text, second / 60 % 60, 2);
    text += ':';
    appendDigits(text, second % 60, 2);
    if (digits > 0) {
        text += '.';
        std::int64_t shown = fraction;
        for (int dropped = digits; dropped < 9; ++dropped)
            shown /= 10;
        appendDigits(text, shown, digits);
    }
}

/// A datetime with a time zone as Python's str writes it: the fraction only where it is not 0, and the offset.
template <typename Text>
void appendZonedDateTime(Text& text, std::int64_t clock, std::int64_t offsetSeconds)
{
    const std::int64_t fraction = (clock % nanosecondsASecond + nanosecondsASecond) % nanosecondsASecond;
    appendDateTime(text, clock, fraction == 0 ? 0 : fraction % 1000 == 0 ? 6 : 9);
    text += offsetSeconds < 0 ? '-' : '+';
    const std::int64_t minutes = std::abs(offsetSeconds) / 60;
    appendDigits(text, minutes / 60, 2);
    text += ':';
    appendDigits(text, minutes % 60, 2);
}

/// The cells of one field in a block.
struct FieldCells {
    char kind;
    std::string_view cells;
    int form = 0; ///< of datetimes: the digits of their fractions, or -1 for dates alone
};

/// The fields of a block, each with its cells; nothing when the block is not as the kinds say.
std::optional<std::vector<FieldCells>> blockFields(std::string_view kinds, std::string_view block, std::size_t rows)
{
    std::vector<FieldCells> fields;
    std::size_t at = countBytes;
    for (const char kind : kinds) {
        std::size_t size = rows * (kind == 'b' ? 1 : kind == 'Z' ? 2 * cellBytes : cellBytes);
        std::int64_t form = 0;
        if (kind == 'O' || kind == 'M') {
            if (block.size() - at < countBytes)
                return std::nullopt;
            if (kind == 'O')
                size = countAt(block, at);
            else
                form = static_cast<std::int64_t>(countAt(block, at));
            at += countBytes;
        }
        if (block.size() - at < size || form < -1 || form > 9)
            return std::nullopt;
        const std::string_view cells = block.substr(at, size);
        if (kind == 'O' && static_cast<std::size_t>(std::count(cells.begin(), cells.end(), '\0')) != rows - 1)
            return std::nullopt;
        fields.push_back({kind, cells, static_cast<int>(form)});
        at += size;
    }
    if (at != block.size())
        return std::nullopt;
    return fields;
}

/// The CSV records of a block as to_csv writes them, or their size with `ByteCount`; nothing when the block is not
/// as the kinds say.
template <typename Text = std::string>
std::optional<Text> blockText(const std::string& kinds, const std::string& block)
{
    const std::uint64_t rows = countAt(block, 0);
    auto fields = blockFields(kinds, block, rows);
    if (!fields)
        return std::nullopt;
    std::size_t textBytes = 0;
    for (const FieldCells& field : *fields)
        textBytes += field.kind == 'O' ? field.cells.size() : 0;
    Text text;
    text.reserve(rows * (kinds.size() * 12 + recordEnd.size()) + textBytes + textBytes / 8);

    for (std::size_t row = 0; row < rows; ++row) {
        const std::size_t recordStart = text.size();
        for (std::size_t column = 0; column < fields->size(); ++column) {
            FieldCells& field = (*fields)[column];
            if (column)
                text += ',';
            switch (field.kind) {
            case 'i':
                appendInteger(text, cellAt<std::int64_t>(field.cells, row));
                break;
            case 'u':
                appendInteger(text, cellAt<std::uint64_t>(field.cells, row));
                break;
            case 'f':
                appendFloat(text, cellAt<double>(field.cells, row));
                break;
            case 'b':
                text += field.cells[row] ? "True" : "False";
                break;
            case 'M':
                if (const auto time = cellAt<std::int64_t>(field.cells, row); time != notATime)
                    appendDateTime(text, time, field.form);
                break;
            case 'Z':
                if (const auto clock = cellAt<std::int64_t>(field.cells, row); clock != notATime)
                    appendZonedDateTime(text, clock, cellAt<std::int64_t>(field.cells, rows + row));
                break;
            default: {
                const std::size_t end = std::min(field.cells.find('\0'), field.cells.size());
                const std::string_view cell = field.cells.substr(0, end);
                field.cells.remove_prefix(std::min(end + 1, field.cells.size()));
                appendText(text, cell);
            }
            }
        }
        // The csv module writes a record of one empty field so, lest it read as no record.
        if (fields->size() == 1 && text.size() == recordStart)
            text += "\"\"";
        text += recordEnd;
    }
    return text;
}

/// The next count of a file, or nothing at its end.
std::optional<std::uint64_t> readCount(std::ifstream& file)
{
    std::uint64_t count = 0;
    if (!file.read(reinterpret_cast<char*>(&count), sizeof count))
        return std::nullopt;
    return count;
}

std::optional<std::string> readBytes(std::ifstream& file, std::uint64_t size)
{
    if (size > mostBytes)
        return std::nullopt;
    std::string bytes(size, '\0');
    if (!file.read(bytes.data(), static_cast<std::streamsize>(size)))
        return std::nullopt;
    return bytes;
}

} // namespace

std::optional<FrameTextSize> measureFrameFile(const std::string& path, const std::function<void()>& meanwhile)
{
    constexpr auto patience = std::chrono::milliseconds(50);
    std::ifstream file(path, std::ios::binary);
    const auto headSize = readCount(file);
    const auto head = headSize ? readBytes(file, *headSize) : std::nullopt;
    const auto fieldCount = head ? readCount(file) : std::nullopt;
    const auto kinds = fieldCount ? readBytes(file, *fieldCount) : std::nullopt;
    if (!kinds ||
        !std::all_of(kinds->begin(), kinds->end(), [](char kind) { return fieldKinds.find(kind) != fieldKinds.npos; }))
        return std::nullopt;

    // The text is handed on without a byte-order mark.
    FrameTextSize size{.bytes = head->size() - (head->starts_with(utf8ByteOrderMark) ? utf8ByteOrderMark.size() : 0)};
    std::deque<std::future<std::optional<ByteCount>>> counting;
    bool sound = true;
    const auto takeCounted = [&](bool wait) {
        while (!counting.empty()) {
            if (counting.front().wait_for(wait ? patience : std::chrono::milliseconds(0)) ==
                std::future_status::timeout) {
                if (!wait)
                    return;
                meanwhile();
                continue;
            }
            const auto counted = counting.front().get();
            counting.pop_front();
            sound = sound && counted;
            size.bytes += counted ? counted->size() : 0;
        }
    };
    const std::size_t mostCounting = std::max(2U, std::thread::hardware_concurrency());
    for (;;) {
        const auto blockSize = readCount(file);
        auto block = blockSize && *blockSize >= countBytes ? readBytes(file, *blockSize) : std::nullopt;
        if (!block) {
            sound = false;
            break;
        }
        const std::uint64_t rows = countAt(*block, 0);
        if (rows == 0 || rows > mostRecordsABlock) {
            sound = sound && rows == 0 && block->size() == countBytes && file.peek() == std::char_traits<char>::eof();
            break;
        }
        size.records += rows;
        const auto count = [&kinds, block = std::make_shared<const std::string>(std::move(*block))] {
            return blockText<ByteCount>(*kinds, *block);
        };
        try {
            counting.push_back(std::async(std::launch::async, count));
        } catch (const std::system_error&) { // no thread to be had: it is counted here
            counting.push_back(std::async(std::launch::deferred, count));
        }
        takeCounted(false);
        meanwhile();
        while (counting.size() >= mostCounting) {
            if (counting.front().wait_for(patience) == std::future_status::timeout)
                meanwhile();
            takeCounted(false);
        }
    }
    takeCounted(true);
    if (!sound)
        return std::nullopt;
    return size;
}

FrameFile::~FrameFile()
{
    for (auto& text : making_)
        text.wait();
}

/// Reads from the file until `pending_` holds `size` bytes; false while they have not all been written. It grows
/// only with what has been written, whatever a count says.
bool FrameFile::fill(std::size_t size)
{
    constexpr std::size_t step = 1 << 22;
    file_.clear();
    while (pending_.size() < size) {
        const std::size_t had = pending_.size();
        const std::size_t wanted = std::min(size - had, step);
        pending_.resize(had + wanted);
        file_.read(pending_.data() + had, static_cast<std::streamsize>(wanted));
        pending_.resize(had + static_cast<std::size_t>(file_.gcount()));
        if (pending_.size() < had + wanted)
            return false;
    }
    return true;
}

/// Reads the head once it has been written, and hands on its text. False when the file holds no frame, or `take` is.
bool FrameFile::readHead(const Take& take)
{
    if (!fill(countBytes))
        return true;
    const std::uint64_t headSize = countAt(pending_, 0);
    if (headSize > mostBytes)
        return sound_ = false;
    const std::size_t kindsAt = countBytes + headSize + countBytes;
    if (!fill(kindsAt))
        return true;
    const std::uint64_t fieldCount = countAt(pending_, kindsAt - countBytes);
    if (fieldCount > mostBytes)
        return sound_ = false;
    if (!fill(kindsAt + fieldCount))
        return true;
    kinds_ = pending_.substr(kindsAt, fieldCount);
    sound_ =
        std::all_of(kinds_.begin(), kinds_.end(), [](char kind) { return fieldKinds.find(kind) != fieldKinds.npos; });
    headRead_ = true;
    const std::string head = pending_.substr(countBytes, headSize);
    pending_.clear();
    return sound_ && give(take, head);
}

/// Starts making the text of the next block when the whole of it has been written.
bool FrameFile::startBlock()
{
    if (ended_ || !fill(countBytes))
        return false;
    const std::uint64_t size = countAt(pending_, 0);
    if (size < countBytes || size > mostBytes) {
        sound_ = false;
        return false;
    }
    if (!fill(countBytes + size))
        return false;
    std::string block = pending_.substr(countBytes);
    pending_.clear();
    const std::uint64_t rows = countAt(block, 0);
    if (rows == 0) {
        ended_ = true;
        sound_ = block.size() == countBytes;
        return false;
    }
    if (rows > mostRecordsABlock) {
        sound_ = false;
        return false;
    }
    const auto make = [kinds = kinds_, block = std::make_shared<const std::string>(std::move(block))] {
        return blockText(kinds, *block);
    };
    try {
        making_.push_back(std::async(std::launch::async, make));
    } catch (const std::system_error&) { // no thread to be had: it is made when it is handed on
        making_.push_back(std::async(std::launch::deferred, make));
    }
    return true;
}

bool FrameFile::give(const Take& take, std::string_view text)
{
    if (text.empty())
        return true;
    // A file whose text begins with a byte-order mark is read without it.
    if (!std::exchange(given_, true) && text.starts_with(utf8ByteOrderMark))
        text.remove_prefix(utf8ByteOrderMark.size());
    return take(text);
}

/// Hands on the texts made, in order, up to the first that is still being made; with `wait`, that one too.
bool FrameFile::handOn(const Take& take, bool wait)
{
    while (!making_.empty()) {
        auto& next = making_.front();
        if (!std::exchange(wait, false) && next.wait_for(std::chrono::seconds(0)) == std::future_status::timeout)
            return true;
        const std::optional<std::string> text = next.get();
        making_.pop_front();
        if (!text) {
            sound_ = false;
            return false;
        }
        if (!give(take, *text))
            return false;
    }
    return true;
}

bool FrameFile::read(const Take& take, bool written)
{
    // Each text in the making holds a block and its text; a few keep the threads busy.
    const std::size_t mostMaking = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 4);
    if (!sound_)
        return false;
    if (!file_.is_open())
        file_.open(path_, std::ios::binary);
    if (!file_.is_open())
        return !written;
    if (!headRead_ && !readHead(take))
        return false;
    if (!headRead_) {
        sound_ = !written;
        return sound_;
    }
    for (;;) {
        while (making_.size() < mostMaking && startBlock()) {
        }
        if (!sound_)
            return false;
        if (making_.empty())
            break;
        if (!handOn(take, written))
            return false;
        if (!written)
            break;
    }
    if (written && (!ended_ || fill(1)))
        sound_ = false;
    return sound_;
}

} // namespace tavrik
