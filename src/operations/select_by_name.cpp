/*
 * Finds elements of a panel by name and selects, runs, folds or asks about them. selectByName
 * first settles which panel is current, opening the designated one if need be, and then hands the
 * names one by one to selectNamed. That searches the panel's rows, records the hit in the shared
 * panel selection and passes operators on to actOnOperator.
 */
#include "operations/select_by_name.h"

#include "data/venue_files.h"
#include "data/view/load_file.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "elements/slot_table.h"
#include "elements/xml_text.h"
#include "operations/element_program.h"
#include "operations/operation_line.h"
#include "panels/panel_rows.h"
#include "panels/panel_table.h"
#include "panels/venue_entries.h"
#include "panels/view/panel_commands.h"
#include "panels/view/panel_view.h"
#include "platform/scope.h"
#include "platform/text.h"
#include "shell/flag_words.h"
#include "shell/panel_view_state.h"
#include "shell/shell.h"
#include "ui/views.h"

namespace tavrik {

namespace {

/// The venue entry with this menu path or, failing that, this caption; 0 when no loaded venue has it.
int entryOf(std::string_view path, std::string_view caption)
{
    // The menu path is tried before the caption. An entry without a menu item can't be opened and
    // so does not count as found.
    for (const int entry : {slotRow(menuPathSlot).indexOfText(path), venueEntryOf(caption)})
        if (entry > 0 && entry < venueEntryLimit && venueEntries.entries.at(entry).menuItem)
            return entry;
    return 0;
}

void loadVenueNamed(std::string_view name)
{
    // A venue that is checked already is not chosen again.
    const auto venue = std::ranges::find(venueFiles, name, &VenueMenuItem::name);
    if (venue != venueFiles.end() && !venue->checked)
        onVenueMenu(static_cast<int>(venue - venueFiles.begin()));
}

/// Takes "venue/group/panel" off the text and opens that panel. Captions may hold blanks, so the path first counts
/// up to a comma, and then only up to a blank. False, after a message, when no panel opened.
bool openDesignatedPanel(std::string_view& text)
{
    std::string_view afterBlank = text;
    // From "V/G/My Panel,Run" these are the whole text, "V/G/My Panel" and "V/G/My". The second
    // one fits. takeWord shortens a copy, so that the text itself stays whole until a path has
    // opened.
    const std::string_view paths[] = {text, text.substr(0, text.find(',')), takeWord(afterBlank)};
    for (const std::string_view path : paths) {
        const auto parts = split(path, '/');
        if (parts.size() < 2 || parts[1].empty() || parts.back().empty())
            continue;
        // The paths are compared by length since they start at the same place. The caption alone
        // may decide just for the shortest path; earlier it could open a panel before the full
        // path had its turn. In "V/G/P" the three are equal, so the first try is the last resort
        // too.
        const bool isLastResort = path.size() == paths[2].size();
        const auto open = findPanel(parts.back());
        if (open) {
            views().panel->selectPanel(*open);
        } else {
            // The venue has to be loaded before entryOf can find its entries.
            loadVenueNamed(parts.front());
            const int entry = entryOf(path, isLastResort ? parts.back() : "");
            if (!entry)
                continue;
            if (!showMenu(venueEntries.entries.at(entry).menuItem, entry))
                return false;
        }
        // The extra character is the comma or blank after the path; std::min covers a path that
        // used up the text.
        text.remove_prefix(std::min(text.size(), path.size() + 1));
        return true;
    }
    printOutf("!No venue has the panel \"%s\".\n", paths[2]);
    return false;
}

// Part of the text or title is enough, so "Run" also finds "Run all".
bool answersTo(int row, std::string_view name)
{
    const Element& element = elem(row);
    if (element.is(ElemType::TextField))
        return contains(plainText(getElemRef(row)), name);
    return (element.is(ElemType::Operator) || isBox(element)) && contains(elemTitle(row), name);
}

bool hasFoldableFollower(int row)
{
    using enum ElemType;
    return row + 1 < currentPanel().endElem &&
           isOneOf(elem(row + 1).type,
                   {Popup, Operator, CheckedBox, UncheckedBox, TextField, CodeLine, OptionGroup, FrameItem, Comment});
}

// execElement is not given the row: selectNamed has made it the panel's selected element before
// this call.
void actOnOperator(int row, SelectMode mode)
{
    sys3Flags.clear({Sys3::EmbedAsButton, Sys3::ResultsToReport});
    switch (mode) {
    case SelectMode::Run:
    case SelectMode::RunToReport: {
        // The rest of the script that asked for this prints where it did before.
        sys3Flags.set(Sys3::ResultsToReport, mode == SelectMode::RunToReport);
        shell().operations().execElement({}, {},
                                         {.output = mode == SelectMode::Run ? RunOutput::Trace : RunOutput::Report});
        break;
    }
    case SelectMode::Mark:
        // Folding needs something below to fold away, so an operator without such a follower stays
        // as it is. Unmark needs no such test.
        if (hasFoldableFollower(row))
            elem(row).flags.set(ElemFlag::Folded);
        break;
    case SelectMode::Unmark:
        elem(row).flags.clear(ElemFlag::Folded);
        break;
    case SelectMode::Ask:
        askAbout(row);
        break;
    case SelectMode::Select:
        break;
    }
}

bool selectNamed(std::string_view name, SelectMode mode)
{
    PanelSelection& selection = shell().panelState().selection;
    // Cleared first, so that a name without a match leaves no earlier element selected. After
    // several names, the selection is that of the last one.
    selection.element = selection.hovered = 0;
    for (int row = currentPanel().firstElem; row < currentPanel().endElem; ++row) {
        if (!answersTo(row, name))
            continue;
        selection.element = selection.hovered = row;
        // Text fields and boxes can't be run or folded, so in whatever mode they become the
        // element asked about.
        elem(row).is(ElemType::Operator) ? actOnOperator(row, mode) : askAbout(row);
        return true;
    }
    return false;
}

} // namespace

std::string selectByName(std::string_view text, SelectMode mode)
{
    text = trimLeft(text);
    const bool designates = text.starts_with('@');
    text.remove_prefix(designates ? 1 : 0);
    if (designates ? !openDesignatedPanel(text) : !requireOpenPanel())
        return {};
    shell().showPane(Pane::Panel);
    std::string missing;
    // The order of the conditions matters: selectNamed comes before missing.empty(), so the names
    // after a missing one are still acted on, while the message keeps the first missing name.
    for (std::string_view name : split(text, ','))
        if (!trimLeft(name).empty() && !selectNamed(trimLeft(name), mode) && missing.empty())
            missing = fmt::format("The panel \"{}\" has no element \"{}\".", currentPanel().name, trimLeft(name));
    shell().redraw(Pane::Panel);
    return missing;
}

void askAbout(int row)
{
    shell().panelState().question.row = row;
}

} // namespace tavrik
