/*
 * Gives the application its starting state in stages: the shared stores and flag words first, then
 * the symbol file and the saved settings, then the system documents. Each system document takes
 * the slot at documents().userEnd and moves that end up by one. The order matters, because the
 * settings files are read over the starting flags, and the first tab is set from the end that the
 * earlier documents have left behind.
 */
#include "frame/init_app.h"

#include "automata/builtins.h"
#include "automata/signature.h"
#include "data/data_slots.h"
#include "data/font_names.h"
#include "diagrams/branches.h"
#include "diagrams/doc_loaders.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/fixed_rows.h"
#include "elements/readers.h"
#include "elements/variables.h"
#include "frame/settings_files.h"
#include "panels/element_icons.h"
#include "panels/panel_state.h"
#include "panels/venue_expansion.h"
#include "platform/paths.h"
#include "shell/flag_words.h"
#include "shell/folders.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"

namespace tavrik {

namespace {

constexpr std::uint32_t initialSys1 = 0x100004;
constexpr std::uint32_t initialSys2 = 0x3;

struct RowText {
    int row;
    std::string_view text;
};

/// The painters take the pictures of their buttons and marks from these rows.
constexpr RowText reservedIcons[] = {
    {1, "31d"},         {2, "table_column"}, {5, "_lock"},
    {6, "31c"},         {7, "uncheck_box"},  {10, "5a"},
    {11, "cal"},        {13, "movea"},       {15, "online"},
    {16, "info2"},      {19, "size"},        {21, "pnp"},
    {22, "nocon"},      {25, "top"},         {26, "up"},
    {27, "down"},       {28, "bot"},         {32, "arrow_right"},
    {33, "arrow_left"}, {34, "tavrik"},      {35, "arrowlb"},
    {36, "arrowrb"},    {40, "x"},           {41, "y"},
    {42, "z"},          {43, "i"},           {44, "unjoin"},
    {45, "join"},       {46, "key"},         {47, "lock"},
    {51, "arrow"},      {52, "folder"},      {53, "openfolder"},
    {56, "undox"},      {57, "redox"},       {59, "close"},
    {60, "search"},     {61, "folderblue"},  {62, "openfolderblue"},
    {63, "plot"},       {66, "t"},           {67, "t1"},
    {68, "target"},     {69, "plot_gray"},   {70, "store"},
    {71, "web"},        {72, "comment"},
};

// Labels are set apart from icons, and a row may have both: row 11 gets the icon "cal" and the
// label "Learn", while row 12 gets a label alone.
constexpr RowText reservedLabels[] = {
    {11, "Learn"},
    {12, "Comb"},
    {fixedRow::scrollTop, "Top"},
    {fixedRow::scrollUp, "Up"},
    {fixedRow::scrollDown, "Down"},
    {fixedRow::scrollEnd, "End"},
};

void setUpReservedRows()
{
    elem(fixedRow::succeedIcon).type = ElemType::Succeed;
    elem(fixedRow::jumpIcon).type = ElemType::Jump;
    for (const auto& [row, icon] : reservedIcons)
        loadElemIcon(row, icon);
    for (const auto& [row, label] : reservedLabels)
        setElemId(row, label);
    elem(fixedRow::cellEditor).nodeAddress = newNode();
}

/// Starts a document in the next slot and makes it the current one.
DocSlot& openSystemDocument(std::string_view name, const std::string& path)
{
    Documents& open = documents();
    // The old end is the new slot: with userEnd at 4 the document goes into slot 4 and the end
    // becomes 5. It is raised before init and switchDoc run, so both see the slot inside the
    // range.
    const DocSlotId slot = open.userEnd;
    ++open.userEnd;
    open.init(slot, name, path);
    open.slot(slot).readerKind = ReaderKind::ElementFile;
    open.shown = open.lastTab = switchDoc(slot);
    return open.slot(slot);
}

std::string tablePath(std::string_view name)
{
    return joinPath(joinPath(folders().szInstallDir, "TOS"), name);
}

} // namespace

void resetSharedState()
{
    resetStore();
    resetSymbols();
    initRegHeap();
}

void setStartingFlags(Settings& settings)
{
    settings.sys1Flags = Flags<Sys1>::fromRaw(initialSys1);
    settings.sys2Flags = Flags<Sys2>::fromRaw(initialSys2);
}

void initApp()
{
    initBuiltins();
    initProcesses();
    readSymbolFile(openSystemDocument("config", joinPath(folders().szDataRoot, symbolFileName)));
    expandVenue(ExpandMode::Settings);

    // Must come before the clears and the set below, since a saved flag word read afterwards would
    // bring the stale bits back and could drop ReopenPads.
    loadSettingsFiles();
    // The flag words were saved whole, with the bits of whatever was under way.
    settings().sys1Flags.clear({Sys1::HasWhitespaceRule, Sys1::PagePainting});
    settings().sys2Flags.clear({Sys2::CellInFormula, Sys2::ElementInFormula, Sys2::PropertyEdit});
    settings().sys3Flags.clear(Sys3::CaptureTiles);
    settings().sys1Flags.set(Sys1::ReopenPads);

    setUpReservedRows();
}

void loadSystemDocuments()
{
    // Stays set while the tables are read and until loadXmlDoc is done; the last line of the
    // method clears it again.
    settings().sys1Flags.set(Sys1::NoWebLinkIcons); // the palette's links lead nowhere
    DocSlot& tables = openSystemDocument("tavrik", "tavrik");
    // Both files are read into the one document, whereas the palette below gets a slot of its own.
    readElemFile(tables, tablePath("html4.xml"));
    readElemFile(tables, tablePath("ops.xml"));

    const std::string palette = tablePath("props.xml");
    readElemFile(openSystemDocument("Props", palette), palette);
    expandVenue(ExpandMode::Palette);
    collectOperatorToolbars();
    expandVenue(ExpandMode::Resident);
    // Everything opened so far, with the "config" document of initApp, lies below this slot, which
    // is why initApp has to run first.
    documents().firstTab = documents().userEnd;

    loadXmlDoc(palette);
    settings().sys1Flags.clear(Sys1::NoWebLinkIcons);
}

} // namespace tavrik
