/// Comma-separated text becomes a sheet.
#pragma once

#include "data/csv_records.h"
#include "data/sheet_to_python.h"
#include "elements/types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

constexpr std::int64_t maxCsvBytes = 120'000'000;
/// The longest record that a sheet row holds: every pass over a record this long takes a good part of a second, and
/// many go over it.
constexpr std::size_t longestCsvRecord = 16 * 1024 * 1024;

/// Whether rows of so much text could be a sheet, were nothing else in the node store. One that could not is refused
/// before its text is made.
bool storeCouldHold(std::uint64_t textBytes, std::uint64_t records);

/// Whether the node store, with what it holds now, has room for rows of so much text.
bool storeHasRoomForRows(std::uint64_t textBytes, std::uint64_t records);

/// How CSV text becomes rows.
struct CsvImport {
    std::string source; ///< Names the sheet.
    CsvDialect dialect{};
    bool numberRows = true; ///< Otherwise the text's first column becomes field 0.
    bool keepMarks = false;
    /// Refuses a text with a record of more fields than a sheet has columns, rather than showing a part of it.
    bool wholeRecords = false;
    std::string notice{};       ///< Shown, with the progress after it, while the rows of a long text are made.
    bool quiet = false;         ///< A piece that fails prints nothing: the caller reads the text again to say why.
    std::size_t wholeBytes = 0; ///< The size of a text that comes in pieces, where it is known.
};

/// Makes a text that comes in pieces the current sheet, each piece ending where a record does. One of the same name
/// is replaced only once the whole text has been read: nothing of it changes when the import ends without `finish`.
class CsvImporter {
public:
    /// With `frameCells`, the cells of the sheet's DataFrame are gathered on the way (nothing when the text has no
    /// rows).
    explicit CsvImporter(CsvImport how, std::optional<FrameCells>* frameCells = nullptr);
    ~CsvImporter();
    CsvImporter(const CsvImporter&) = delete;
    CsvImporter& operator=(const CsvImporter&) = delete;

    /// Makes the rows of the records of a piece. False, after a message, when they cannot be a sheet; the import
    /// has then ended.
    bool add(std::string_view text);
    /// Makes the rows of the records of the start of a longer text, when `moreFollows`, or of a text's last piece.
    /// Returns the bytes that they took, where the next piece is to start; nothing, after a message, when the rows
    /// cannot be a sheet.
    std::optional<std::size_t> addPart(std::string_view text, bool moreFollows);
    /// Makes the rows of a whole text, which stays until `finish`: one that replaces a sheet is read again once the
    /// old sheet has gone, rather than kept as rows meanwhile. False, after a message, when they cannot be a sheet.
    bool addWhole(std::string_view text);
    /// Makes the rows the current sheet. Returns the slot root, or 0 after a message.
    NodeId finish();

private:
    std::optional<std::size_t> addText(std::string_view text, bool moreFollows, bool lasting);

    struct Rows;
    CsvImport how_;
    std::unique_ptr<Rows> rows_;
    std::size_t bytesOffered_ = 0;
    bool noticeShown_ = false;
};

/// Makes the text the current sheet. One of the same name is replaced only once the whole text has been read.
/// Returns the slot root, or 0 after a message. With `frameCells`, the cells of the sheet's DataFrame are gathered
/// on the way (nothing when the text has no rows).
NodeId importCsvText(std::string_view text, const CsvImport& how, std::optional<FrameCells>* frameCells = nullptr);

/// Loads a CSV file as the current sheet, replacing one of the same name. Returns the slot root, or 0 after a message.
NodeId loadCsvToSheet(const std::string& path, std::optional<FrameCells>* frameCells = nullptr);
/// What opening a CSV file means everywhere: the sheet, the DataFrame of the same name and a recent-files entry.
/// Showing the spreadsheet view is up to the caller.
bool openCsvFile(const std::string& path);
/// The rows of a CSV file made from its bytes as they arrive, before the file is there. Nothing that the user sees
/// changes, and nothing is printed: a text that cannot open as it stands makes no rows here, and the file then opens
/// the usual way, which says why.
class ArrivingCsvFile {
public:
    /// For a file of `size` bytes.
    ArrivingCsvFile(const std::string& path, std::size_t size);
    ~ArrivingCsvFile();
    ArrivingCsvFile(const ArrivingCsvFile&) = delete;
    ArrivingCsvFile& operator=(const ArrivingCsvFile&) = delete;

    /// `bytes` are the first bytes of the file, more at each call: makes the rows of the records that they hold in
    /// whole.
    void arrived(std::string_view bytes);
    /// Whether the rows are those of these bytes, all of them, read as a file would be read now.
    bool isWhole(std::string_view bytes) const;

private:
    friend bool openCsvFile(const std::string&, std::string_view, const std::function<bool()>&, ArrivingCsvFile*);

    std::size_t size_;
    CsvImport how_;
    int digits_;
    std::optional<FrameCells> frameCells_;
    std::optional<CsvImporter> importer_;
    std::size_t taken_ = 0;   ///< The bytes that rows were made of, or that are the mark of UTF-8.
    std::size_t offered_ = 0; ///< The bytes that the rows were last to be made of.
};

/// `openCsvFile` of a file whose bytes are at hand while it is being written: once the rows are made, `written` waits
/// for the file and says whether it is there, and only then does the sheet replace one of the same name. The rows
/// that `arriving` made are taken when they are those of the bytes.
bool openCsvFile(const std::string& path, std::string_view bytes, const std::function<bool()>& written,
                 ArrivingCsvFile* arriving = nullptr);

/// `openCsvFile` while Python does not run yet: the cells of the DataFrame, gathered as the rows are made, are kept
/// for `buildSheetFrames`.
bool reopenCsvFile(const std::string& path);
/// Gives every sheet but the series and table sheets its DataFrame: from the cells that `reopenCsvFile` kept while the
/// sheet is the one it made, else from the sheet's rows.
void buildSheetFrames();
/// Lets go of what `reopenCsvFile` kept, when no Python will take it.
void forgetReopenedFrames();

} // namespace tavrik
