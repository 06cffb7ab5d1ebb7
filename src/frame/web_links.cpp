/*
 * Opens what a link element names and records texts in history documents. openWebLink looks at the
 * element's subtype bits first and then at the text, and hands it to one opener: a program, a
 * rule, the browser, a folder tree, a fetched page, a path into the element store or, failing
 * these, the word listing. Browser addresses and listed texts pass through addHistoryEntry, which
 * moves a dated text it already holds to the front. While an automaton runs, started programs are
 * waited for, and so is a browser whose helper listens.
 */
#include "frame/web_links.h"

#include "automata/browser_link.h"
#include "automata/interpreter.h"
#include "data/data_slots.h"
#include "data/line_ring.h"
#include "diagrams/doc_loaders.h"
#include "diagrams/maps_index.h"
#include "elements/attr_line.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/find_path.h"
#include "elements/messages.h"
#include "elements/slot_table.h"
#include "elements/symbols.h"
#include "elements/tree.h"
#include "elements/tree_edit.h"
#include "elements/word_counts.h"
#include "elements/xml_text.h"
#include "frame/web_access.h"
#include "panels/venue_expansion.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shell/cursor_kind.h"
#include "shell/edit_buffer.h"
#include "shell/interaction.h"
#include "shell/qt_text.h"
#include "shell/shell.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>
#include <charconv>
#include <map>

