/*
 * Turns the live state of the program into name and text pairs that a later start can read back.
 * Part of the values are copied from the settings object, while the open diagrams, data files and
 * panels are gathered from their own tables at the moment of the call. The helpers each produce
 * the text of one value, and the single public function puts them together in a fixed order.
 * Numbers become hexadecimal words, and lists become items parted by a semicolon and a line break.
 */
#include "frame/settings_values.h"

#include "data/data_slots.h"
#include "data/recent_files.h"
#include "diagrams/maps_index.h"
#include "documents/document.h"
#include "elements/documents.h"
#include "elements/slot_table.h"
#include "panels/panel_table.h"
#include "platform/text.h"
#include "pylink/interpreters.h"
#include "shell/flag_words.h"
#include "shell/folders.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"

#include <fmt/format.h>

namespace tavrik {

namespace {

// Follows each item in the two file lists, but only stands between items where join is used, so a
// joined list has no such mark after its last item.
constexpr std::string_view itemEnd = ";\n";

/// 32-bit words in hexadecimal, with blanks between them.
template <typename... Numbers>
std::string hexWords(Numbers... numbers)
{
    // The words carry no prefix and no padding: 16 and 255 give "10 ff".
    return join(std::array{fmt::format("{:x}", static_cast<Word>(numbers))...}, " ");
}

std::string rectValue(const Rect& rect)
{
    return hexWords(rect.left, rect.top, rect.right, rect.bottom);
}

std::string vistaValue(int vista)
{
    // The last two of the four numbers are fixed zeros. The lookups with at() throw for a vista
    // that has no share.
    return fmt::format("{} {} 0 0", settings().vistaWidthShare.at(vista), settings().vistaHeightShare.at(vista));
}

std::string openDiagramFiles()
{
    std::string list;
    // userEnd itself is not a tab, so when firstTab equals userEnd the list comes out empty.
    for (DocSlotId slot = documents().firstTab; slot < documents().userEnd; ++slot)
        list.append(documents().slot(slot).path).append(itemEnd);
    return list;
}

std::string openDataFiles()
{
    std::string list;
    // The two sheets with fixed names are left out because reopenSheets opens them by name at each
    // start. Sheets that did not come from a .csv file have nothing to be reopened from here.
    for (const DataSlot& slot : dataSlots())
        if (slot.root && slot.name != seriesSheetName && slot.name != tableSheetName &&
            endsWithNoCase(slot.sourcePath, ".csv"))
            list.append(slot.sourcePath).append(itemEnd);
    return list;
}

/// The menu paths of the open panels. One that no venue menu opened cannot be reopened.
std::string openPanelPaths()
{
    std::vector<std::string> paths;
    for (int panel = 0; panel < panelCount; ++panel)
        if (std::string path = slotRow(menuPathSlot).text(panelTable.at(panel).menuEntry); !path.empty())
            paths.push_back(std::move(path));
    return join(paths, itemEnd);
}

} // namespace

// Call this while documents, data slots and panels are still open: their lists are read from the
// live tables, and after a teardown they would come out empty.
std::vector<Symbol> currentSettings()
{
    const Settings& saved = settings();
    // Some fields go out under two names: the trace path, for example, is both user.lasttrace and
    // user.szTrace. A change to such a field's text has to reach both entries.
    return {
        {"sys1flg", hexWords(saved.sys1Flags.raw())},
        {"sys2flg", hexWords(saved.sys2Flags.raw())},
        {"sys3flg", hexWords(saved.sys3Flags.raw())},
        {"sys4flg", hexWords(saved.sys4Flags.raw)},
        {"sys5flg", hexWords(saved.sys5Flags.raw())},
        {"user.szVenues", openPanelPaths()},
        {"user.policy", join(saved.policyEntries, itemEnd)},
        {"user.szDiagURLs", join(saved.diagramUrls, itemEnd)},
        {"user.szRecentFiles", recentFilesSetting()},
        {"user.szDataFiles", openDataFiles()},
        {"user.szDiagFiles", openDiagramFiles()},
        {"tavrik.version", hexWords(versionWord)},
        {"close.state", std::to_string(saved.closeState)},
        {"user.lasttrace", saved.traceRtfPath},
        {"user.lastguide", saved.guideRtfPath},
        {"user.lastreport", saved.szReportFile},
        {"user.szPAD", saved.szPAD},
        {"user.lastpy3", saved.padFileName[3]},
        {"user.lastpy2", saved.padFileName[2]},
        {"user.lastpy1", saved.padFileName[1]},
        {"user.lastpy", saved.padFileName[0]},
        {"user.python", saved.interpList},
        {"user.bridge", saved.szBridge},
        {"user.clearance", saved.gateClearance},
        {"user.mimic", saved.szDllPath},
        {"user.szTrace", saved.traceRtfPath},
        {"user.szGuide", saved.guideRtfPath},
        {"user.szReport", saved.szReportFile},
        {"user.szMaps", mapsPath},
        {"user.szPsst", saved.szPsst},
        {"user.szCSV", saved.szCSV},
        {"user.szXML", saved.szXML},
        {"user.szRTF", saved.szRTF},
        {"user.szVQZT", saved.szVQZT},
        {"user.szPath", saved.folders.szPath},
        {"user.editor", "[" + join(saved.padLang, ",") + "]"},
        {"user.pyver", std::apply([](auto... indexes) { return hexWords(indexes...); }, saved.padInterp)},
        {"user.values", hexWords(elem(0).x, elem(0).y)},
        {"lrect.rect", rectValue(saved.savedFrameRect)},
        {"strect.rect", rectValue(saved.strectRect)},
        {"tavrik.rect", rectValue(saved.frameRect)},
        {"user.vista0", vistaValue(0)},
        {"user.vista1", vistaValue(1)},
        {"user.vista2", vistaValue(2)},
        {"user.vista3", vistaValue(3)},
        {"user.marketplace", saved.marketplaceDomain},
        {"user.searchengine", saved.searchEngineDomain},
        {"EBNF_termin", saved.szEbnfTermin},
        {"EBNF_concat", saved.szEbnfConcat},
        {"EBNF_assign", saved.szEbnfAssign},
    };
}

} // namespace tavrik
