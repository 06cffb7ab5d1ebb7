#pragma once

// Values that the frame saves in the settings files and the settings words restore.

#include "shell/geometry.h"
#include "shell/view_kind.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// A vista's shares of the pane area, in 125ths: the width of the left column and the height of the bottom strip.
inline constexpr int wholeShare = 125;
inline std::array<int, padCount> vistaWidthShare{};
inline std::array<int, padCount> vistaHeightShare{};

/// The frame's place on the screen, a remembered place, and a rectangle that is only carried along.
inline Rect frameRect;
inline Rect savedFrameRect;
inline Rect strectRect;

/// The views that were open at the last exit; 0 on the first start.
inline int closeState = 0;

/// The file that each editor shows, the Formula window's last; the caption shows the active editor's.
inline std::array<std::string, padCount + 1> padFileName;

/// The files last opened or saved in the Report, the Guide and the Trace; the settings keep them.
inline std::string szReportFile;
inline std::string guideRtfPath;
inline std::string traceRtfPath;

/// The language of each Pad; "SQL" selects the SQL mode.
inline std::array<std::string, padCount> padLang;
inline constexpr std::string_view sqlLanguage = "SQL";

inline bool isSqlPad(int editor)
{
    return editor >= 0 && editor < padCount && padLang.at(editor) == sqlLanguage;
}

/// The file that each Pad loads at start-up.
inline std::array<std::string, padCount> padFilePath;

/// The folders in which the open dialogs for Pads, datasets, diagrams, documents and ".vqzt" files start.
inline std::string szPAD;
inline std::string szCSV;
inline std::string szXML;
inline std::string szRTF;
inline std::string szVQZT;

inline std::string szPsst;
inline std::string szBridge;
inline std::string szDllPath;
inline std::string gateClearance;

/// Set by the key "tavrik.state": the browser automation reports what it sends.
inline bool debugMode = false;

/// The site whose links "_match" accepts, and the one whose links "_anchor" passes over.
inline std::string marketplaceDomain = "market.example.com";
inline std::string searchEngineDomain = "search.example.com";

/// The operators of grammar files.
inline std::string szEbnfAssign;
inline std::string szEbnfConcat;
inline std::string szEbnfTermin;

/// The diagrams and the datasets to reopen, each path ended by ";".
inline std::string szDiagFiles;
inline std::string szDataFiles;

/// "user.szVenues" as it was read: the menu paths of the panels to reopen.
inline std::vector<std::string> panelsToReopen;
/// "user.szDiagURLs": addresses of help pages.
inline std::vector<std::string> diagramUrls;
/// "user.policy".
inline std::vector<std::string> policyEntries;

} // namespace tavrik
