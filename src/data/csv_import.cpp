#include "data/csv_import.h"

#include "data/data_slots.h"
#include "data/recent_files.h"
#include "data/row_survey.h"
#include "data/sheet_rows.h"
#include "data/sheet_to_python.h"
#include "diagrams/page_extents.h"
#include "elements/attr_line.h"
#include "elements/data_row.h"
#include "elements/messages.h"
#include "elements/tree_edit.h"
#include "platform/files.h"
#include "platform/scope.h"
#include "platform/system_info.h"
#include "platform/text.h"
#include "shell/flag_words.h"
#include "shell/shell.h"

#include <map>

namespace tavrik {
namespace {

constexpr std::size_t bytesBetweenNotices = 4 * 1024 * 1024;
/// Every pass over a record this long takes a good part of a second, and many go over it.
constexpr std::size_t longestCsvRecord = 16 * 1024 * 1024;
/// What a load leaves free of the node store, for the documents and for editing.
constexpr std::size_t storeReserve = indexMask / 16;

bool storeHasRoomForWords(std::size_t words)
{
    return nodeStore.size() + words < indexMask - storeReserve;
}

/// A text piece takes four words for twelve bytes; three bytes a word is that, and leaves the reserve for the rest.
bool storeHasRoomFor(std::size_t bytes)
{
    return storeHasRoomForWords(bytes / 3);
}

/// A field takes at least its comma, so only a long record can have too many.
bool fitsSheet(std::string_view row)
{
    return row.size() <= maxSheetColumns || splitRow(row).size() <= maxSheetColumns;
}

/// Prints why an import fails, unless its caller reads the text again to say so.
template <typename... Arguments>
void refuse(const CsvImport& how, std::string_view format, const Arguments&... arguments)
{
    if (!how.quiet)
        printOutf(format, how.source, arguments...);
}

/// Puts the rows into a tree one after the other.
class RowMaker {
public:
    RowMaker(NodeId draft, const CsvImport& how) : header_(addDatasetHeader(draft, how.source)), how_(how) {}

    /// False, after a message, when the node store has no room for the row.
    bool make(std::string_view row, bool isProgram)
    {
        // Rows that take the nodes that a replaced sheet left free need no more room; one of its own size may.
        const bool grows = nodeStore.size() > storeSizeBefore_ || row.size() / 3 > freeWordCount();
        if (grows && !storeHasRoomFor(row.size())) {
            refuse(how_, "!Cannot load \"%s\": there is no room for so many rows.\n");
            return false;
        }
        if (isProgram) {
            last_ = insertNamed(programRowLine(row), last_, RelCode::After, NodeKind::ProgramRow);
        } else {
            last_ = appendSheetRow(header_, last_, row);
        }
        return true;
    }

    /// Counts the words that `make` will take for the row: a node and the pieces of its attribute line.
    void count(std::string_view row, bool isProgram)
    {
        constexpr std::size_t pieceBytes = 12;
        const std::size_t lineBytes = isProgram ? programRowLine(row).size() : row.size() + dataRowLineExtra;
        wordsNeeded_ += wordsPerNode * (1 + std::max<std::size_t>(1, (lineBytes + pieceBytes - 1) / pieceBytes));
    }
    std::size_t wordsNeeded() const { return wordsNeeded_; }

private:
    static std::string programRowLine(std::string_view row)
    {
        return AttrLine(ElemType::ProgramRow, "").setRaw("cp", row).str();
    }

    static constexpr std::size_t dataRowLineExtra = std::string_view(R"(rl="55" id="")").size();

