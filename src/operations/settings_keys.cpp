/*
 * Puts saved settings back, one key and value at a time. applySettingsKey looks in textKeys first,
 * where an entry pairs a string with a rule for replacing it; other keys go to parsedKeys, whose
 * functions parse the value themselves. The order of the keys matters: the texts marked
 * IfReopening consult a flag that "sys1flg" sets, so that key has to be applied before them.
 * Values that are missing or unreadable mostly leave the present setting alone.
 */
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
// Counted in characters. The message in readEbnfOperator names this plus one, 0x8, as the buffer
// size.
constexpr std::size_t longestEbnfOperator = 7;

/// When a saved text replaces the present one.
enum class Take {
    // An empty saved text replaces the present one too.
    Always,
    UnlessEmpty,
    IfReopening, ///< the files of the last run; otherwise the path is emptied
};

// The target is a function rather than a pointer, so the string is looked up when the key is
// applied and the table can be constexpr.
struct TextKey {
    std::string_view name;
    std::string& (*target)();
    Take take;
};

/// A text of the settings.
template <auto member>
std::string& saved()
{
    return settings().*member;
}

// The pad number is a template argument so that each pad yields a plain function that fits
// TextKey.
template <int pad>
std::string& padFile()
{
    return settings().padFilePath.at(pad);
}

std::string& currentFolder()
{
    return folders().szPath;
}

std::string& mapsFile()
{
    return mapsPath;
}

// Some strings have two keys, and then the key applied last decides. "user.szReport" and
// "user.lastreport" share one path: without reopening, the second empties it even if the first has
// just filled it.
constexpr TextKey textKeys[] = {
    {"pydir=", saved<&Settings::interpList>, Take::Always},
    {"user.szDiagFiles", saved<&Settings::szDiagFiles>, Take::Always},
    {"user.szDataFiles", saved<&Settings::szDataFiles>, Take::Always},
    {"user.python", saved<&Settings::interpList>, Take::UnlessEmpty},
    {"user.szPath", currentFolder, Take::UnlessEmpty},
    {"user.szVQZT", saved<&Settings::szVQZT>, Take::UnlessEmpty},
    {"user.szRTF", saved<&Settings::szRTF>, Take::UnlessEmpty},
    {"user.szXML", saved<&Settings::szXML>, Take::UnlessEmpty},
    {"user.szCSV", saved<&Settings::szCSV>, Take::UnlessEmpty},
    {"user.szPsst", saved<&Settings::szPsst>, Take::UnlessEmpty},
    {"user.szMaps", mapsFile, Take::UnlessEmpty},
    {"user.szReport", saved<&Settings::szReportFile>, Take::UnlessEmpty},
    {"user.szGuide", saved<&Settings::guideRtfPath>, Take::UnlessEmpty},
    {"user.szTrace", saved<&Settings::traceRtfPath>, Take::UnlessEmpty},
    {"user.bridge", saved<&Settings::szBridge>, Take::UnlessEmpty},
    {"user.mimic", saved<&Settings::szDllPath>, Take::UnlessEmpty},
    {"user.marketplace", saved<&Settings::marketplaceDomain>, Take::UnlessEmpty},
    {"user.searchengine", saved<&Settings::searchEngineDomain>, Take::UnlessEmpty},
    {"user.clearance", saved<&Settings::gateClearance>, Take::UnlessEmpty},
    {"user.lastpy", padFile<0>, Take::IfReopening},
    {"user.lastpy1", padFile<1>, Take::IfReopening},
    {"user.lastpy2", padFile<2>, Take::IfReopening},
    {"user.lastpy3", padFile<3>, Take::IfReopening},
    {"user.szPAD", saved<&Settings::szPAD>, Take::IfReopening},
    {"user.lastreport", saved<&Settings::szReportFile>, Take::IfReopening},
    {"user.lastguide", saved<&Settings::guideRtfPath>, Take::IfReopening},
    {"user.lasttrace", saved<&Settings::traceRtfPath>, Take::IfReopening},
};

void applyText(const TextKey& key, std::string_view value)
{
    // The flag is read at this moment, so a later "sys1flg" does not change what was decided here.
    // With reopening on, an empty value is stored as well, since just UnlessEmpty guards against
    // it.
    if (key.take == Take::IfReopening && !settings().sys1Flags.has(Sys1::ReopenPads))
        key.target().clear();
    else if (key.take != Take::UnlessEmpty || !value.empty())
        key.target() = value;
}