namespace tavrik {

namespace {

// The subtype bits of a link element.
constexpr int runsRuleBits = 0x01 | 0x08;
// Either bit is enough. openWebLink tests these before the rule bits, so an element with bits of
// both starts a program.
constexpr int startsProgramBits = 0x04 | 0x40;

constexpr std::string_view ruleMark = "^|";
// Separates the time from the text inside an entry's id. entryLine writes it and findEntry looks
// for it.
constexpr std::string_view entryMark = "^~";
// The slot row that indexText overwrites with the word listing.
constexpr int frequencyRow = 34;

// These values are written in hexadecimal as an element's `rl`, so groupType appears as "10" and
// textEntryKind as "421f".
constexpr int groupType = 0x10;
constexpr int plainEntryType = 3;
constexpr int textEntryKind = 0x421F;
constexpr int addressEntryKind = 0xF01F;
constexpr int automatonEntryKind = 3;
constexpr int otherEntryKind = 4;

// Compared exactly, so an addition must have the form that indexWords produces. These words are
// left out of the listing but still count towards its total.
const std::vector<std::string_view> stopWords = {
    "i",     "a",     "in",    "to",   "if",   "of",   "at",   "or",    "is",   "on",       "as",   "the",
    "and",   "can",   "are",   "for",  "you",  "that", "like", "from",  "also", "somewhat", "up",   "it",
    "but",   "how",   "its",   "ask",  "our",  "does", "here", "over",  "with", "this",     "they", "when",
    "these", "there", "their", "will", "be",   "he",   "my",   "she",   "them", "have",     "an",   "has",
    "see",   "was",   "than",  "then", "your", "am",   "not",  "about", "so",   "very",     "just", "been",
    "do",    "get",   "no",    "by",   "nbsp", "ago",  "ever", "all"};

// Minutes and seconds are padded to two digits and the rest isn't, as in 9:05:02.
std::string historyTime(const QDateTime& now)
{
    const QDate day = now.date();
    const QTime time = now.time();
    return fmt::format("{}/{}/{} {}:{:02}:{:02}", day.month(), day.day(), day.year(), time.hour(), time.minute(),
                       time.second());
}

std::string groupName(const QDateTime& now)
{
    const QDate day = now.date();
    const QTime time = now.time();
    const int number = time.second() + 4 * time.minute() + 240 * time.hour() + 5760 * day.day() + 178560 * day.month();
    // The largest value, at the end of a 31 December, is 2327095 or 238237 in hexadecimal, so six
    // digits always suffice.
    return fmt::format("S{:06x}", number);
}

int entryKindOf(std::string_view history)
{
    if (history == documents().name(textHistoryDocSlot))
        return textEntryKind;
    if (history == documents().name(addressHistoryDocSlot))
        return addressEntryKind;
    return history == "_Automatons" ? automatonEntryKind : otherEntryKind;
}

std::string entryLine(int kind, const std::string& time, std::string_view text)
{
    // The parts are escaped because they stand inside a quoted attribute. The text "x" at 9:05:02
    // gives an id that ends in "9:05:02^~x".
    return fmt::format("rl=\"{:x}\" id=\"{}{}{}\"", kind, escapeText(time), entryMark, escapeText(text));
}

/// Each entry added is a step of Undo, as any insertion in the canvas is.
NodeId insertEntry(std::string_view line, NodeId target, RelCode relation)
{
    const UndoBracket step(editedJournal());
    return insertNode(editedJournal(), line, target, relation);
}

NodeId historyRoot(std::string_view history)
{
    // The root is found through a lookup by the history's name, and its value is a node number in
    // hexadecimal.
    const auto value = dbLookup(fmt::format("<:1^{}>", history));
    if (!value)
        return noNode;
    try {
        // stoul throws when the value is no number or too large. Such a history counts as absent.
        return NodeId::fromWord(static_cast<Word>(std::stoul(*value, nullptr, 16)));
    } catch (const std::exception&) {
        return noNode;
    }
}

/// The group at the first level under the root that holds an entry of that text, and the entry.
std::pair<NodeId, NodeId> findEntry(NodeId root, std::string_view text)
{
    for (const NodeId group : children(root))
        for (const auto [entry, level] : subtree(group)) {
            // The id is stored escaped, so it is turned back into plain text before it is compared
            // with the caller's unescaped text.
            const std::string id = plainText(attrOf(entry, "id"));
            const std::size_t mark = id.find(entryMark);
            // Compares what follows the first mark, so the time plays no part. An id without a
            // mark can't match.
            if (mark != std::string::npos && std::string_view(id).substr(mark + entryMark.size()) == text)
                return {group, entry};
        }
    return {noNode, noNode};
}

/// Starts what a program link names. While an automaton runs it waits for the program, which may produce what the
/// run reads next; the window goes on drawing meanwhile.
void startProgram(const std::string& text)
{
    // Quotes keep a path with spaces in one word. The first word decides whether this is a program
    // with arguments.
    QStringList words = QProcess::splitCommand(toQString(text));
    const QFileInfo target(words.isEmpty() ? QString() : words.front());
    if (!target.isFile() || !target.isExecutable()) {
        // The whole text goes to the desktop here, not just its first word, since it may be a
        // document's path with spaces. A text without a scheme is taken for a local file.
        if (!QDesktopServices::openUrl(QUrl::fromUserInput(toQString(text), QString(), QUrl::AssumeLocalFile)))
            printOutf("!Cannot open \"%s\".\n", text);
        return;
    }
    const QString program = words.takeFirst();
    if (!programRuleRun().flags.has(AutoRunFlag::Running)) {
        // Outside a run the program is detached, so it lives on when this one ends.
        if (!QProcess::startDetached(program, words))
            printOutf("!Cannot start \"%s\".\n", text);
        return;
    }
    // The destructor of QProcess kills a process that still runs, so this function mustn't return
    // before the program has ended.
    QProcess process;
    process.start(program, words);
    // A program that fails to start never signals that it has finished, and the loop below would
    // wait for good.
    if (!process.waitForStarted()) {
        printOutf("!Cannot start \"%s\".\n", text);
        return;
    }
    printOutf("?Waiting for \"%s\" to end before the run goes on.\n", text);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void runNamedRule(const std::string& text)
{
    const std::size_t mark = text.find(ruleMark);
    // "note^|Total" runs the rule "Total". Without a mark the whole text is the name.
    const std::string name = mark == std::string::npos ? text : text.substr(mark + ruleMark.size());
    if (callRuleByName(name) == 0)
        printOutf("!There is no rule \"%s\".\n", name);
}

void openInBrowser(const std::string& address)
{
    // The address is recorded as it was written and before it is opened, so it enters the history
    // even if opening fails.
    addHistoryEntry(documents().name(addressHistoryDocSlot), address, true);
    const BusyCursor busy;
    RuleRun& run = programRuleRun();
    // The flag is taken and cleared in one step, so the reset happens once for a new browser. It
    // has to come before the address is opened: afterwards it could wipe out the signal that is
    // waited for below.
    if (std::exchange(run.newBrowser, false))
        resetBrowserSignal(BrowserSignal::Ready);
    // The scheme is added for opening alone. The history and the symbol list keep the address
    // without it.
    const std::string full = address.starts_with("www.") ? "http://" + address : address;
    if (!QDesktopServices::openUrl(QUrl(toQString(full))))
        printOutf("!Cannot open \"%s\".\n", full);
    // A helper in the browser says when the page is there; without one there is nothing to wait for.
    else if (browserHelperListens())
        waitForBrowserSignal(run, BrowserSignal::Ready, "report that the browser shows " + full);
    // Addresses opened by a run aren't offered as symbols. For the others, everything up to and
    // including "://" is cut off.
    if (!run.flags.has(AutoRunFlag::Running)) {
        const std::size_t scheme = address.find("://");
        putSymbol(scheme == std::string::npos ? address : address.substr(scheme + 3), "", SymList::WebAddresses);
    }
    shell().redraw(Pane::Diagram);
}

void showFolderTree(std::string folder)
{
    dropFolder(folder);
    refreshVenue(ExpandMode::Document);
}

/// Lists the nodes that a path into the element store selects.
void listStorePath(std::string text)
{
    std::string path = text;
    NodeId from = noNode; // a number that names no node leaves the path nowhere to start
    // A digit after the slash begins a node number in hexadecimal: "/1a2/x" starts at node 1a2
    // with the path "/x". "/abc" begins with a letter and is therefore looked up under the current
    // document, so a number such as a1f has to be written "/0a1f".
    if (text.size() < 2 || !isDigit(text[1])) {
        path = fmt::format("/{}{}", documents().current().name, text);
    } else {
        // When the whole text is digits the search returns npos, which min() turns into the
        // length, leaving an empty path.
        const std::size_t end = std::min(text.find_first_not_of("0123456789abcdefABCDEF", 1), text.size());
        Word number = 0;
        // A number too large for a Word is an error too and leaves `from` at noNode.
        if (std::from_chars(text.data() + 1, text.data() + end, number, 16).ec == std::errc())
            from = NodeId::fromWord(number);
        path = text.substr(end);
    }
    const auto nodes = selectPath(path, from);
    if (!nodes) {
        printOutf("!No document holds \"%s\".\n", path);
        return;
    }
    for (std::size_t index = 0; index < nodes->size(); ++index)
        printOutf("~%08x %05d:  <%s>\n", (*nodes)[index].word(), index, plainText(titleOf((*nodes)[index])));
    lineRing.clear();
    shell().redraw(Pane::Diagram);
}

void indexText(const std::string& text)
{
    EditBuffer& editBuffer = shell().interaction().edit;
    editBuffer.text = text;
    addHistoryEntry(documents().name(textHistoryDocSlot), text, true);
    SlotRow& listing = slotRow(frequencyRow);
    // Cleared first, so a text without words leaves the row empty instead of showing the previous
    // listing.
    listing.clear();
    for (const std::string& line : frequencyListing(text))
        listing.appendText(line);
}

} // namespace

std::string webAddressIn(std::string_view text)
{
    for (const std::string_view start : {"http://", "https://", "www."}) {
        const std::size_t at = text.find(start);
        if (at == std::string_view::npos)
            continue;
        std::size_t end = at;
        // The address ends at a space or control character. The cast keeps bytes above 127, which
        // a signed char would make negative, from ending it.
        while (end < text.size() && static_cast<unsigned char>(text[end]) > ' ')
            ++end;
        return std::string(text.substr(at, end - at));
    }
    return {};
}

void openWebLink(int row)
{
    const std::string text = plainText(getElemCode(row));
    const int subtype = elem(row).subtype;
    if (subtype & startsProgramBits)
        return startProgram(text);
    if (subtype & runsRuleBits)
        return runNamedRule(text);
    // An address anywhere in the text is enough, so a sentence that contains one opens the
    // browser.
    if (std::string address = webAddressIn(text); !address.empty())
        return openInBrowser(address);
    // Must come before the test for a leading slash, which would take an existing folder for a
    // path into the store.
    if (text.ends_with('/') && folderExists(text))
        return showFolderTree(text);
    if (text.starts_with("file://"))
        return addLinkPage("", "http" + text.substr(4));
    if (text.starts_with('/'))
        return listStorePath(text);
    indexText(text);
}

void addHistoryEntry(std::string_view history, std::string_view text, bool dated)
{
    const NodeId root = historyRoot(history);
    // A history that has no root records nothing and says nothing.
    if (root == noNode)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    const std::string time = historyTime(now);
    const int kind = entryKindOf(history);
    if (const auto [group, entry] = findEntry(root, text); entry) {
        // A text already there gets a new time and kind in place.
        setLine(entry, entryLine(kind, time, text));
        // Its whole group moves to the front, unless it is there already, in which case it would
        // be placed before itself.
        if (const NodeId front = firstChild(root); front != group)
            moveSubtree(group, front, RelCode::Before);
        return;
    }
    // A dated text gets a group of its own, which receives the entry below. An undated one is a
    // single element directly under the root.
    const std::string line = dated ? fmt::format("rl=\"{:x}\" id=\"{}\"", groupType, groupName(now))
                                   : fmt::format("rl=\"{:x}\" id=\"{}\"", plainEntryType, escapeText(text));
    const NodeId front = firstChild(root);
    // An empty history has no first child to insert before, so the new element becomes the root's
    // only child.
    const NodeId added =
        front != noNode ? insertEntry(line, front, RelCode::Before) : insertEntry(line, root, RelCode::OnlyChild);
    // insertEntry brackets each insertion by itself, so a new dated text takes two steps of Undo.
    if (dated)
        insertEntry(entryLine(kind, time, text), added, RelCode::OnlyChild);
}

std::vector<std::string> frequencyListing(std::string_view text)
{
    std::vector<std::string> order;
    std::map<std::string, int, std::less<>> counts;
    int total = 0;
    for (std::string& word : indexWords(text)) {
        // Counted before the stop words are skipped, so shares are percentages of all words in the
        // text.
        ++total;
        if (std::find(stopWords.begin(), stopWords.end(), word) != stopWords.end())
            continue;
        // The listing keeps the order of first appearance within a band. The map has copied its
        // key by the time the word is moved away.
        if (counts[word]++ == 0)
            order.push_back(std::move(word));
    }
    std::vector<std::string> lines;
    // Without words there is nothing to list, and the division below would be by zero.
    if (total == 0)
        return lines;
    // Bands of five percent run outwards from one half: the first pass takes shares of 46 to 55,
    // the last 1 to 5 and 96 to 100. A word that makes up 3 of 10 words has share 30, falls in the
    // pass with threshold 30 and gets the number (55 - 30) / 5 = 5.
    for (int threshold = 50; threshold >= 5; threshold -= 5)
        for (const std::string& word : order) {
            // Integer division rounds down, so 1 of 3 gives 33. A word below one percent gets 0,
            // which lies in no band, and is left out.
            const int share = counts[word] * 100 / total;
            if ((threshold - 5 < share && share <= threshold) || (100 - threshold < share && share <= 105 - threshold))
                lines.push_back(fmt::format("{:<20}{:2}  %{}", word, (55 - threshold) / 5, share));
        }
    return lines;
}

void addLinkPage(std::string_view marker, std::string_view text)
{
    // Asked first, so that no page is fetched that couldn't be given a slot.
    if (!roomForDocument())
        return;
    const std::string plain = plainText(text);
    const std::size_t at = plain.find(marker);
    // A marker that isn't in the text leaves the address empty, which the test of the scheme then
    // reports.
    std::string address = at == std::string::npos ? "" : plain.substr(at + marker.size());
    // Cuts the address at the first control character, such as a line break. Spaces stay in it.
    address = address.substr(0, std::find_if(address.begin(), address.end(), [](char c) {
                                    return static_cast<unsigned char>(c) < ' ';
                                }) - address.begin());
    if (!address.starts_with("http://") && !address.starts_with("https://")) {
        printOutf("!Not a web address: \"%s\".\n", address);
        return;
    }
    const std::string path = privateFilePath(".html");
    // The fetch comes before any change to the document table, so a failure leaves no half-made
    // document behind.
    if (!shell().httpGetFile(address, path))
        return;
    // The new document takes the position just past the last user document, and userEnd then grows
    // to include it.
    const DocSlotId slot = documents().userEnd;
    ++documents().userEnd;
    documents().init(slot, address, path);
    reloadDoc(slot);
}

} // namespace tavrik
