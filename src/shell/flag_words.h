#pragma once

// The user's choices and the debug switches, and the flags of the views. The settings hold the five system words,
// which they save as sys1flg to sys5flg.

#include "platform/flags.h"

#include <cstdint>

namespace tavrik {

enum class Sys1 : std::uint32_t {
    HasWhitespaceRule = 0x1,
    NoWebLinkIcons = 0x4,
    IgnoreWhitespace = 0x10,
    TraceDetail = 0x40, ///< SF1_TDETAIL
    FetchSiteIcons = 0x80,
    ShowProgramText = 0x100,
    LinkMarks = 0x400,
    ShowElementParameters = 0x800,
    MarksShown = 0x1000,
    PagePainting = 0x4000,
    AskBeforeClosing = 0x8000, ///< closing a diagram asks whether it needs saving
    Maximized = 0x10000,
    NoViewportMarker = 0x80000,
    RaiseUnderCursor = 0x200000,
    ReopenPads = 0x1000000,
    SimulateInternet = 0x4000000,
    RunOnDll = 0x40000000, ///< its one effect is that elements show no icons and side tags
};

enum class Sys2 : std::uint32_t {
    Trace = 0x8,           ///< SF2_TRACE
    CompilerDetail = 0x10, ///< SF2_CDETAIL
    PushPop = 0x80,        ///< SF2_PUSHPOP
    ConnectToBrowser = 0x100,
    ListBrowserTraps = 0x200,
    DropCsvQuotes = 0x1000,
    VerboseBuild = 0x10000,
    IncludeResultElements = 0x20000,
    CellInFormula = 0x2000000,
    ElementInFormula = 0x4000000,
    PropertyEdit = 0x8000000,
    EchoProgram = 0x40000000, ///< the next run prints the Python text that it expands to
};

enum class Sys3 : std::uint32_t {
    ListOwnNames = 0x8000, ///< lists of Python names include those that begin "tr_"
    ListDataOnly = 0x10000,
    PublicKeyCrypt = 0x20000,
    EmbedAsButton = 0x40000,
    EncryptCode = 0x80000,
    ResultsToReport = 0x100000,
    CopyToMimic = 0x200000,
    TextToVoice = 0x400000, ///< SF3_TEXTVOICE
    CaptureTiles = 0x800000,
    NoCommandAssist = 0x1000000,   ///< SF3_NOCMDHELP
    CreateDataFrame = 0x2000000,   ///< SF3_CREATEDF
    HideStartupOutput = 0x4000000, ///< SF3_HIDESTARTPTR
    NoTooltips = 0x8000000,        ///< SF3_TOOLTIPS
};

/// The fourth word packs four small numbers.
class Sys4Word {
public:
    struct Field {
        int shift;
        std::uint32_t mask;
    };
    static constexpr Field columnWidth{0, 0xF}; ///< (the widest column - 8) / 4
    static constexpr Field columnDigits{4, 0xFF};
    static constexpr Field paletteGroup{16, 0xF};
    static constexpr Field minimumDigits{24, 0xFF};

    constexpr int get(Field field) const { return static_cast<int>(raw >> field.shift & field.mask); }
    constexpr void set(Field field, int value)
    {
        raw = (raw & ~(field.mask << field.shift)) | (static_cast<std::uint32_t>(value) & field.mask) << field.shift;
    }

    std::uint32_t raw = 0;
};

enum class Sys5 : std::uint32_t {
    ShowDescriptions = 0x1,
    ShowExamples = 0x2,
    ActionRecorder = 0x8,
};

/// What the diagram canvas shows: a sheet, its side strip, or one of the fixed views. The frame's state holds them.
enum class CanvasFlag : std::uint32_t {
    SheetMode = 0x1,
    SideStrip = 0x2,
    SeriesSheet = 0x4,
    SheetHasData = 0x8,
    MimicView = 0x40,
    MapsView = 0x200,
    DependView = 0x400,
    PolicyView = 0x800,
};

/// How the views paint: for the screen or for a file or a printer, and which of them is active. The frame's state
/// holds them.
enum class ViewFlag : std::uint32_t {
    ScreenLayout = 0x1,
    Overlays = 0x4,
    PanelActive = 0x10,
    CanvasActive = 0x4000, ///< the canvas is white rather than grey
};

} // namespace tavrik
