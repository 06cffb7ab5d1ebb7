#pragma once

#include "shell/flag_words.h"
#include "shell/folders.h"
#include "shell/geometry.h"
#include "shell/view_kind.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// The whole of the pane area, of which a vista's shares are parts.
inline constexpr int wholeShare = 125;
/// The language of a Pad that is in SQL mode.
inline constexpr std::string_view sqlLanguage = "SQL";

/// The values that the frame saves in the settings files and the settings words restore. The frame holds them for
/// the whole run; a test's shell and a tool's hold their own.
struct Settings {
    /// The flag words, saved bit by bit as sys1flg to sys5flg.
    Flags<Sys1> sys1Flags;
    Flags<Sys2> sys2Flags;
    Flags<Sys3> sys3Flags;
    Sys4Word sys4Flags;
    Flags<Sys5> sys5Flags;

    Folders folders;

    /// A vista's shares of the pane area, in 125ths: the width of the left column and the height of the bottom strip.
    std::array<int, padCount> vistaWidthShare{};
    std::array<int, padCount> vistaHeightShare{};

    /// The frame's place on the screen, a remembered place, and a rectangle that is only carried along.
    Rect frameRect;
    Rect savedFrameRect;
    Rect strectRect;

    /// The views that were open at the last exit; 0 on the first start.
    int closeState = 0;

    /// The file that each editor shows, the Formula window's last; the caption shows the active editor's.
    std::array<std::string, padCount + 1> padFileName;

    /// The files last opened or saved in the Report, the Guide and the Trace; the settings keep them.
    std::string szReportFile;
    std::string guideRtfPath;
    std::string traceRtfPath;

    /// The table of interpreters as the settings keep it: "type;path;bridge;module;" for each record.
    std::string interpList;
    /// The interpreter of Pads 0 to 3, of the Formula window, and one spare entry.
    std::array<int, 6> padInterp{};

    /// The language of each Pad; "SQL" selects the SQL mode.
    std::array<std::string, padCount> padLang;

    /// The file that each Pad loads at start-up.
    std::array<std::string, padCount> padFilePath;

    /// The folders in which the open dialogs for Pads, datasets, diagrams, documents and ".vqzt" files start.
    std::string szPAD;
    std::string szCSV;
    std::string szXML;
    std::string szRTF;
    std::string szVQZT;

    std::string szPsst;
    std::string szBridge;
    std::string szDllPath;
    std::string gateClearance;

    /// Set by the key "tavrik.state": the browser automation reports what it sends.
    bool debugMode = false;

    /// The site whose links "_match" accepts, and the one whose links "_anchor" passes over.
    std::string marketplaceDomain = "market.example.com";
    std::string searchEngineDomain = "search.example.com";

    /// The operators of grammar files.
    std::string szEbnfAssign;
    std::string szEbnfConcat;
    std::string szEbnfTermin;

    /// The diagrams and the datasets to reopen, each path ended by ";".
    std::string szDiagFiles;
    std::string szDataFiles;

    /// "user.szVenues" as it was read: the menu paths of the panels to reopen.
    std::vector<std::string> panelsToReopen;
    /// "user.szDiagURLs": addresses of help pages.
    std::vector<std::string> diagramUrls;
    /// "user.policy".
    std::vector<std::string> policyEntries;

    bool isSqlPad(int editor) const { return editor >= 0 && editor < padCount && padLang.at(editor) == sqlLanguage; }
};

/// The installed shell's settings.
Settings& settings();

inline bool isSqlPad(int editor)
{
    return settings().isSqlPad(editor);
}

} // namespace tavrik
