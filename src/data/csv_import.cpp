#include "data/csv_import.h"

#include "data/data_slots.h"
#include "data/page_extents.h"
#include "data/parallel_records.h"
#include "data/recent_files.h"
#include "data/sheet_rows.h"
#include "data/sheet_to_python.h"
#include "elements/attr_line.h"
#include "elements/data_row.h"
#include "elements/messages.h"
#include "elements/node_store.h"
#include "elements/tree_edit.h"
#include "platform/files.h"
#include "platform/scope.h"
#include "platform/system_info.h"
#include "platform/text.h"
#include "shell/canvas_geometry.h"
#include "shell/flag_words.h"
#include "shell/settings.h"
#include "shell/shell.h"

#include <array>
#include <charconv>

namespace tavrik {
namespace {

constexpr std::size_t bytesBetweenNotices = 4 * 1024 * 1024;
/// Below this, giving the freed memory back costs more, in the pages that the next load takes again, than it saves.
constexpr std::size_t bytesWorthReturning = 16 * 1024 * 1024;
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
        if (!isProgram)
            return makeData({row});
        if (!hasRoomFor(row.size()))
            return false;
        last_ = insertNamed(AttrLine(ElemType::ProgramRow, "").setRaw("cp", row).str(), last_, RelCode::After,
                            NodeKind::ProgramRow);
        return true;
    }
    /// The same for a data row whose stored fields are the parts one after the other.
    bool makeData(std::initializer_list<std::string_view> row)
    {
        setDataRowLine(line_, row);
        if (!hasRoomFor(line_.size()))
            return false;
        last_ = appendSheetRowLine(header_, last_, line_);
        return true;
    }
    /// The same for parts that were packed (`appendPacked`).
    bool makePackedData(std::initializer_list<std::string_view> row)
    {
        line_.assign(packedStart_);
        for (const std::string_view part : row)
            line_.append(part);
        appendPacked(line_, dataRowLineEnd);
        if (!hasRoomFor(line_.size()))
            return false;
        last_ = insertPacked(line_, last_ ? last_ : header_, last_ ? RelCode::After : RelCode::FirstChild);
        return true;
    }

    /// At least the words that `make` takes for the rows of a stretch: a node and the pieces of each attribute line,
    /// a row's number and the line's own text included.
    static std::size_t wordsNeeded(const StretchRows& rows)
    {
        constexpr std::size_t pieceBytes = 12;
        constexpr std::size_t lineExtra = 32;
        return wordsPerNode * (rows.rowCount * (2 + lineExtra / pieceBytes) + rows.rowBytes / pieceBytes);
    }

private:
    bool hasRoomFor(std::size_t bytes) const
    {
        // Rows that take the nodes that a replaced sheet left free need no more room; one of its own size may.
        const bool grows = nodeStore.size() > storeSizeBefore_ || bytes / 3 > freeWordCount();
        if (grows && !storeHasRoomFor(bytes)) {
            refuse(how_, "!Cannot load \"%s\": there is no room for so many rows.\n");
            return false;
        }
        return true;
    }

    NodeId header_;
    const CsvImport& how_;
    std::string line_;
    std::string packedStart_ = [] {
        std::string start;
        appendPacked(start, dataRowLineStart);
        return start;
    }();
    NodeId last_ = 0;
    std::size_t storeSizeBefore_ = nodeStore.size();
};

bool isWithinCsvLimit(const std::string& path, std::int64_t size)
{
    if (size > maxCsvBytes)
        printOutf("!  Notice: \"%s\" exceeds the %d MB limit of this release (%d bytes); pd.read_csv in a Pad "
                  "reads such a file.\n",
                  path, maxCsvBytes >> 20, maxCsvBytes);
    return size <= maxCsvBytes;
}

std::optional<TextFile> readCsvFile(const std::string& path)
{
    if (!isWithinCsvLimit(path, fileSize(path).value_or(0)))
        return std::nullopt;
    auto text = readEncodedTextFile(path);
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
    const CsvDialect dialect{.dropQuotes = settings().sys2Flags.has(Sys2::DropCsvQuotes),
                             .programRows = true,
                             .longestRecord = longestCsvRecord};
    return {.source = path, .dialect = dialect, .wholeRecords = true, .notice = fmt::sprintf("Loading '%s'", path)};
}