    NodeId header_;
    const CsvImport& how_;
    std::size_t wordsNeeded_ = 0;
    NodeId last_ = 0;
    std::size_t storeSizeBefore_ = nodeStore.size();
};

/// Makes the rows that the survey kept.
bool makeKeptRows(RowMaker& maker, RowSurvey& survey)
{
    const std::size_t words = maker.wordsNeeded();
    if (words > freeWordCount())
        nodeStore.reserve(std::min<std::size_t>(nodeStore.size() + words - freeWordCount(), indexMask));
    bool made = true;
    survey.takeKeptRows([&](std::string_view row, bool isProgram) { made = made && maker.make(row, isProgram); });
    return made;
}

bool isWithinCsvLimit(const std::string& path, std::int64_t size)
{
    if (size > maxCsvBytes)
        printOutf("!  Notice: \"%s\" exceeds the %d MB limit of this release (%d bytes); pd.read_csv in a Pad "
                  "reads such a file.\n",
                  path, maxCsvBytes >> 20, maxCsvBytes);
    return size <= maxCsvBytes;
}

std::optional<std::string> readCsvFile(const std::string& path)
{
    if (!isWithinCsvLimit(path, fileSize(path).value_or(0)))
        return std::nullopt;
    auto text = readTextFile(path);
    if (!text)
        printOutf("!  Notice: Cannot open file for read \"%s\": %s\n", path, readFailureReason());
    return text;
}

bool namesASheet(const std::string& name)
{
    return !name.empty() && name != seriesSheetName && name != tableSheetName;
}

bool canNameSheet(const std::string& path)
{
    const std::string name = sheetNameOf(path);
    if (!namesASheet(name)) {
        printOutf("!Cannot load \"%s\": a sheet cannot be named \"%s\". Please rename the file.\n", path, name);
        return false;
    }
    return true;
}

CsvImport fileImport(const std::string& path)
{
    const CsvDialect dialect{
        .dropQuotes = sys2Flags.has(Sys2::DropCsvQuotes), .programRows = true, .longestRecord = longestCsvRecord};
    return {.source = path, .dialect = dialect, .wholeRecords = true, .notice = fmt::sprintf("Loading '%s'", path)};
}

/// The DataFrame and the recent-files entry of the sheet that a file of `size` bytes has become.
void settleFileSheet(const std::string& path, std::optional<FrameCells>& frameCells, std::size_t size)
{
    // Below this, giving the freed memory back costs more, in the pages that the next load takes again, than it saves.
    constexpr std::size_t bytesWorthReturning = 16 * 1024 * 1024;
    canvasFlags.clear(CanvasFlag::SeriesSheet);
    if (frameCells)
        refreshSheetFrame(std::move(*frameCells));
    else
        refreshSheetFrame();
    if (size >= bytesWorthReturning)
        returnFreedMemory(); // the text, the old sheet and frame, and what Python read
    addRecentFile(path);
}

/// The cells of a reopened sheet's DataFrame, by slot, and the tree that they are the cells of.
struct ReopenedFrame {
    NodeId root;
    FrameCells cells;
};
std::map<int, ReopenedFrame> reopenedFrames;

} // namespace

/// Makes a row for each record and has the survey read each; with `later_`, the survey keeps them, and only the
/// names row is made.
struct CsvImporter::Rows {
    Rows(const CsvImport& how, std::optional<FrameCells>* frameCells)
        : how_(how), frameCells_(frameCells), draft_(newNode()), maker_(draft_, how)
    {
        // A sheet of rows that is replaced makes room for the new one: the records are read first, and the rows
        // made once the old ones are gone, unless the store could run out of room before that.
        const int existing = findDataSlot(how.source);
        later_ = existing > 0 && dataSlots[existing].rowCount > 1;
    }
    ~Rows()
    {
        survey_.reset();
        freeSubtree(draft_);
    }

    /// The bytes of the text that its records took; nothing, after a message, when a record is too wide for a sheet
    /// or the node store has no room. With `moreFollows`, a record that may go on after the text is left for later.
    std::optional<std::size_t> add(std::string_view text, bool moreFollows)
    {
        if (!later_) {
            // Typical rows take just under a word for two bytes. Growing step by step would copy the store several
            // times. Freed nodes come first, so only the rest need room; a text that comes in pieces grows the
            // store by half again at least, so that it is not copied for each piece.
            const std::size_t words = std::max(text.size(), addedBytes_ ? 0 : how_.wholeBytes) / 2;
            const std::size_t spare = freeWordCount() + nodeStore.capacity() - nodeStore.size();
            if (words > spare) {
                const std::size_t growth = std::max(words - freeWordCount(), addedBytes_ ? nodeStore.size() / 2 : 0);
                nodeStore.reserve(std::min<std::size_t>(nodeStore.size() + growth, indexMask));
            }
        }
        if (addedBytes_ == 0)
            otherSeparator_ = otherSeparatorOf(text);
        CsvRecords records(text, how_.dialect, recordCount_, moreFollows);
        std::string row;
        while (records.next()) {
            if (records.isTooLong()) {
                refuse(how_, "!Cannot load \"%s\": record %d is longer than %d MB, the most that a sheet row holds.\n",
                       records.count(), how_.dialect.longestRecord >> 20);
                return std::nullopt;
            }
            row.clear();
            if (how_.numberRows) {
                if (survey_ && !records.isProgram())
                    row += std::to_string(number_++);
                row += ',';
            }
            row += records.fields();
            if (how_.wholeRecords && !records.isProgram() && !fitsSheet(row)) {
                refuse(how_, "!Cannot load \"%s\": a record has %d fields, and a sheet holds at most %d columns.\n",
                       splitRow(row).size(), maxSheetColumns);
                return std::nullopt;
            }
            if (survey_) {
                if (!later_ && !maker_.make(row, records.isProgram()))
                    return std::nullopt;
                if (later_)
                    maker_.count(row, records.isProgram());
                survey_->add(row, records.isProgram());
            } else {
                if (!maker_.make(row, false))
                    return std::nullopt;
                survey_.emplace(row, frameCells_ ? std::optional(sheetColumnNames(draft_)) : std::nullopt, later_);
            }
            if (addedBytes_ + records.bytesRead() >= nextNotice_) {
                shell().showNotice(fmt::sprintf("%s  %d bytes", how_.notice, addedBytes_ + records.bytesRead()));
                nextNotice_ += bytesBetweenNotices;
            }
        }
        addedBytes_ += records.bytesRead();
        recordCount_ = records.count();
        return records.bytesRead();
    }

