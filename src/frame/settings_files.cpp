#include "frame/settings_files.h"

#include "elements/file_output.h"
#include "elements/messages.h"
#include "elements/xml_text.h"
#include "frame/settings_values.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shell/folders.h"
#include "shell/shell.h"

#include <algorithm>
#include <span>

namespace tavrik {

namespace {

constexpr std::string_view fileHead = "<vqzt rl=\"\">\n<vqzt rl=\"330\" id=\"Property\">\n";
constexpr std::string_view fileTail = "</vqzt>\n</vqzt>\n";
constexpr std::string_view settingRecord = "rl=\"130 ";
constexpr std::string_view symbolRecord = "rl=\"230 ";

/// A file of this size or less cannot hold a record.
constexpr std::size_t emptyFileSize = 30;

constexpr SymList settingLists[] = {SymList::Settings};
constexpr SymList storedLists[] = {SymList::Keywords,     SymList::NamedValues, SymList::Spare4, SymList::PackedIcons,
                                   SymList::WebAddresses, SymList::SiteIcons,   SymList::Spare15};

/// Line breaks stay as they are, so that a list has one item to a line.
std::string escapeValue(std::string_view value)
{
    std::vector<std::string> lines;
    for (const std::string_view line : split(value, '\n'))
        lines.push_back(escapeText(line));
    return join(lines, "\n");
}

std::string renderLists(std::span<const SymList> lists, std::string_view record)
{
    std::string text(fileHead);
    for (const SymList list : lists)
        for (const auto& [key, value] : listSymbols(list))
            text += fmt::sprintf("<vqzt %s%x\" id=\"%s\" cp=\"%s\"/>\n", record, static_cast<int>(list),
                                 escapeText(key), escapeValue(value));
    return text.append(fileTail);
}

void writeDataFile(std::string_view name, std::string_view text)
{
    const std::string path = joinPath(szDataRoot, name);
    if (const std::error_code error = writeFileAtomic(path, text))
        reportSaveFailure(path, error);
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

std::optional<Symbol> parseRecord(std::string_view record)
{
    const auto key = takeAttribute(record, "id=\"");
    const auto escaped = takeAttribute(record, "cp=\"");
    if (!key || !escaped)
        return std::nullopt;
    std::string value = xmlUnescape(*escaped);
    std::erase_if(value, [](unsigned char c) { return c < ' '; });
    return Symbol{xmlUnescape(*key), std::move(value)};
}

bool loadSettings(std::string_view name)
{
    const auto text = readTextFile(joinPath(szDataRoot, name));
    if (!text || text->size() <= emptyFileSize)
        return false;
    for (const auto& [key, value] : parseSettings(*text))
        shell().operations().execInset(key, value);
    return true;
}

} // namespace

void saveSettings()
{
    // Each entry goes to the head of the list, so they are put from the last to the first.
    const std::vector<Symbol> settings = currentSettings();
    std::for_each(settings.rbegin(), settings.rend(),
                  [](const Symbol& setting) { putSymbol(setting.key, setting.value, SymList::Settings); });
    writeSettingsFiles();
}

void writeSettingsFiles()
{
    const std::string settings = renderLists(settingLists, settingRecord);
    writeDataFile(settingsCopyName, settings);
    writeDataFile(settingsFileName, settings);
    writeDataFile(symbolFileName, renderLists(storedLists, symbolRecord));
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

void loadSettingsFiles()
{
    if (!loadSettings(settingsFileName))
        printOut("!Could not retrieve initially installed vqzt_set file.\n");
    loadSettings(settingsCopyName);
}

} // namespace tavrik
