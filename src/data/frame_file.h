/// The file in which `pytavrik.write_frame_file` hands over a DataFrame of plain numbers, booleans and texts, and from
/// which the workbench makes the CSV text that to_csv would have written for it. Python converts no cell, so that
/// writing the file takes a small part of the time that to_csv takes.
///
/// In the machine's byte order, each count in 64 bits: the length of the head and the head, which is the lines of
/// names as to_csv writes them, in UTF-8 with CR LF line ends; the number of fields a record and numpy's kind letter
/// for each: i whole numbers, u whole numbers without sign, f floats, b booleans, O texts, M datetimes, Z datetimes
/// with a time zone. Then blocks of at most `mostRecordsABlock` records, ended by a block of none: the length of the
/// rest of the block in bytes, its number of records, and the cells of each field in turn, eight bytes a cell for
/// numbers (int64, uint64, float64), one for booleans, and for texts their length and the texts in UTF-8 with a zero
/// byte between two. Datetimes are nanoseconds from 1970: for M, after the digits of the fractions of a second that
/// to_csv writes in the block (-1 for dates alone), which make a block one chunk of to_csv; for Z, the clock's, and
/// then the offsets from UTC in seconds, which whole minutes make. A missing value is an empty text, a float's NaN or
/// the least int64 of a datetime.
#pragma once

#include <cstdint>
#include <deque>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

constexpr std::uint64_t mostRecordsABlock = 1 << 20;

/// The size of the CSV text that a frame file makes.
struct FrameTextSize {
    std::uint64_t bytes = 0;
    std::uint64_t records = 0;
};

/// Works out the size of the text of a frame file that Python has written whole, on other threads, calling
/// `meanwhile` now and then; nothing when the file holds no frame. A text too large to be a sheet is refused from
/// this before it is made.
std::optional<FrameTextSize> measureFrameFile(const std::string& path, const std::function<void()>& meanwhile);

/// Reads a frame file while Python writes it, and makes the text of its records on other threads.
class FrameFile {
public:
    explicit FrameFile(std::string path) : path_(std::move(path)) {}
    ~FrameFile();
    FrameFile(const FrameFile&) = delete;
    FrameFile& operator=(const FrameFile&) = delete;

    using Take = std::function<bool(std::string_view)>;

    /// Reads what has been written since the last call and hands on `take` the CSV text made so far, in pieces that
    /// each end where a record does; once the file is `written`, all of it. False when `take` is, or when the file
    /// holds no frame.
    bool read(const Take& take, bool written);

private:
    bool fill(std::size_t size);
    bool readHead(const Take& take);
    bool startBlock();
    bool handOn(const Take& take, bool wait);
    bool give(const Take& take, std::string_view text);

    std::string path_;
    std::ifstream file_;
    std::string pending_;
    std::string kinds_;
    bool headRead_ = false;
    bool ended_ = false;
    bool given_ = false;
    bool sound_ = true;
    std::deque<std::future<std::optional<std::string>>> making_;
};

} // namespace tavrik
