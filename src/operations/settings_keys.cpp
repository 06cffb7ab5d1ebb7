#include "operations/words.h"

#include "data/cell_number.h"
#include "data/recent_files.h"
#include "diagrams/maps_index.h"
#include "documents/document.h"
#include "elements/element.h"
#include "elements/messages.h"
#include "elements/scan.h"
#include "platform/text.h"
#include "pylink/interpreters.h"
#include "shell/flag_words.h"
#include "shell/folders.h"
#include "shell/settings.h"
#include "shell/state.h"

namespace tavrik {

namespace {

constexpr int decimal = 10;
constexpr int hexadecimal = 16;
constexpr std::size_t longestEbnfOperator = 7;

/// When a saved text replaces the present one.
enum class Take {
    Always,
    UnlessEmpty,
    IfReopening, ///< the files of the last run; otherwise the path is emptied
};

struct TextKey {
    std::string_view name;
    std::string& target;
    Take take;
};

const TextKey textKeys[] = {
    {"pydir=", interpList, Take::Always},
    {"user.szDiagFiles", szDiagFiles, Take::Always},
    {"user.szDataFiles", szDataFiles, Take::Always},
    {"user.python", interpList, Take::UnlessEmpty},
    {"user.szPath", szPath, Take::UnlessEmpty},
    {"user.szVQZT", szVQZT, Take::UnlessEmpty},
    {"user.szRTF", szRTF, Take::UnlessEmpty},
    {"user.szXML", szXML, Take::UnlessEmpty},
    {"user.szCSV", szCSV, Take::UnlessEmpty},
    {"user.szPsst", szPsst, Take::UnlessEmpty},
    {"user.szMaps", mapsPath, Take::UnlessEmpty},
    {"user.szReport", szReportFile, Take::UnlessEmpty},
    {"user.szGuide", guideRtfPath, Take::UnlessEmpty},
    {"user.szTrace", traceRtfPath, Take::UnlessEmpty},
    {"user.bridge", szBridge, Take::UnlessEmpty},
    {"user.mimic", szDllPath, Take::UnlessEmpty},
    {"user.marketplace", marketplaceDomain, Take::UnlessEmpty},
    {"user.searchengine", searchEngineDomain, Take::UnlessEmpty},
    {"user.clearance", gateClearance, Take::UnlessEmpty},
    {"user.lastpy", padFilePath[0], Take::IfReopening},
    {"user.lastpy1", padFilePath[1], Take::IfReopening},
    {"user.lastpy2", padFilePath[2], Take::IfReopening},
    {"user.lastpy3", padFilePath[3], Take::IfReopening},
    {"user.szPAD", szPAD, Take::IfReopening},
    {"user.lastreport", szReportFile, Take::IfReopening},
    {"user.lastguide", guideRtfPath, Take::IfReopening},
    {"user.lasttrace", traceRtfPath, Take::IfReopening},
};

void applyText(const TextKey& key, std::string_view value)
{
    if (key.take == Take::IfReopening && !sys1Flags.has(Sys1::ReopenPads))
        key.target.clear();
    else if (key.take != Take::UnlessEmpty || !value.empty())
        key.target = value;
}

/// Reads blank-separated numbers until one does not parse; the remaining targets keep their values.
void readNumbers(std::string_view value, int base, std::initializer_list<int*> targets)
{
    for (int* target : targets) {
        value = trimLeft(value);
        const std::string_view digits = value.substr(0, value.find(' '));
        const auto number = parseInt(digits, base);
        if (!number)
            return;
        *target = static_cast<int>(*number);
        value.remove_prefix(digits.size());
    }
}

Word hexWord(std::string_view value)
{
    value = trimLeft(value);
    return scanHex(value);
}

template <auto& flags>
void readFlags(const WordCall& call)
{
    flags = flags.fromRaw(hexWord(call.value));
}

void readDisplayFormat(const WordCall& call)
{
    sys4Flags.raw = hexWord(call.value);
    reloadColumnDigits();
}

template <Rect& rect>
void readRect(const WordCall& call)
{
    readNumbers(call.value, hexadecimal, {&rect.left, &rect.top, &rect.right, &rect.bottom});
}

template <int vista>
void readVista(const WordCall& call)
{
    readNumbers(call.value, decimal, {&vistaWidthShare[vista], &vistaHeightShare[vista]});
}

void readInterpreters(const WordCall& call)
{
    auto& all = padInterp;
    readNumbers(call.value, hexadecimal, {&all[0], &all[1], &all[2], &all[3], &all[4], &all[5]});
}

void readPadLanguages(const WordCall& call)
{
    const std::size_t open = call.value.find('[');
    const std::string_view list = open == std::string_view::npos ? "" : call.value.substr(open + 1);
    const auto items = split(list.substr(0, list.find(']')), ',');
    for (std::size_t pad = 0; pad < padLang.size(); ++pad)
        padLang[pad] = pad < items.size() ? items[pad] : "";
}

template <std::string& text>
void readEbnfOperator(const WordCall& call)
{
    if (characterCount(call.value) > longestEbnfOperator)
        printOutf("!Error(szCpy): Larger than buffer size 0x%x\n", longestEbnfOperator + 1);
    else if (!call.value.empty())
        text = call.value;
}

/// Each item is ended by ";".
template <std::vector<std::string>& list>
void readList(const WordCall& call)
{
    const auto items = splitItems(call.value, ';');
    list.assign(items.begin(), items.end() - (items.back().empty() ? 1 : 0));
}

constexpr NamedWord parsedKeys[] = {
    {"sys1flg", readFlags<sys1Flags>},
    {"sys2flg", readFlags<sys2Flags>},
    {"sys3flg", readFlags<sys3Flags>},
    {"sys4flg", readDisplayFormat},
    {"sys5flg", readFlags<sys5Flags>},
    {"close.state", [](const WordCall& call) { closeState = leadingInt(call.value); }},
    {"tavrik.rect", readRect<frameRect>},
    {"strect.rect", readRect<strectRect>},
    {"lrect.rect", readRect<savedFrameRect>},
    {"user.values",
     [](const WordCall& call) {
         readNumbers(call.value, hexadecimal, {&elem(0).x, &elem(0).y});
     }},
    {"user.pyver", readInterpreters},
    {"user.vista0", readVista<0>},
    {"user.vista1", readVista<1>},
    {"user.vista2", readVista<2>},
    {"user.vista3", readVista<3>},
    {"user.editor", readPadLanguages},
    {"EBNF_assign", readEbnfOperator<szEbnfAssign>},
    {"EBNF_concat", readEbnfOperator<szEbnfConcat>},
    {"EBNF_termin", readEbnfOperator<szEbnfTermin>},
    {"user.szVenues", readList<panelsToReopen>},
    {"user.szDiagURLs", readList<diagramUrls>},
    {"user.policy", readList<policyEntries>},
    {"user.szRecentFiles", [](const WordCall& call) { restoreRecentFiles(call.value); }},
    {"tavrik.state", [](const WordCall& call) { debugMode = debugMode || call.value == "deBug"; }},
};

} // namespace

WordResult applySettingsKey(std::string_view key, std::string_view value)
{
    const TextKey* text = findNamed(textKeys, key);
    if (!text)
        return runWord(parsedKeys, key, {value});
    applyText(*text, value);
    return WordResult::Done;
}

} // namespace tavrik