/// Reads blank-separated numbers until one does not parse; the remaining targets keep their values.
void readNumbers(std::string_view value, int base, std::initializer_list<int*> targets)
{
    // In base 16, "10 20 zz 5" sets the first two targets to 16 and 32 and stops at "zz"; the 5 is
    // not reached. A value with too few numbers ends the same way, and numbers beyond the last
    // target are ignored.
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

// The saved word replaces the flags as a whole; bits set before are not merged in.
template <auto member>
void readFlags(const WordCall& call)
{
    auto& flags = settings().*member;
    flags = flags.fromRaw(hexWord(call.value));
}

void readDisplayFormat(const WordCall& call)
{
    // The digits of the columns depend on these flags, so they are reloaded after the new word is
    // in place.
    settings().sys4Flags.raw = hexWord(call.value);
    reloadColumnDigits();
}

template <Rect Settings::*member>
void readRect(const WordCall& call)
{
    Rect& rect = settings().*member;
    // Four hexadecimal numbers in the order left, top, right, bottom. A short value changes just
    // the first edges.
    readNumbers(call.value, hexadecimal, {&rect.left, &rect.top, &rect.right, &rect.bottom});
}

template <int vista>
void readVista(const WordCall& call)
{
    // Width comes first, then height, in decimal, unlike the rectangles.
    readNumbers(call.value, decimal, {&settings().vistaWidthShare[vista], &settings().vistaHeightShare[vista]});
}

void readInterpreters(const WordCall& call)
{
    auto& all = settings().padInterp;
    // Six hexadecimal numbers, one for each of the pads 0 to 5.
    readNumbers(call.value, hexadecimal, {&all[0], &all[1], &all[2], &all[3], &all[4], &all[5]});
}

void readPadLanguages(const WordCall& call)
{
    const std::size_t open = call.value.find('[');
    // What stands before "[" is ignored. "[Python,R]" gives pad 0 "Python" and pad 1 "R", and the
    // pads after them are emptied. Without a "[" the list is empty.
    const std::string_view list = open == std::string_view::npos ? "" : call.value.substr(open + 1);
    const auto items = split(list.substr(0, list.find(']')), ',');
    for (std::size_t pad = 0; pad < settings().padLang.size(); ++pad)
        settings().padLang[pad] = pad < items.size() ? items[pad] : "";
}

template <std::string Settings::*member>
void readEbnfOperator(const WordCall& call)
{
    std::string& text = settings().*member;
    // An operator of eight or more characters is refused with a message, and an empty one is
    // passed over silently; in both cases the present operator stays.
    if (characterCount(call.value) > longestEbnfOperator)
        printOutf("!Error(szCpy): Larger than buffer size 0x%x\n", longestEbnfOperator + 1);
    else if (!call.value.empty())
        text = call.value;
}

/// Each item is ended by ";".
template <std::vector<std::string> Settings::*member>
void readList(const WordCall& call)
{
    std::vector<std::string>& list = settings().*member;
    const auto items = splitItems(call.value, ';');
    // The ";" after the last item leaves an empty piece, which is dropped: "a;b;" gives two items.
    // Text without the final ";" keeps its last item, so "a;b" gives two as well.
    list.assign(items.begin(), items.end() - (items.back().empty() ? 1 : 0));
}

// Each function receives the text after the key as call.value. "tavrik.state" can switch debug
// mode on but not off: a value other than "deBug" leaves the mode as it was.
constexpr NamedWord parsedKeys[] = {
    {"sys1flg", readFlags<&Settings::sys1Flags>},
    {"sys2flg", readFlags<&Settings::sys2Flags>},
    {"sys3flg", readFlags<&Settings::sys3Flags>},
    {"sys4flg", readDisplayFormat},
    {"sys5flg", readFlags<&Settings::sys5Flags>},
    {"close.state", [](const WordCall& call) { settings().closeState = leadingInt(call.value); }},
    {"tavrik.rect", readRect<&Settings::frameRect>},
    {"strect.rect", readRect<&Settings::strectRect>},
    {"lrect.rect", readRect<&Settings::savedFrameRect>},
    {"user.values",
     [](const WordCall& call) {
         // These two numbers belong to element row 0, not to the settings.
         readNumbers(call.value, hexadecimal, {&elem(0).x, &elem(0).y});
     }},
    {"user.pyver", readInterpreters},
    {"user.vista0", readVista<0>},
    {"user.vista1", readVista<1>},
    {"user.vista2", readVista<2>},
    {"user.vista3", readVista<3>},
    {"user.editor", readPadLanguages},
    {"EBNF_assign", readEbnfOperator<&Settings::szEbnfAssign>},
    {"EBNF_concat", readEbnfOperator<&Settings::szEbnfConcat>},
    {"EBNF_termin", readEbnfOperator<&Settings::szEbnfTermin>},
    {"user.szVenues", readList<&Settings::panelsToReopen>},
    {"user.szDiagURLs", readList<&Settings::diagramUrls>},
    {"user.policy", readList<&Settings::policyEntries>},
    {"user.szRecentFiles", [](const WordCall& call) { restoreRecentFiles(call.value); }},
    {"tavrik.state",
     [](const WordCall& call) { settings().debugMode = settings().debugMode || call.value == "deBug"; }},
};

} // namespace

WordResult applySettingsKey(std::string_view key, std::string_view value)
{
    const TextKey* text = findNamed(textKeys, key);
    // The call carries just the value, so functions in parsedKeys can't count on parameters. A key
    // in neither table gets whatever runWord answers for an unknown word.
    if (!text)
        return runWord(parsedKeys, key, {value});
    applyText(*text, value);
    return WordResult::Done;
}

} // namespace tavrik