/// The DataFrame and the recent-files entry of the sheet that a file of `size` bytes has become.
void settleFileSheet(const std::string& path, std::optional<FrameCells>& frameCells, std::size_t size)
{
    shell().frameState().canvasFlags.clear(CanvasFlag::SeriesSheet);
    if (frameCells)
        refreshSheetFrame(std::move(*frameCells));
    else
        refreshSheetFrame();
    if (size >= bytesWorthReturning)
        returnFreedMemory(); // the text, the old sheet and frame, and what Python read
    addRecentFile(path);
}

} // namespace

namespace {

/// Each row takes a node at least, and its text three bytes a word.
std::uint64_t leastWordsForRows(std::uint64_t textBytes, std::uint64_t records)
{
    return records * wordsPerNode + textBytes / 3;
}

} // namespace

bool storeCouldHold(std::uint64_t textBytes, std::uint64_t records)
{
    return leastWordsForRows(textBytes, records) < indexMask - storeReserve;
}

bool storeHasRoomForRows(std::uint64_t textBytes, std::uint64_t records)
{
    return nodeStore.size() - freeWordCount() + leastWordsForRows(textBytes, records) < indexMask - storeReserve;
}

/// Makes a row for each record, the records read on several threads. With `later_`, only the names row is made
/// until the sheet that the rows replace has gone: a long whole text that stays is then read again, its old DataFrame
/// gone too, and the rows of any other are kept meanwhile.
struct CsvImporter::Rows {
    Rows(const CsvImport& how, std::optional<FrameCells>* frameCells)
        : how_(how), frameCells_(frameCells), draft_(newNode()), maker_(draft_, how)
    {
        // A sheet of rows that is replaced makes room for the new one, unless the store could run out of room
        // before it has gone.
        const DataSlotId existing = findDataSlot(how.source);
        later_ = existing && dataSlots()[existing].rowCount > 1;
    }
    ~Rows() { freeSubtree(draft_); }

    /// The bytes of the text that its records took; nothing, after a message, when a record is too wide for a sheet
    /// or the node store has no room. With `moreFollows`, a record that may go on after the text is left for later.
    /// With `lasting`, the text is the whole of it and stays until `finish`.
    std::optional<std::size_t> add(std::string_view text, bool moreFollows, bool lasting)
    {
        // The rows of a text known to be short are made beside the old ones as the threads read it, which costs the
        // store little.
        if (addedBytes_ == 0 && (lasting || how_.wholeBytes))
            later_ = later_ && std::max(text.size(), how_.wholeBytes) >= bytesWorthReturning;
        if (!later_)
            reserveFor(text.size());
        if (addedBytes_ == 0)
            otherSeparator_ = otherSeparatorOf(text);
        std::size_t namesEnd = 0;
        if (!work_) {
            const auto names = addNamesRow(text, moreFollows);
            if (!names)
                return std::nullopt;
            namesEnd = *names;
            if (!work_) {
                addedBytes_ += namesEnd;
                return namesEnd;
            }
        }
        const std::string_view records = text.substr(namesEnd);
        std::optional<std::size_t> read;
        if (lasting && later_ && text.size() >= bytesWorthReturning) {
            // Read only to see that the text can be a sheet, since the rows must wait for the old ones to go.
            lasting_ = records;
            RecordWork check = *work_;
            check.keepRows = check.measure = false;
            check.frameNames.reset();
            read = readRecordsInParallel(records, moreFollows, check, [&](StretchRows& rows) { return admit(rows); });
        } else {
            read = readRecordsInParallel(records, moreFollows, *work_, [&](StretchRows& rows) { return take(rows); });
        }
        if (!read)
            return std::nullopt;
        addedBytes_ += namesEnd + *read;
        return namesEnd + *read;
    }

