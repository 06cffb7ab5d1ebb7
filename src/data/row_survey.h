/// Learns what a sheet needs to know of its rows while they are being made: the measures of its columns and the
/// cells of its DataFrame. The GUI thread hands each row over as it puts it into the node store; two threads of the
/// survey's own read them, so that both results are ready about when the last row is.
#pragma once

#include "data/sheet_rows.h"
#include "data/sheet_to_python.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tavrik {

class RowSurvey {
public:
    /// `namesRow` is the stored names row. The DataFrame's cells are gathered only when `frameNames` are given.
    /// With `keepRows`, the rows are kept for `takeKeptRows`.
    RowSurvey(std::string_view namesRow, std::optional<std::vector<std::string>> frameNames, bool keepRows = false);
    ~RowSurvey();
    RowSurvey(const RowSurvey&) = delete;
    RowSurvey& operator=(const RowSurvey&) = delete;

    /// A row after the names row, as stored: a data row's id, or a program row's cp.
    void add(std::string_view list, bool isProgram);
    /// Waits until every row has been read.
    void finish();

    /// After `finish`.
    ColumnExtents& extents() { return extents_; }
    std::optional<FrameCells>& frameCells() { return frameCells_; }
    /// The rows seen, the names row included.
    int rowCount() const { return rowCount_; }

    /// Once every row has been added, calls `visit(list, isProgram)` for each kept row in order, and lets its memory
    /// go on the way.
    template <typename Visit>
    void takeKeptRows(Visit visit)
    {
        if (!batch_.ends.empty())
            handOver();
        for (auto& batch : kept_)
            forEachRow(*std::exchange(batch, {}), visit);
        kept_.clear();
    }

private:
    struct Batch {
        std::string lists;
        std::vector<std::size_t> ends;
        std::vector<bool> programs;
    };

    /// A thread that does one kind of work on every batch, in order.
    class Reader {
    public:
        explicit Reader(std::function<void(const Batch&)> work);
        ~Reader();
        void take(std::shared_ptr<const Batch> batch);
        /// Reads what is left and ends the thread.
        void finish();

    private:
        void run();

        std::function<void(const Batch&)> work_;
        std::mutex mutex_;
        std::condition_variable arrived_;
        std::deque<std::shared_ptr<const Batch>> waiting_;
        bool finished_ = false;
        std::thread thread_; ///< last, so that it starts once the rest is ready
    };

    template <typename Visit>
    static void forEachRow(const Batch& batch, Visit& visit)
    {
        std::size_t start = 0;
        for (std::size_t row = 0; row < batch.ends.size(); ++row) {
            visit(std::string_view(batch.lists).substr(start, batch.ends[row] - start), bool(batch.programs[row]));
            start = batch.ends[row];
        }
    }
    void handOver();

    ColumnExtents extents_;
    std::optional<FrameCells> frameCells_;
    std::vector<ColumnExtents> extentParts_; ///< one for each thread that measures
    std::vector<FrameCells> cellParts_;      ///< one for each thread that gathers
    int rowCount_ = 1;
    bool keepRows_;
    std::vector<std::shared_ptr<const Batch>> kept_;
    Batch batch_;
    std::mutex spareMutex_;
    std::vector<std::unique_ptr<Batch>> spare_;
    std::vector<std::unique_ptr<Reader>> readers_; ///< last, so that their threads end before the rest goes
};

} // namespace tavrik
