#pragma once

#include <optional>

namespace tavrik {

/// The ids of the menu and toolbar commands, in value order.
enum class Cmd : int {
    None = 0,
    InsertFileName = 4,
    EditInFormula = 6,
    LoadOverlay = 9,
    SaveVenue = 13,
    RecentFiles = 18,
    GateComponents = 20,
    CopyElementTitle = 21,
    RerunSioBuild = 27,
    ChooseElementFolder = 29, ///< argument: the element's node
    SaveOverlay = 31,
    SaveClipboardBitmap = 39,
    SaveDiagram = 41,
    ShowHistory = 42, ///< argument: a Pad's number, or 16 for the Formula window
    Vocalize = 46,
    ApplyFormulaToButton = 55,
    EditButton = 56,
    CollapsePassage = 57,
    TransferSeries = 78,
    CaptureElementImages = 80,
    AnalyzePad = 81,
    AnalyzeSheet = 82,
    ToggleSeries = 83,
    PageSeriesDown = 84,
    LockSeries = 85,
    PageSeriesUp = 86,
    Exit = 100,
    RestoreFrameRect = 101,
    ExecuteSio = 105, ///< argument: a path, or none to ask for one
    LoadFromDataSpace = 106,
    LoadEbnf = 107,
    Run = 112,
    InsertVariableName = 114,
    ShowPolicy = 122,
    SetBackground = 124, ///< argument: 1 for the active view's colour, 0 for the tint
    ControlMode = 134,
    LoadVenueSource = 135,
    PickMethod = 141,
    NewDataset = 151,
    Save = 153,
    SetAsDefault = 156,
    CopyToReport = 157,
    Delete = 158,
    ShowDiagram = 159,
    ShowDocuments = 166,
    FirstFixedPanel = 171,
    RememberFrameRect = 172,
    LastFixedPanel = 190,
    FormulaAction = 194,
    WrapRouting = 202,
    ShrinkElements = 203,
    NewVenueDiagram = 204,
    About = 310,
    SaveTraceLines = 332,
    ChooseDllPath = 334,
    DefaultDllPath = 335,
    ToggleAllRules = 341,
    DeleteVenueFile = 344,
    SetFont = 364,
    ChooseFont = 365,
    ViewRawDataset = 366,
    Protocol = 369,
    LoadPolicyDiagram = 377,
    ShowEditors = 400,
    CreateSioBuild = 403,
    Vista = 405,
    ResizeMode = 408,
    Perform = 417,
    ToggleEncryptCode = 424,
    EmbedElement = 427,
    RefreshMaps = 507,
    RemoveDirectory = 508,
    FocusEditor = 510,
    LoadAutomaton = 612,
    LoadVenueDiagram = 613,
    DiagramImageToTrace = 614,
    DiagramImageToReport = 615,
    PanelImageToTrace = 616,
    PanelImageToReport = 617,
    MimicImageToTrace = 618,
    MimicImageToReport = 619,
    TreeImageToTrace = 620,
    TreeImageToReport = 621,
    NewOtherDiagram = 622,
    LoadMimicRtf = 629,
    LoadPadRtf = 630,
    ToggleDisabled = 835,
    TypeOfSelected = 901,
    NoteSelection = 902,
    ClearField = 902, ///< in the panel view
    ToggleWrap = 903,
    PasteHtml = 904,
    TogglePanel = 904,
    LoadRtfIntoBox = 907,
    VerboseExecution = 908,
    Refresh = 909,
    NewResultRegister = 909, ///< in the panel view
    ExpandDependencies = 913,
    CompileTopRule = 943,
    ManualVolume2 = 945,
    SaveSelectionAsHtml = 954,
    CopySelectionAsHtml = 955,
    SaveSelection = 1002,
    ClearMarks = 1021,
    ElementParameters = 1120,
    ShowPanels = 1362,
    LoadFile = 1363,
    Quit = 2002, ///< ends the program without asking or saving
    CutButton = 5015,
    CopyButton = 5016,
    PasteButton = 5017,
    Close = 5030,
    DisplayGates = 5037,
    SearchButton = 7705,
    ShowResources = 7710,
    ManualVolume1 = 7716,
    FirstVenueItem = 8000,
    LastVenueItem = 8999,
    EnableAgent = 40001,
    Methods = 40002,
    Undo = 40006,
    Redo = 40007,
    CopyElementCode = 40013,
    LoadText = 40019, ///< argument: the text for a Pad
    Paragraph = 40021,
    Find = 40022,
    ChoosePrintFont = 40042,
    Print = 40045,
    PropertySettings = 40048,
    AboutPanel = 40049,
    MungePanel = 40052,
    UndoItem = 40053,
    RedoItem = 40054,
    Website = 40060,
    SaveEbnf = 40069,
    ShowSheets = 40096,
    ClearLineRing = 40100,
    SaveConfiguration = 40121,
    ApplyFormulaText = 40256, ///< argument: the row that takes the text, or 0
    FirstGuide = 42000,
    LastGuide = 42099,
    FirstPackage = 42100,
    LastPackage = 42199,
    FirstDocumentTab = 42301, ///< the command of a document is 42300 plus its slot
    LastDocumentTab = 42599,
    FirstVenue = 42600,
    LastVenue = 42899,
    OpenRtf = 49001, ///< argument: a path, or none to ask for one
    SaveRtf = 49002,
    ClearText = 49003,
    Copy = 49006,
    Cut = 49007,
    Paste = 49008,
    ClearContent = 49009,
    SelectAll = 49010,
    ExpandPassage = 49011,
    DeleteText = 49014,
    ShowElementParameters = 50102,
    DeleteBranch = 50199,
    Execute = 50201,
    CopyElement = 50203,
    CopyBranch = 50204,
    BreakRightConnection = 50205,
    DeleteElement = 50206,
    SaveText = 50215,
    ToggleElementMark = 50220,
    InstallFormula = 50221,
    MoveBranch = 50227,
};

/// A run of ids whose members stand for the entries of a list built at run time.
struct CmdRange {
    Cmd first;
    Cmd last;

    constexpr int size() const { return static_cast<int>(last) - static_cast<int>(first) + 1; }
    constexpr Cmd at(int index) const { return static_cast<Cmd>(static_cast<int>(first) + index); }

    constexpr std::optional<int> indexOf(Cmd id) const
    {
        if (id < first || id > last)
            return std::nullopt;
        return static_cast<int>(id) - static_cast<int>(first);
    }
};

inline constexpr CmdRange fixedPanelCommands{Cmd::FirstFixedPanel, Cmd::LastFixedPanel};
inline constexpr CmdRange venueItemCommands{Cmd::FirstVenueItem, Cmd::LastVenueItem};
inline constexpr CmdRange guideCommands{Cmd::FirstGuide, Cmd::LastGuide};
inline constexpr CmdRange packageCommands{Cmd::FirstPackage, Cmd::LastPackage};
inline constexpr CmdRange documentTabCommands{Cmd::FirstDocumentTab, Cmd::LastDocumentTab};
inline constexpr CmdRange venueCommands{Cmd::FirstVenue, Cmd::LastVenue};

} // namespace tavrik
