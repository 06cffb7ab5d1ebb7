/*
 * Runs a command given by its name, as text. A name is tried as the save command, then in the
 * tables of exact names, then against the prefixes whose remaining text is the argument, and a
 * name that fits none gets a message. isNamedCommand makes the same lookups without running
 * anything, so a new form of command has to be added to both.
 */
#include "operations/named_commands.h"

#include "data/sio_package.h"
#include "diagrams/geometry.h"
#include "diagrams/interaction.h"
#include "diagrams/page_extents.h"
#include "diagrams/palette.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "elements/xml_text.h"
#include "operations/words.h"
#include "panels/venue_expansion.h"
#include "platform/text.h"
#include "shell/shell.h"

namespace tavrik {

namespace {

constexpr std::string_view savePackage = "SIO: Save File";

/// A command whose name goes on with what it works on.
struct PrefixedCommand {
    std::string_view prefix;
    void (*run)(std::string_view rest);
};

void renameToRule(std::string_view rest)
{
    // The character after "Rule:" is skipped, so "Rule: expr" names the current element "expr". An
    // empty rest is kept as it is, since substr(1) would throw.
    setElemId(shell().interaction().curElement, escapeText(rest.substr(rest.empty() ? 0 : 1)));
    putElem(shell().interaction().curElement);
    relayoutVenue();
}

void choosePalette(std::string_view group)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    // The group is stored in the canvas geometry and needs an open diagram; without one nothing is
    // changed.
    if (!canvasShowsDiagram()) {
        printOutf("?No diagram is open: the elements of \"%s\" are offered beside a diagram.\n", group);
        return;
    }
    geometry.strip.group = findPanelGroup(group);
    pickFontByName(group);
    shell().redraw(Pane::Diagram);
}

constexpr PrefixedCommand prefixedCommands[] = {
    {"Flat File:", [](std::string_view rest) { printOutf("Flat File: [Flat File:%s]", rest); }},
    {"Rule:", renameToRule},
    {"Elements: ", choosePalette},
};

const NamedCommand* findCommand(std::string_view name)
{
    // The tables are searched in this order, so a name found in two of them runs the earlier one.
    for (const auto table :
         {namedSheetCommands(), namedDocumentCommands(), namedDiagramCommands(), namedAutomatonCommands()})
        if (const NamedCommand* command = findNamed(table, name))
            return command;
    return nullptr;
}

const PrefixedCommand* findPrefixedCommand(std::string_view name)
{
    const auto* found = std::ranges::find_if(prefixedCommands,
                                             [name](const auto& command) { return name.starts_with(command.prefix); });
    return found == std::end(prefixedCommands) ? nullptr : found;
}

} // namespace

void runCommand(std::string_view name, std::string_view argument)
{
    name = trimLeft(name);
    if (name == savePackage) {
        saveSioFile(std::string(argument));
        shell().setFileMenu("Report", true);
    } else if (const NamedCommand* command = findCommand(name); command && command->run) {
        command->run();
    } else if (const PrefixedCommand* prefixed = findPrefixedCommand(name)) {
        // A listed command without a function also comes this far, so a matching prefix still gets
        // its turn before the name is called unavailable.
        prefixed->run(name.substr(prefixed->prefix.size()));
    } else if (command) {
        printOutf("?\"%s\" is not available in this release.\n", name);
    } else {
        printOutf("?No command is named \"%s\".\n", name);
    }
}

bool isNamedCommand(std::string_view name)
{
    name = trimLeft(name);
    // This is also true for a listed command that has no function, which runCommand answers with a
    // message.
    return name == savePackage || findCommand(name) || findPrefixedCommand(name);
}

} // namespace tavrik
