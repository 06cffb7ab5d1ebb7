#include "frame/file_menus.h"

#include "shell/commands.h"

namespace tavrik {

namespace {

constexpr MenuItem separator{};
constexpr MenuItem recentFiles{Cmd::RecentFiles, "Recent Files..."};
constexpr MenuItem executeSio{Cmd::ExecuteSio, "Execute SIO file..."};
constexpr MenuItem exitItem{Cmd::Exit, "Exit"};

constexpr MenuItem padMenu[] = {
    {Cmd::LoadFromDataSpace, "Load PAD from DataSpace..."},
    {Cmd::LoadFile, "Load PAD from source file..."},
    {Cmd::LoadPadRtf, "Load PAD from RTF file..."},
    separator,
    recentFiles,
    executeSio,
    separator,
    {Cmd::Close, "Clear Pad Content"},
    separator,
    {Cmd::SaveText, "Save Pad To file As..."},
    {Cmd::SaveSelection, "Save Selection to file As..."},
    {Cmd::SaveSelectionAsHtml, "Save Selection in HTML to file As..."},
    {Cmd::CopySelectionAsHtml, "Save Selection to Clipboard as HTML"},
    {Cmd::SaveRtf, "Save Pad To RTF file As..."},
    separator,
    {Cmd::Print, "Print Pad..."},
    separator,
    exitItem,
};

constexpr MenuItem formulaMenu[] = {
    recentFiles, executeSio, separator, {Cmd::Print, "Print Formula..."}, exitItem,
};

constexpr MenuItem traceMenu[] = {
    {Cmd::LoadFromDataSpace, "Load Trace from DataSpace..."},
    {Cmd::OpenRtf, "Load Trace from RTF file..."},
    separator,
    recentFiles,
    executeSio,
    separator,
    {Cmd::SaveRtf, "Save Trace As..."},
    {Cmd::SaveClipboardBitmap, "Save Clipboard Bitmap As..."},
    separator,
    {Cmd::Print, "Print Trace..."},
    separator,
    exitItem,
};

constexpr MenuItem reportMenu[] = {
    {Cmd::LoadFromDataSpace, "Load Report from DataSpace..."},
    {Cmd::OpenRtf, "Load from Guide Directory..."},
    separator,
    recentFiles,
    executeSio,
    separator,
    {Cmd::SaveRtf, "Save Report As RTF file..."},
    separator,
    {Cmd::Print, "Print Report..."},
    separator,
    exitItem,
};

constexpr MenuItem guideMenu[] = {
    {Cmd::LoadFromDataSpace, "Load Guide from DataSpace..."},
    {Cmd::OpenRtf, "Load from Guide Directory..."},
    separator,
    recentFiles,
    executeSio,
    separator,
    {Cmd::SaveRtf, "Save Guide As..."},
    separator,
    {Cmd::Print, "Print Guide..."},
    separator,
    exitItem,
};

constexpr MenuItem panelMenu[] = {
    recentFiles, executeSio, separator, {Cmd::PanelImageToTrace, "Copy Panel Image to Trace"}, separator, exitItem,
};

constexpr MenuItem automatonMenu[] = {
    {Cmd::LoadAutomaton, "Load Automaton from XML file..."},
    separator,
    recentFiles,
    executeSio,
    separator,
    {Cmd::Save, "Save Automaton As XML file..."},
    separator,
    {Cmd::MimicImageToReport, "Copy Automaton Image to Report"},
    {Cmd::MimicImageToTrace, "Copy Automaton Image to Trace"},
    separator,
    exitItem,
};

constexpr MenuItem mimicMenu[] = {
    {Cmd::LoadFile, "Load Mimic from XML file..."},
    {Cmd::LoadMimicRtf, "Load Mimic from RTF file..."},
    recentFiles,
    separator,
    {Cmd::SaveDiagram, "Save Mimic As XML file..."},
    separator,
    {Cmd::MimicImageToReport, "Copy Mimic Image to Report"},
    {Cmd::MimicImageToTrace, "Copy Mimic Image to Trace"},
    separator,
    exitItem,
};

constexpr MenuItem mapsMenu[] = {
    {Cmd::LoadFile, "Load Build from XML file..."},
    recentFiles,
    executeSio,
    separator,
    {Cmd::Save, "Save Build As XML file..."},
    separator,
    {Cmd::TreeImageToReport, "Copy Build Image to Report"},
    {Cmd::TreeImageToTrace, "Copy Build Image to Trace"},
    separator,
    exitItem,
};

constexpr MenuItem policyMenu[] = {
    {Cmd::LoadFile, "Load Policy from XML file..."},
    recentFiles,
    separator,
    {Cmd::Save, "Save Policy As XML file..."},
    separator,
    {Cmd::TreeImageToReport, "Copy Policy Image to Report"},
    {Cmd::TreeImageToTrace, "Copy Policy Image to Trace"},
    separator,
    exitItem,
};

constexpr MenuItem dependMenu[] = {
    {Cmd::LoadFile, "Analyze Dependency of Python file..."},
    {Cmd::AnalyzePad, "Analyze Dependency of Pad"},
    {Cmd::AnalyzeSheet, "Analyze Dependency of Spreadsheet"},
    separator,
    recentFiles,
    executeSio,
    separator,
    {Cmd::Save, "Save Dependency Diagram As XML file..."},
    separator,
    {Cmd::TreeImageToReport, "Copy Diagram Image to Report"},
    {Cmd::TreeImageToTrace, "Copy Diagram Image to Trace"},
    separator,
    exitItem,
};

constexpr MenuItem datasetMenu[] = {
    {Cmd::NewDataset, "New Dataset..."},
    separator,
    {Cmd::LoadFromDataSpace, "Load Dataset from DataSpace..."},
    {Cmd::LoadFile, "Load Dataset..."},
    {Cmd::LoadOverlay, "Load Spreadsheet Overlay..."},
    separator,
    recentFiles,
    executeSio,
    separator,
    {Cmd::Save, "Save Dataset As..."},
    {Cmd::SaveOverlay, "Save Spreadsheet Overlay As..."},
    separator,
    exitItem,
};

constexpr MenuItem diagramMenu[] = {
    {Cmd::NewVenueDiagram, "New Venue Diagram..."},
    {Cmd::NewOtherDiagram, "Create Other Diagram..."},
    separator,
    {Cmd::LoadVenueDiagram, "Load Venue Construction Diag..."},
    {Cmd::LoadPolicyDiagram, "Load Policy Database Diagram"},
    separator,
    {Cmd::LoadFromDataSpace, "Load Diagram from DataSpace..."},
    {Cmd::LoadFile, "Load Diagram from XML File..."},
    {Cmd::LoadEbnf, "Load Diagram from EBNF File..."},
    separator,
    recentFiles,
    executeSio,
    separator,
    {Cmd::Close, "Close Diagram"},
    separator,
    {Cmd::SaveDiagram, "Save Diagram..."},
    {Cmd::SaveEbnf, "Save Diagram To EBNF File As..."},
    separator,
    {Cmd::DiagramImageToReport, "Copy Diagram Image to Report"},
    {Cmd::DiagramImageToTrace, "Copy Diagram Image to Trace"},
    {Cmd::Print, "Print Current Diagram..."},
    separator,
    exitItem,
};

} // namespace

std::span<const MenuItem> fileMenuItems(ViewKind kind)
{
    switch (kind) {
    case ViewKind::None:
    case ViewKind::Pad:
    case ViewKind::SqlPad:
        return padMenu;
    case ViewKind::Formula:
        return formulaMenu;
    case ViewKind::Trace:
        return traceMenu;
    case ViewKind::Report:
        return reportMenu;
    case ViewKind::Guide:
        return guideMenu;
    case ViewKind::Panel:
        return panelMenu;
    case ViewKind::Automaton:
        return automatonMenu;
    case ViewKind::Mimic:
        return mimicMenu;
    case ViewKind::Maps:
        return mapsMenu;
    case ViewKind::Policy:
        return policyMenu;
    case ViewKind::Depend:
        return dependMenu;
    case ViewKind::Dataset:
    case ViewKind::RecentDataset:
        return datasetMenu;
    case ViewKind::Diagram:
        return diagramMenu;
    }
    return {};
}

} // namespace tavrik
