#include "frame/settings_files.h"

#include "elements/file_output.h"
#include "elements/messages.h"
#include "elements/readers.h"
#include "elements/xml_text.h"
#include "frame/data_root.h"
#include "frame/frame.h"
#include "frame/settings_values.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shell/folders.h"
#include "shell/shell.h"

#include <QDateTime>

#include <algorithm>
#include <cerrno>
#include <map>
#include <span>

namespace tavrik {

namespace {

constexpr std::string_view fileHead = "<vqzt rl=\"\">\n<vqzt rl=\"330\" id=\"Property\">\n";
constexpr std::string_view fileTail = "</vqzt>\n</vqzt>\n";
constexpr std::string_view settingRecord = "rl=\"130 ";
constexpr std::string_view symbolRecord = "rl=\"230 ";
/// Every start reads the keywords of the colouring, so every symbol file that the program writes holds them.
constexpr std::string_view keywordRecord = "rl=\"230 2\"";
constexpr std::string_view elementName = "vqzt";
constexpr std::string_view lineSpace = " \t\r\n";

constexpr SymList settingLists[] = {SymList::Settings};
constexpr SymList storedLists[] = {SymList::Keywords,     SymList::NamedValues, SymList::Spare4, SymList::PackedIcons,
                                   SymList::WebAddresses, SymList::SiteIcons,   SymList::Spare15};

/// The frame's, which every save and read of the settings files shares.
KnownFiles& known()
{
    return mainFrame().knownFiles();
}

void noteSeen(const std::string& path)
{
    known().lastSeen[path] = fileIdentity(path);
}

/// In a settings file the line break after the ";" that ends an item stays as it is, so that a list has one item to a
/// line. Every other control character becomes a reference, so that it comes back.
std::string escapeSetting(std::string_view value)
{
    std::string text;
    for (std::size_t at = 0; at < value.size(); ++at) {
        if (value[at] == '\n' && value.substr(0, at).ends_with(';'))
            text += '\n';
        else
            appendEscapedText(text, value.substr(at, 1));
    }
    return text;
}

/// The symbol file is read as an element file, which keeps the line breaks inside a value as they stand.
std::string escapeSymbol(std::string_view value)
{
    std::vector<std::string> lines;
    for (const std::string_view line : split(value, '\n'))
        lines.push_back(escapeText(line));
    return join(lines, "\n");
}

std::string renderLists(std::span<const SymList> lists, std::string_view record,
                        std::string (*escapeValue)(std::string_view))
{
    std::string text(fileHead);
    for (const SymList list : lists)
        for (const auto& [key, value] : listSymbols(list))
            text += fmt::sprintf("<vqzt %s%x\" id=\"%s\" cp=\"%s\"/>\n", record, static_cast<int>(list),
                                 escapeText(key), escapeValue(value));
    return text.append(fileTail);
}

void writeDataFile(std::string_view name, std::string_view text, std::vector<SaveFailure>& failures)
{
    const std::string path = joinPath(folders().szDataRoot, name);
    const auto seen = known().lastSeen.find(path);
    const auto refuse = [&](std::string reason) {
        failures.push_back({path, std::move(reason)});
        printOutf("!\"%s\" is not saved: %s.\n", path, failures.back().reason);
    };
    if (known().readOnly)
        refuse("this window started read-only for settings, while another used the data folder");
    else if (std::ranges::find(known().damagedInPlace, path) != known().damagedInPlace.end())
        refuse("it could not be read at the start, and is kept as it was");
    else if (const auto now = fileIdentity(path); now && seen != known().lastSeen.end() && seen->second != now)
        refuse("another program changed it after this one read it, and is not written over");
    else if (const std::error_code error = writeFileAtomic(path, text)) {
        failures.push_back({path, writeFailureReason(path, error)});
        reportSaveFailure(path, error);
    } else {
        noteSeen(path);
    }
}

/// The value of the next attribute that opens so; `text` moves past it.
std::optional<std::string_view> takeAttribute(std::string_view& text, std::string_view opening)
{
    const std::size_t start = text.find(opening);
    const std::size_t end = start == text.npos ? start : text.find('"', start + opening.size());
    if (end == text.npos)
        return std::nullopt;
    const std::string_view value = text.substr(0, end).substr(start + opening.size());
    text.remove_prefix(end + 1);
    return value;
}

/// The control characters of a file's layout go, but for the line break after the ";" that ends an item of a list.
std::string withoutControls(std::string_view value)
{
    std::string kept;
    for (const char c : value)
        if (static_cast<unsigned char>(c) >= ' ' || (c == '\n' && kept.ends_with(';')))
            kept += c;
    return kept;
}

std::optional<Symbol> parseRecord(std::string_view record)
{
    const auto key = takeAttribute(record, "id=\"");
    const auto escaped = takeAttribute(record, "cp=\"");
    if (!key || !escaped)
        return std::nullopt;
    // What references stand for stays; older files may end items with a reference to CR LF.
    const std::string value = xmlUnescape(withoutControls(*escaped), NumericRefs::Decode, CrLf::Kept);
    return Symbol{xmlUnescape(*key), replaceAll(value, ";\r\n", ";\n")};
}

/// The end of the tag that starts at `start`, outside its quoted values; npos when the text ends first, and the
/// position of a "<" that comes before it.
std::size_t tagEnd(std::string_view text, std::size_t start)
{
    for (std::size_t at = start + 1; at < text.size(); ++at) {
        if (text[at] == '"')
            at = std::min(text.find('"', at + 1), text.size());
        else if (text[at] == '>' || text[at] == '<')
            return at;
    }
    return text.npos;
}

bool isOurTag(std::string_view tag)
{
    return tag.starts_with(elementName) &&
           (tag.size() == elementName.size() || contains(" \t\r\n/", tag.substr(elementName.size(), 1)));
}

std::string damagedAt(std::size_t at, std::size_t start)
{
    return at == start ? "it is not a settings file"
                       : fmt::format("it holds something other than settings at byte {}", at);
}

/// Where a damaged file is put: beside it, under a name that says so and when.
std::string asideName(const std::string& path, int attempt)
{
    const std::string stamp = QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss").toStdString();
    const std::string count = attempt > 1 ? fmt::format("-{}", attempt) : "";
    return joinPath(folderOf(path), stemOf(path) + ".damaged-" + stamp + count + extensionOf(path));
}

/// Renames a damaged file so that nothing writes over it, and says where it went and what is read instead.
void setAside(const std::string& path, const std::string& reason, std::string_view instead)
{
    constexpr int attempts = 20;
    std::error_code error;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        const std::string aside = asideName(path, attempt);
        error = renameFile(path, aside);
        if (!error) {
            printOutf("!\"%s\" could not be read (%s); it is kept as \"%s\"%s.\n", path, reason, aside, instead);
            return;
        }
        if (error != std::errc::file_exists)
            break;
    }
    known().damagedInPlace.push_back(path);
    printOutf("!\"%s\" could not be read (%s), nor renamed (%s); it is left as it is, and not written over%s.\n", path,
              reason, error.message(), instead);
}

struct SettingsCopy {
    std::string path;
    std::string text;
    std::int64_t changed = 0;
};

/// A file of the data root as it was left, or nothing when it is missing or was found damaged and set aside. The
/// program never writes one without `record`, which `lacking` names. `instead` ends the message about a damaged one.
std::optional<SettingsCopy> readUsable(const std::string& path, std::string_view record, std::string_view lacking,
                                       std::string_view instead = {})
{
    auto bytes = readFile(path);
    if (!bytes) {
        const std::error_code error(errno, std::generic_category());
        if (error != std::errc::no_such_file_or_directory)
            setAside(path, error.message(), instead);
        return std::nullopt;
    }
    auto damage = settingsDamage(*bytes);
    if (!damage && !contains(*bytes, record))
        damage = fmt::format("it holds no {}", lacking);
    if (damage) {
        setAside(path, *damage, instead);
        return std::nullopt;
    }
    return SettingsCopy{path, decodeText(std::move(*bytes)), modificationTime(path).value_or(0)};
}

std::string installedPath(std::string_view name)
{
    return joinPath(seedFolder(), fileNameOf(name));
}

void applySettings(std::string_view text)
{
    for (const auto& [key, value] : parseSettings(text))
        shell().operations().execInset(key, value);
}

} // namespace