    NodeId finish()
    {
        // The survey's threads may still be reading; the rows are made meanwhile.
        const bool madeLater = survey_ && later_ && storeHasRoomForWords(maker_.wordsNeeded());
        if (survey_ && later_ && !madeLater && !makeKeptRows(maker_, *survey_))
            return 0;

        Flags<SlotOpen> flags{SlotOpen::Replace, SlotOpen::Bare};
        flags.set(SlotOpen::KeepMarks, how_.keepMarks);
        const NodeId root = openDataSlot(how_.source, flags);
        if (root && madeLater && !makeKeptRows(maker_, *survey_)) {
            sizeSheetColumns(curDataSlot); // what cannot be: the room was there
            return 0;
        }
        if (survey_)
            survey_->finish();
        if (root) {
            adoptChildren(root, draft_);
            forgetSheetRows(root);
            if (survey_)
                survey_->extents().apply(dataSlots[curDataSlot], survey_->rowCount());
            else
                sizeSheetColumns(curDataSlot);
            setPageExtents();
            if (survey_ && frameCells_) {
                *frameCells_ = std::move(survey_->frameCells());
                if (*frameCells_)
                    (*frameCells_)->setOtherSeparator(otherSeparator_);
            }
        }
        return root;
    }

    const CsvImport& how_;
    std::optional<FrameCells>* frameCells_;
    NodeId draft_;
    RowMaker maker_;
    bool later_ = false;
    std::optional<RowSurvey> survey_;
    int number_ = 0;
    std::size_t addedBytes_ = 0;
    std::size_t recordCount_ = 0;
    std::size_t nextNotice_ = bytesBetweenNotices;
    char otherSeparator_ = 0;
};

CsvImporter::CsvImporter(CsvImport how, std::optional<FrameCells>* frameCells) : how_(std::move(how))
{
    shell().showNotice(how_.notice);
    reloadColumnDigits();
    rows_ = std::make_unique<Rows>(how_, frameCells);
}

CsvImporter::~CsvImporter()
{
    rows_.reset();
    shell().showNotice({});
}

bool CsvImporter::add(std::string_view text)
{
    return addPart(text, false).has_value();
}

std::optional<std::size_t> CsvImporter::addPart(std::string_view text, bool moreFollows)
{
    if (!rows_)
        return std::nullopt;
    if (text.find('\0') != std::string_view::npos) {
        refuse(how_, "!Cannot load \"%s\": it is not text.\n");
        rows_.reset();
        return std::nullopt;
    }
    const auto taken = rows_->add(text, moreFollows);
    if (!taken)
        rows_.reset();
    return taken;
}

NodeId CsvImporter::finish()
{
    how_.quiet = false;
    const NodeId root = rows_ ? rows_->finish() : 0;
    rows_.reset();
    return root;
}

NodeId importCsvText(std::string_view text, const CsvImport& how, std::optional<FrameCells>* frameCells)
{
    CsvImporter importer(how, frameCells);
    return importer.add(text) ? importer.finish() : 0;
}

NodeId loadCsvToSheet(const std::string& path, std::optional<FrameCells>* frameCells)
{
    if (!canNameSheet(path))
        return 0;
    const auto text = readCsvFile(path);
    return text ? importCsvText(*text, fileImport(path), frameCells) : 0;
}

bool reopenCsvFile(const std::string& path)
{
    std::optional<FrameCells> frameCells;
    const NodeId root = loadCsvToSheet(path, &frameCells);
    if (!root)
        return false;
    // A sheet of the same name that went has left its slot, whose tree may be another's by now.
    std::erase_if(reopenedFrames, [](const auto& held) { return dataSlots.at(held.first).root != held.second.root; });
    reopenedFrames.erase(curDataSlot);
    if (frameCells)
        reopenedFrames.emplace(curDataSlot, ReopenedFrame{root, std::move(*frameCells)});
    addRecentFile(path);
    return true;
}

void buildSheetFrames()
{
    const ScopedValue keepSheet(curDataSlot, curDataSlot);
    const ScopedValue ownSheets(canvasFlags, canvasFlags.without(CanvasFlag::SeriesSheet));
    for (curDataSlot = 1; curDataSlot < dataSlotCount; ++curDataSlot) {
        const DataSlot& sheet = dataSlots.at(curDataSlot);
        auto reopened = reopenedFrames.extract(curDataSlot);
        if (!sheet.root || !sheetHasFrame(sheet))
            continue;
        if (reopened && reopened.mapped().root == sheet.root)
            refreshSheetFrame(std::move(reopened.mapped().cells));
        else
            refreshSheetFrame();
    }
    forgetReopenedFrames();
}

void forgetReopenedFrames()
{
    reopenedFrames.clear();
    returnFreedMemory();
}

bool openCsvFile(const std::string& path)
{
    std::optional<FrameCells> frameCells;
    if (!loadCsvToSheet(path, &frameCells))
        return false;
    settleFileSheet(path, frameCells, static_cast<std::size_t>(fileSize(path).value_or(0)));
    return true;
}

ArrivingCsvFile::ArrivingCsvFile(const std::string& path, std::size_t size)
    : size_(size), how_(fileImport(path)), digits_(sys4Flags.get(Sys4Word::columnDigits))
{
    if (!namesASheet(sheetNameOf(path)) || size > std::size_t(maxCsvBytes))
        return; // refused with a message when the file opens
    how_.quiet = true;
    how_.wholeBytes = size;
    importer_.emplace(how_, &frameCells_);
}

ArrivingCsvFile::~ArrivingCsvFile() = default;

void ArrivingCsvFile::arrived(std::string_view bytes)
{
    if (!importer_ || bytes.size() < std::min(size_, utf8ByteOrderMark.size()))
        return;
    if (taken_ == 0 && bytes.starts_with(utf8ByteOrderMark))
        taken_ = utf8ByteOrderMark.size();
    // A record that may still go on after many megabytes, such as one with a quote that nothing closes yet, is read
    // again only once all has come.
    const bool isLast = bytes.size() == size_;
    if (!isLast && offered_ > taken_ + how_.dialect.longestRecord)
        return;
    offered_ = bytes.size();
    const std::string_view piece = bytes.substr(taken_);
    const auto taken = importer_->addPart(piece, !isLast);
    // Text that is not UTF-8 reads as Windows-1252, which the file's own opening decodes.
    if (!taken || !isValidUtf8(piece.substr(0, *taken))) {
        importer_.reset();
        return;
    }
    taken_ += *taken;
    if (isLast)
        shell().showNotice({});
}

bool ArrivingCsvFile::isWhole(std::string_view bytes) const
{
    const CsvImport how = fileImport(how_.source);
    return importer_ && taken_ == size_ && bytes.size() == size_ && how.dialect.dropQuotes == how_.dialect.dropQuotes &&
           digits_ == sys4Flags.get(Sys4Word::columnDigits);
}

bool openCsvFile(const std::string& path, std::string_view bytes, const std::function<bool()>& written,
                 ArrivingCsvFile* arriving)
{
    if (arriving && arriving->isWhole(bytes)) {
        if (!written() || !arriving->importer_->finish())
            return false;
        settleFileSheet(path, arriving->frameCells_, bytes.size());
        return true;
    }
    if (!canNameSheet(path) || !isWithinCsvLimit(path, static_cast<std::int64_t>(bytes.size())))
        return false;
    // The text that the file reads as, without a copy where it is UTF-8.
    std::string decoded;
    std::string_view text = bytes;
    const TextEncoding encoding = encodingOf(bytes);
    if (encoding == TextEncoding::Windows1252)
        text = decoded = decodeText(std::string(bytes), encoding);
    else if (encoding == TextEncoding::Utf8WithMark)
        text.remove_prefix(utf8ByteOrderMark.size());

    std::optional<FrameCells> frameCells;
    CsvImporter importer(fileImport(path), &frameCells);
    if (!importer.add(text) || !written() || !importer.finish())
        return false;
    settleFileSheet(path, frameCells, bytes.size());
    return true;
}

} // namespace tavrik