    NodeId finish()
    {
        CanvasGeometry& geometry = shell().canvasGeometry();
        const bool madeLater = later_ && storeHasRoomForWords(wordsNeeded_);
        if (later_ && !madeLater && !makeLater())
            return 0;
        if (lasting_ && frameCells_)
            forgetSheetFrame(sheetNameOf(how_.source)); // its sheet goes now

        Flags<SlotOpen> flags{SlotOpen::Replace, SlotOpen::Bare};
        flags.set(SlotOpen::KeepMarks, how_.keepMarks);
        const NodeId root = openDataSlot(how_.source, flags);
        if (root && madeLater && !makeLater()) {
            sizeSheetColumns(dataSlots().current); // what cannot be: the room was there
            return 0;
        }
        if (!root)
            return 0;
        adoptChildren(root, draft_);
        forgetSheetRows(root);
        if (work_) {
            if (how_.numberRows && number_ > 0) {
                // The widest number is the last.
                const std::string last = std::to_string(number_ - 1);
                const std::string_view field = last;
                extents_.include(std::span(&field, 1));
            }
            extents_.apply(dataSlots()[dataSlots().current], rowCount_);
        } else {
            sizeSheetColumns(dataSlots().current);
        }
        setPageExtents(geometry);
        if (work_ && frameCells_) {
            *frameCells_ = std::move(cells_);
            if (*frameCells_)
                (*frameCells_)->setOtherSeparator(otherSeparator_);
        }
        return root;
    }

private:
    /// Rows take about a word for two bytes of text where their fields are long, more where they are short. Room
    /// that no row takes is never touched and costs no memory, but growing the store later holds it twice while it
    /// is copied, and step by step would copy it several times: room for a word a byte is made at once. Freed nodes
    /// come first, so only the rest need room; a text that comes in pieces grows the store by half again at least,
    /// so that it is not copied for each piece.
    void reserveFor(std::size_t bytes)
    {
        const std::size_t words = std::max(bytes, addedBytes_ ? 0 : how_.wholeBytes);
        const std::size_t spare = freeWordCount() + nodeStore.capacity() - nodeStore.size();
        if (words > spare) {
            const std::size_t growth = std::max(words - freeWordCount(), addedBytes_ ? nodeStore.size() / 2 : 0);
            nodeStore.reserve(std::min<std::size_t>(nodeStore.size() + growth, indexMask));
        }
    }

    /// Makes the names row of the first record, and readies the reading of the others. Returns the bytes that it
    /// took; nothing, after a message, when it cannot be a sheet's.
    std::optional<std::size_t> addNamesRow(std::string_view text, bool moreFollows)
    {
        CsvRecords records(text, how_.dialect, recordCount_, moreFollows);
        if (!records.next())
            return records.bytesRead();
        recordCount_ = records.count();
        if (records.isTooLong()) {
            refuseTooLong();
            return std::nullopt;
        }
        const std::string row = (how_.numberRows ? "," : "") + std::string(records.fields());
        if (how_.wholeRecords && !fitsSheet(row)) {
            refuseTooWide(splitRow(row).size());
            return std::nullopt;
        }
        if (!maker_.make(row, false))
            return std::nullopt;

        RecordWork work{.dialect = how_.dialect, .numbered = how_.numberRows, .wholeRecords = how_.wholeRecords};
        if (frameCells_) {
            work.frameNames = sheetColumnNames(draft_);
            work.frameFields = frameFields(work.frameNames->size());
            cells_.emplace(*work.frameNames, work.frameFields);
        }
        extents_ = ColumnExtents(RowReader().fields(row, RowQuotes::Data));
        work_ = std::move(work);
        return records.bytesRead();
    }

    void refuseTooLong() const
    {
        refuse(how_, "!Cannot load \"%s\": record %d is longer than %d MB, the most that a sheet row holds.\n",
               recordCount_, how_.dialect.longestRecord >> 20);
    }
    void refuseTooWide(std::size_t fields) const
    {
        refuse(how_, "!Cannot load \"%s\": a record has %d fields, and a sheet holds at most %d columns.\n", fields,
               maxSheetColumns);
    }

