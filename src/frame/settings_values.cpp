#include "frame/settings_values.h"

#include "data/data_slots.h"
#include "data/maps_index.h"
#include "data/recent_files.h"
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

constexpr std::string_view itemEnd = ";\n";

/// 32-bit words in hexadecimal, with blanks between them.
template <typename... Numbers>
std::string hexWords(Numbers... numbers)
{
    return join(std::array{fmt::format("{:x}", static_cast<Word>(numbers))...}, " ");
}

std::string rectValue(const Rect& rect)
{
    return hexWords(rect.left, rect.top, rect.right, rect.bottom);
}

std::string vistaValue(int vista)
{
    return fmt::format("{} {} 0 0", vistaWidthShare.at(vista), vistaHeightShare.at(vista));
}

std::string openDiagramFiles()
{
    std::string list;
    for (DocSlotId slot = documents().firstTab; slot < documents().userEnd; ++slot)
        list.append(documents().slot(slot).path).append(itemEnd);
    return list;
}

std::string openDataFiles()
{
    std::string list;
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

std::vector<Symbol> currentSettings()
{
    return {
        {"sys1flg", hexWords(sys1Flags.raw())},
        {"sys2flg", hexWords(sys2Flags.raw())},
        {"sys3flg", hexWords(sys3Flags.raw())},
        {"sys4flg", hexWords(sys4Flags.raw)},
        {"sys5flg", hexWords(sys5Flags.raw())},
        {"user.szVenues", openPanelPaths()},
        {"user.policy", join(policyEntries, itemEnd)},
        {"user.szDiagURLs", join(diagramUrls, itemEnd)},
        {"user.szRecentFiles", recentFilesSetting()},
        {"user.szDataFiles", openDataFiles()},
        {"user.szDiagFiles", openDiagramFiles()},
        {"tavrik.version", hexWords(versionWord)},
        {"close.state", std::to_string(closeState)},
        {"user.lasttrace", traceRtfPath},
        {"user.lastguide", guideRtfPath},
        {"user.lastreport", szReportFile},
        {"user.szPAD", szPAD},
        {"user.lastpy3", padFileName[3]},
        {"user.lastpy2", padFileName[2]},
        {"user.lastpy1", padFileName[1]},
        {"user.lastpy", padFileName[0]},
        {"user.python", interpList},
        {"user.bridge", szBridge},
        {"user.clearance", gateClearance},
        {"user.mimic", szDllPath},
        {"user.szTrace", traceRtfPath},
        {"user.szGuide", guideRtfPath},
        {"user.szReport", szReportFile},
        {"user.szMaps", mapsPath},
        {"user.szPsst", szPsst},
        {"user.szCSV", szCSV},
        {"user.szXML", szXML},
        {"user.szRTF", szRTF},
        {"user.szVQZT", szVQZT},
        {"user.szPath", szPath},
        {"user.editor", "[" + join(padLang, ",") + "]"},
        {"user.pyver", std::apply([](auto... indexes) { return hexWords(indexes...); }, padInterp)},
        {"user.values", hexWords(elem(0).x, elem(0).y)},
        {"lrect.rect", rectValue(savedFrameRect)},
        {"strect.rect", rectValue(strectRect)},
        {"tavrik.rect", rectValue(frameRect)},
        {"user.vista0", vistaValue(0)},
        {"user.vista1", vistaValue(1)},
        {"user.vista2", vistaValue(2)},
        {"user.vista3", vistaValue(3)},
        {"user.marketplace", marketplaceDomain},
        {"user.searchengine", searchEngineDomain},
        {"EBNF_termin", szEbnfTermin},
        {"EBNF_concat", szEbnfConcat},
        {"EBNF_assign", szEbnfAssign},
    };
}

} // namespace tavrik