void keepSettingsFiles()
{
    known().readOnly = true;
}

std::vector<SaveFailure> saveSettings()
{
    // Each entry goes to the head of the list, so they are put from the last to the first.
    const std::vector<Symbol> settings = currentSettings();
    std::for_each(settings.rbegin(), settings.rend(),
                  [](const Symbol& setting) { putSymbol(setting.key, setting.value, SymList::Settings); });
    return writeSettingsFiles();
}

std::vector<SaveFailure> writeSettingsFiles()
{
    std::vector<SaveFailure> failures;
    const std::string settings = renderLists(settingLists, settingRecord, escapeSetting);
    writeDataFile(settingsCopyName, settings, failures);
    writeDataFile(settingsFileName, settings, failures);
    writeDataFile(symbolFileName, renderLists(storedLists, symbolRecord, escapeSymbol), failures);
    return failures;
}

std::vector<Symbol> parseSettings(std::string_view text)
{
    text = text.substr(0, text.find(symbolRecord));
    std::vector<Symbol> settings;
    for (std::size_t start = text.find(settingRecord); start != text.npos;) {
        const std::size_t next = text.find(settingRecord, start + 1);
        if (auto setting = parseRecord(text.substr(0, next).substr(start)))
            settings.push_back(std::move(*setting));
        start = next;
    }
    return settings;
}