    /// Whether the records of a stretch can be rows of the sheet.
    bool admit(const StretchRows& rows)
    {
        recordCount_ += rows.records;
        if (rows.tooLong)
            refuseTooLong();
        else if (rows.tooManyFields)
            refuseTooWide(rows.tooManyFields);
        else
            wordsNeeded_ += RowMaker::wordsNeeded(rows);
        readBytes_ += rows.bytesRead;
        if (readBytes_ >= nextNotice_) {
            shell().showNotice(fmt::sprintf("%s  %d bytes", how_.notice, readBytes_));
            nextNotice_ += bytesBetweenNotices;
        }
        return !rows.tooLong && !rows.tooManyFields;
    }

    /// Takes what the threads learnt of a stretch, and makes its rows or keeps them for later.
    bool take(StretchRows& rows)
    {
        if (!admit(rows))
            return false;
        if (rows.cells && cells_)
            cells_->appendRows(std::move(*rows.cells));
        extents_.merge(rows.extents);
        rowCount_ += static_cast<int>(rows.ends.size());
        if (!later_ || lasting_)
            return makeRows(rows);
        kept_.push_back(std::move(rows));
        kept_.back().cells.reset();
        return true;
    }

    bool makeRows(const StretchRows& rows)
    {
        bool made = true;
        std::array<char, 24> digits{};
        rows.forEachRow([&](std::string_view list, bool isProgram, bool isPacked) {
            if (!made)
                return;
            if (isProgram) {
                made = maker_.make(how_.numberRows ? "," + std::string(list) : std::string(list), true);
            } else if (!how_.numberRows) {
                made = isPacked ? maker_.makePackedData({list}) : maker_.makeData({list});
            } else {
                // A number and a comma are packed as they stand.
                const char* const end = std::to_chars(digits.begin(), digits.end(), number_++).ptr;
                const std::string_view number(digits.data(), end);
                made = isPacked ? maker_.makePackedData({number, ",", list}) : maker_.makeData({number, ",", list});
            }
        });
        return made;
    }

    /// Makes the rows that had to wait.
    bool makeLater()
    {
        if (lasting_) {
            // What the first reading learnt is learnt again.
            recordCount_ = 1;
            wordsNeeded_ = readBytes_ = 0;
            return readRecordsInParallel(*lasting_, false, *work_, [&](StretchRows& rows) { return take(rows); })
                .has_value();
        }
        bool made = true;
        for (StretchRows& rows : kept_)
            made = made && makeRows(std::exchange(rows, {}));
        kept_.clear();
        return made;
    }

    const CsvImport& how_;
    std::optional<FrameCells>* frameCells_;
    NodeId draft_;
    RowMaker maker_;
    bool later_ = false;
    std::optional<RecordWork> work_; ///< Once the names row is made.
    std::optional<std::string_view> lasting_;
    std::vector<StretchRows> kept_;
    ColumnExtents extents_;
    std::optional<FrameCells> cells_;
    int rowCount_ = 1;
    int number_ = 0;
    std::size_t wordsNeeded_ = 0;
    std::size_t addedBytes_ = 0;
    std::size_t readBytes_ = 0;
    std::size_t recordCount_ = 0;
    std::size_t nextNotice_ = bytesBetweenNotices;
    char otherSeparator_ = 0;
};

CsvImporter::CsvImporter(CsvImport how, std::optional<FrameCells>* frameCells) : how_(std::move(how))
{
    reloadColumnDigits();
    rows_ = std::make_unique<Rows>(how_, frameCells);
}

CsvImporter::~CsvImporter()
{
    rows_.reset();
    if (noticeShown_)
        shell().showNotice({});
}

bool CsvImporter::add(std::string_view text)
{
    return addPart(text, false).has_value();
}

bool CsvImporter::addWhole(std::string_view text)
{
    return addText(text, false, true).has_value();
}

std::optional<std::size_t> CsvImporter::addPart(std::string_view text, bool moreFollows)
{
    return addText(text, moreFollows, false);
}

std::optional<std::size_t> CsvImporter::addText(std::string_view text, bool moreFollows, bool lasting)
{
    if (!rows_)
        return std::nullopt;
    // A short text is read before a notice could be seen; a long one says at once that it is under way.
    bytesOffered_ += text.size();
    if (!noticeShown_ && std::max(bytesOffered_, how_.wholeBytes) >= bytesBetweenNotices) {
        shell().showNotice(how_.notice);
        noticeShown_ = true;
    }
    if (text.find('\0') != std::string_view::npos) {
        refuse(how_, "!Cannot load \"%s\": it is not text.\n");
        rows_.reset();
        return std::nullopt;
    }
    const auto taken = rows_->add(text, moreFollows, lasting);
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
    return importer.addWhole(text) ? importer.finish() : 0;
}

