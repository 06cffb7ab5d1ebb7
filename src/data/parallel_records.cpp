#include "data/parallel_records.h"

#include "data/data_slots.h"
#include "elements/data_row.h"
#include "elements/node_store.h"
#include "elements/xml_text.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tavrik {
namespace {

/// A text is cut into about this many stretches a thread: enough that every thread soon has one and ends about when
/// the others do, few enough that handing them over costs next to nothing.
constexpr std::size_t stretchesPerThread = 4;
constexpr std::size_t shortestStretch = 128 * 1024;
constexpr std::size_t longestStretch = 512 * 1024;
/// The stretches that each thread may read ahead of those taken, so that the rows read wait in few of them.
constexpr std::size_t stretchesAheadPerThread = 2;
constexpr unsigned mostThreads = 12;

unsigned threadCount()
{
    return std::clamp(std::thread::hardware_concurrency(), 2U, mostThreads + 1) - 1;
}

/// Where each stretch starts, after a line feed, and the text's end.
std::vector<std::size_t> stretchStarts(std::string_view text)
{
    const std::size_t length =
        std::clamp(text.size() / (threadCount() * stretchesPerThread), shortestStretch, longestStretch);
    std::vector<std::size_t> starts{0};
    for (;;) {
        const std::size_t lineEnd = text.find('\n', starts.back() + length);
        if (lineEnd == std::string_view::npos || lineEnd + 1 >= text.size())
            break;
        starts.push_back(lineEnd + 1);
    }
    starts.push_back(text.size());
    return starts;
}

StretchRows readStretch(std::string_view stretch, bool moreFollows, const RecordWork& work)
{
    StretchRows rows;
    if (work.frameNames)
        rows.cells.emplace(*work.frameNames, work.frameFields);
    const bool surveys = work.measure || rows.cells;
    // The records before the stretch's are never fewer than one: the names row is read first.
    CsvRecords records(stretch, work.dialect, 1, moreFollows);
    // A reading that only sees whether the records can be rows needs no row's stored form but that of a long one.
    const bool unescaped = !surveys && !work.keepRows;
    if (unescaped)
        records.leaveUnescaped();
    std::vector<std::string_view> fields;
    CellTextReader texts;
    std::string escaped;
    while (records.next()) {
        ++rows.records;
        if (records.isTooLong()) {
            rows.tooLong = true;
            break;
        }
        std::string_view list = records.fields();
        const bool isProgram = records.isProgram();
        // Only a long record can have more fields than a sheet has columns, since each takes a comma.
        const bool mayBeTooWide =
            work.wholeRecords && !isProgram && records.storedSize() + 2 > std::size_t(maxSheetColumns);
        if (mayBeTooWide && unescaped) {
            escaped.clear();
            appendEscapedText(escaped, list);
            list = escaped;
        }
        if (surveys || mayBeTooWide) {
            fields.clear();
            if (work.numbered)
                fields.emplace_back(); // the row's number, which the sheet measures itself
            FieldScanner scanner(list, isProgram ? RowQuotes::Program : RowQuotes::Data);
            while (const auto field = scanner.next())
                fields.push_back(*field);
            if (mayBeTooWide && fields.size() > std::size_t(maxSheetColumns)) {
                rows.tooManyFields = fields.size();
                break;
            }
        }
        // Each field is decoded once, for its column's measure and its cell alike.
        const auto values = surveys ? texts.texts(fields) : std::span<const std::string_view>();
        if (work.measure && !isProgram)
            rows.extents.includeTexts(values, work.numbered ? 1 : 0);
        if (rows.cells)
            rows.cells->add(fields, values, isProgram);
        ++rows.rowCount;
        rows.rowBytes += records.storedSize();
        if (work.keepRows) {
            // The store's thread then only copies a row's line into its nodes.
            const bool packed = !isProgram && appendPacked(rows.lists, list);
            if (!packed)
                rows.lists += list;
            rows.ends.push_back(rows.lists.size());
            rows.programs.push_back(isProgram);
            rows.packed.push_back(packed);
        }
    }
    rows.bytesRead = records.bytesRead();
    return rows;
}

/// One reading of a text on a pool of threads, the stretches handed out in order.
class Pass {
public:
    Pass(std::string_view text, bool moreFollows, const RecordWork& work)
        : text_(text), moreFollows_(moreFollows), work_(work), starts_(stretchStarts(text)), rows_(count()),
          ready_(count())
    {
        if (count() == 1)
            return; // read where it is taken
        const auto threads = static_cast<unsigned>(std::min<std::size_t>(count(), threadCount()));
        ahead_ = threads * stretchesAheadPerThread;
        for (unsigned thread = 0; thread < threads; ++thread)
            threads_.emplace_back([this] { run(); });
    }
    ~Pass()
    {
        {
            const std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        changed_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
    }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    std::size_t count() const { return starts_.size() - 1; }
    std::size_t start(std::size_t stretch) const { return starts_[stretch]; }
    std::size_t size(std::size_t stretch) const { return starts_[stretch + 1] - starts_[stretch]; }

    /// The rows of a stretch, once they are read. Meanwhile the taker reads the stretches up to it that no thread
    /// has begun, rather than wait while the threads wait for a processor.
    StretchRows& rows(std::size_t stretch)
    {
        if (threads_.empty()) {
            rows_[stretch] = read(stretch);
            return *rows_[stretch];
        }
        std::unique_lock lock(mutex_);
        while (!ready_[stretch]) {
            if (next_ > stretch) {
                changed_.wait(lock);
                continue;
            }
            const std::size_t unread = next_++;
            lock.unlock();
            StretchRows rows = read(unread);
            lock.lock();
            rows_[unread] = std::move(rows);
            ready_[unread] = true;
        }
        return *rows_[stretch];
    }
    /// Lets the rows of a stretch go, and the threads read further.
    void taken(std::size_t stretch)
    {
        {
            const std::lock_guard lock(mutex_);
            rows_[stretch].reset();
            taken_ = stretch + 1;
        }
        changed_.notify_all();
    }

private:
    StretchRows read(std::size_t stretch) const
    {
        const bool isLast = stretch + 1 == count();
        return readStretch(text_.substr(start(stretch), size(stretch)), !isLast || moreFollows_, work_);
    }

    void run()
    {
        for (;;) {
            std::size_t stretch = 0;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stopped_ || next_ == count() || next_ < taken_ + ahead_; });
                if (stopped_ || next_ == count())
                    return;
                stretch = next_++;
            }
            StretchRows rows = read(stretch);
            {
                const std::lock_guard lock(mutex_);
                rows_[stretch] = std::move(rows);
                ready_[stretch] = true;
            }
            changed_.notify_all();
        }
    }

    std::string_view text_;
    bool moreFollows_;
    const RecordWork& work_;
    std::vector<std::size_t> starts_;
    std::vector<std::optional<StretchRows>> rows_;
    std::vector<char> ready_;
    std::size_t ahead_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t next_ = 0;
    std::size_t taken_ = 0;
    bool stopped_ = false;
    std::vector<std::thread> threads_; ///< last, so that they start once the rest is ready
};

} // namespace

std::optional<std::size_t> readRecordsInParallel(std::string_view text, bool moreFollows, const RecordWork& work,
                                                 const std::function<bool(StretchRows&)>& take)
{
    for (std::size_t position = 0;;) {
        Pass pass(text.substr(position), moreFollows, work);
        for (std::size_t stretch = 0; stretch < pass.count(); ++stretch) {
            StretchRows& rows = pass.rows(stretch);
            if (!take(rows))
                return std::nullopt;
            const std::size_t end = pass.start(stretch) + rows.bytesRead;
            if (stretch + 1 == pass.count())
                return position + end;
            if (rows.bytesRead == pass.size(stretch)) {
                pass.taken(stretch);
                continue;
            }
            // The next stretch started inside a quoted field. When not even one record fitted, the record that the
            // stretch ended in is longer than a stretch, and the rest is read in one.
            if (end == 0) {
                StretchRows rest = readStretch(text.substr(position), moreFollows, work);
                return take(rest) ? std::optional(position + rest.bytesRead) : std::nullopt;
            }
            position += end;
            break;
        }
    }
}

} // namespace tavrik