std::optional<std::string> settingsDamage(std::string_view text)
{
    const std::size_t start = text.starts_with(utf8ByteOrderMark) ? utf8ByteOrderMark.size() : 0;
    const std::size_t first = text.find_first_not_of(lineSpace, start);
    if (first == text.npos)
        return "it is empty";
    int depth = 0;
    for (std::size_t at = first; at != text.npos; at = text.find_first_not_of(lineSpace, at)) {
        const std::size_t end = text[at] == '<' ? tagEnd(text, at) : at;
        if (end == text.npos)
            return "it is cut short";
        if (end == at || text[end] == '<')
            return damagedAt(end, first);
        const std::string_view tag = text.substr(at + 1, end - at - 1);
        if (tag.starts_with('/') && trimRight(tag.substr(1), lineSpace) == elementName && depth > 0)
            --depth;
        else if (isOurTag(tag))
            depth += tag.ends_with('/') ? 0 : 1;
        else if (!tag.starts_with('?'))
            return damagedAt(at, first);
        at = end + 1;
    }
    if (depth > 0)
        return "it is cut short";
    return std::nullopt;
}

void readSymbolFile(DocSlot& document)
{
    const std::string path = joinPath(folders().szDataRoot, symbolFileName);
    const std::string installed = installedPath(symbolFileName);
    const std::string instead = fmt::format(", and the installed \"{}\" is read in its place", installed);
    // A missing file was reported when it could not be copied into the data root.
    const bool usable = fileExists(path) && readUsable(path, keywordRecord, "keywords", instead);
    noteSeen(path);
    readElemFile(document, usable ? path : installed);
}

void loadSettingsFiles()
{
    const std::string main = joinPath(folders().szDataRoot, settingsFileName);
    const bool mainWasThere = fileExists(main);
    std::vector<SettingsCopy> copies;
    bool damaged = false;
    for (const std::string_view name : {settingsFileName, settingsCopyName}) {
        const std::string path = joinPath(folders().szDataRoot, name);
        const bool exists = fileExists(path);
        if (auto copy = readUsable(path, settingRecord, "settings"))
            copies.push_back(std::move(*copy));
        else
            damaged = damaged || exists;
        noteSeen(path); // after a damaged one was set aside
    }
    if (!mainWasThere)
        printOut("!Could not retrieve initially installed vqzt_set file.\n");

    // The newer copy is applied last, so that a copy which a failed save left stale never wins.
    std::ranges::stable_sort(copies, {}, &SettingsCopy::changed);
    if (copies.empty() && (damaged || !mainWasThere)) {
        const std::string installed = installedPath(settingsFileName);
        if (damaged)
            printOutf("!The settings are read from the installed \"%s\", as on a first start.\n", installed);
        applySettings(readTextFile(installed).value_or(""));
    } else if (damaged) {
        printOutf("!The settings are read from \"%s\".\n", copies.back().path);
    }
    for (const SettingsCopy& copy : copies)
        applySettings(copy.text);
}

} // namespace tavrik