NodeId loadCsvToSheet(const std::string& path, std::optional<FrameCells>* frameCells)
{
    if (!canNameSheet(path))
        return 0;
    const auto file = readCsvFile(path);
    const NodeId root = file ? importCsvText(file->text, fileImport(path), frameCells) : 0;
    if (root)
        curSheetSlot().fileForm = {file->encoding, firstLineEnd(file->text).value_or("\n")};
    return root;
}

bool reopenCsvFile(const std::string& path)
{
    std::optional<FrameCells> frameCells;
    const NodeId root = loadCsvToSheet(path, &frameCells);
    if (!root)
        return false;
    // A sheet of the same name that went has left its slot, whose tree may be another's by now.
    for (DataSlot& sheet : dataSlots())
        if (sheet.reopened && sheet.reopened->root != sheet.root)
            sheet.reopened.reset();
    DataSlot& sheet = dataSlots().at(dataSlots().current);
    sheet.reopened.reset();
    if (frameCells)
        sheet.reopened.emplace(ReopenedFrame{root, std::move(*frameCells)});
    addRecentFile(path);
    return true;
}

void buildSheetFrames()
{
    const ScopedValue keepSheet(dataSlots().current, dataSlots().current);
    const ScopedValue ownSheets(shell().frameState().canvasFlags, canvasView().without(CanvasFlag::SeriesSheet));
    for (dataSlots().current = firstDataSlot; dataSlots().current.index() < dataSlotCount; ++dataSlots().current) {
        DataSlot& sheet = dataSlots().at(dataSlots().current);
        auto reopened = std::exchange(sheet.reopened, std::nullopt);
        if (!sheet.root || !sheetHasFrame(sheet))
            continue;
        if (reopened && reopened->root == sheet.root)
            refreshSheetFrame(std::move(reopened->cells));
        else
            refreshSheetFrame();
    }
    forgetReopenedFrames();
}

void forgetReopenedFrames()
{
    for (DataSlot& sheet : dataSlots())
        sheet.reopened.reset();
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
    : size_(size), how_(fileImport(path)), digits_(settings().sys4Flags.get(Sys4Word::columnDigits))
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
           digits_ == settings().sys4Flags.get(Sys4Word::columnDigits);
}

bool openCsvFile(const std::string& path, std::string_view bytes, const std::function<bool()>& written,
                 ArrivingCsvFile* arriving)
{
    if (arriving && arriving->isWhole(bytes)) {
        if (!written() || !arriving->importer_->finish())
            return false;
        // Each part was UTF-8.
        const bool marked = bytes.starts_with(utf8ByteOrderMark);
        curSheetSlot().fileForm = {marked ? TextEncoding::Utf8WithMark : TextEncoding::Utf8,
                                   firstLineEnd(bytes).value_or("\n")};
        settleFileSheet(path, arriving->frameCells_, bytes.size());
        return true;
    }
    if (!canNameSheet(path) || !isWithinCsvLimit(path, static_cast<std::int64_t>(bytes.size())))
        return false;
    // The text that the file reads as, without a copy where it is UTF-8.
    std::string decoded;
    std::string_view text = bytes;
    const TextEncoding encoding = encodingOf(bytes);
    if (encoding == TextEncoding::Utf8WithMark)
        text.remove_prefix(utf8ByteOrderMark.size());
    else if (encoding != TextEncoding::Utf8)
        text = decoded = decodeText(std::string(bytes), encoding);

    std::optional<FrameCells> frameCells;
    CsvImporter importer(fileImport(path), &frameCells);
    if (!importer.addWhole(text) || !written() || !importer.finish())
        return false;
    curSheetSlot().fileForm = {encoding, firstLineEnd(text).value_or("\n")};
    settleFileSheet(path, frameCells, bytes.size());
    return true;
}

} // namespace tavrik
