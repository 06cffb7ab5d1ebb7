/*
 * Collects rows into a batch and hands each full one, shared and unchanged, to several threads
 * that read it side by side. Each thread has its own queue and writes to a result part of its own,
 * so the parts need no lock. `finish` hands over the last, partly filled batch, joins the threads
 * and only then puts the parts together. Rows must therefore all be added before it, and the
 * results read after it.
 */
#include "data/row_survey.h"

#include <cstdint>

namespace tavrik {
namespace {

/// Small enough that the readers start soon and keep up, large enough that handing over costs next to nothing.
constexpr std::size_t rowsInBatch = 4096;
/// Below this, one thread measures all the fields and another gathers all the cells.
constexpr std::size_t fieldsToShare = 4;
/// Enough to go round between the threads; kept rows let theirs go.
constexpr std::size_t spareBatches = 8;

} // namespace

RowSurvey::Reader::Reader(std::function<void(const Batch&)> work) : work_(std::move(work)), thread_([this] { run(); })
{
}

RowSurvey::Reader::~Reader()
{
    finish();
}

void RowSurvey::Reader::take(std::shared_ptr<const Batch> batch)
{
    {
        const std::lock_guard lock(mutex_);
        waiting_.push_back(std::move(batch));
    }
    arrived_.notify_one();
}

void RowSurvey::Reader::finish()
{
    {
        const std::lock_guard lock(mutex_);
        finished_ = true;
    }
    arrived_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

void RowSurvey::Reader::run()
{
    for (;;) {
        std::shared_ptr<const Batch> batch;
        {
            std::unique_lock lock(mutex_);
            // The wait ends on `finished_` too, but the thread returns only when its queue is
            // empty, so batches queued before `finish` are still read.
            arrived_.wait(lock, [this] { return finished_ || !waiting_.empty(); });
            if (waiting_.empty())
                return;
            batch = std::move(waiting_.front());
            waiting_.pop_front();
        }
        // Runs outside the lock, so that `take` need not wait while a batch is read.
        work_(*batch);
    }
}

RowSurvey::RowSurvey(std::string_view namesRow, std::optional<std::vector<std::string>> frameNames, bool keepRows)
    : keepRows_(keepRows)
{
    RowReader names;
    const std::size_t fieldCount = names.fields(namesRow, RowQuotes::Data).size();
    // `hardware_concurrency` may return 0 when it cannot tell, which gives one part.
    const std::size_t parts = fieldCount >= fieldsToShare && std::thread::hardware_concurrency() > 2 ? 2 : 1;

    // Each part of the fields has a thread of its own: the first ones, and the others with any beyond the names.
    extents_ = ColumnExtents(fieldCount);
    // Sized before the first thread starts, since growing the vector later would move elements
    // that a thread is writing to.
    extentParts_.resize(parts);
    for (std::size_t part = 0; part < parts; ++part) {
        // Five fields in two parts give 0 up to 2 and 2 up to `SIZE_MAX`; the open end takes in
        // rows with more fields than names.
        const std::size_t first = fieldCount * part / parts;
        const std::size_t end = part + 1 == parts ? SIZE_MAX : fieldCount * (part + 1) / parts;
        readers_.push_back(
            std::make_unique<Reader>([this, part, first, end, reader = RowReader()](const Batch& batch) mutable {
                auto measure = [&](std::string_view list, bool isProgram) {
                    if (!isProgram) // as in sizeSheetColumns
                        extentParts_[part].include(reader.fields(list, RowQuotes::Data), first, end);
                };
                forEachRow(batch, measure);
            }));
    }
    if (!frameNames)
        return;

    const std::vector<std::size_t> fields = frameFields(frameNames->size());
    for (std::size_t part = 0; part < parts; ++part) {
        const auto first = fields.begin() + static_cast<std::ptrdiff_t>(fields.size() * part / parts);
        const auto end = fields.begin() + static_cast<std::ptrdiff_t>(fields.size() * (part + 1) / parts);
        cellParts_.emplace_back(*frameNames, std::vector(first, end), 0, part > 0);
    }
    // A loop of its own, because `cellParts_` may move its elements while it grows and the threads
    // must find them in place.
    for (std::size_t part = 0; part < parts; ++part) {
        readers_.push_back(std::make_unique<Reader>([this, part, reader = RowReader()](const Batch& batch) mutable {
            auto gather = [&](std::string_view list, bool isProgram) {
                cellParts_[part].add(reader.fields(list, isProgram ? RowQuotes::Program : RowQuotes::Data), isProgram);
            };
            forEachRow(batch, gather);
        }));
    }
}

RowSurvey::~RowSurvey()
{
    finish();
}

void RowSurvey::add(std::string_view list, bool isProgram)
{
    batch_.lists += list;
    // Ends are offsets into the joined text: rows of 2 and 3 bytes give 2 and 5.
    batch_.ends.push_back(batch_.lists.size());
    batch_.programs.push_back(isProgram);
    ++rowCount_;
    if (batch_.ends.size() == rowsInBatch)
        handOver();
}

void RowSurvey::handOver()
{
    // The batches go round, since fresh memory for each would cost more than reading it.
    auto spare = std::make_unique<Batch>();
    {
        const std::lock_guard lock(spareMutex_);
        if (!spare_.empty()) {
            spare = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    std::swap(*spare, batch_);
    // The deleter runs on whichever thread lets go of the batch last, hence the lock around
    // `spare_`.
    const std::shared_ptr<const Batch> batch(spare.release(), [this](const Batch* done) {
        auto used = std::unique_ptr<Batch>(const_cast<Batch*>(done));
        used->lists.clear();
        used->ends.clear();
        used->programs.clear();
        const std::lock_guard lock(spareMutex_);
        if (spare_.size() < spareBatches)
            spare_.push_back(std::move(used));
    });
    for (const auto& reader : readers_)
        reader->take(batch);
    if (keepRows_)
        kept_.push_back(batch);
}

void RowSurvey::finish()
{
    if (!batch_.ends.empty())
        handOver();
    for (const auto& reader : readers_)
        reader->finish();
    // Joining the threads has made their writes visible here. Clearing the parts afterwards lets
    // the destructor call `finish` again without merging anything twice.
    for (const ColumnExtents& part : extentParts_)
        extents_.merge(part);
    extentParts_.clear();
    for (FrameCells& part : cellParts_) {
        if (frameCells_)
            frameCells_->append(std::move(part));
        else
            frameCells_.emplace(std::move(part));
    }
    cellParts_.clear();
}

} // namespace tavrik
