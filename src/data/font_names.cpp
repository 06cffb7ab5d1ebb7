/*
 * Keeps the list of palette group names, read from the property file, and the choice among them.
 * The choice is stored in the settings as a position in `fontNames`, so it has meaning only
 * together with the list as last loaded.
 */
#include "data/font_names.h"

#include "data/loose_document.h"
#include "elements/attr_line.h"
#include "elements/documents.h"
#include "elements/messages.h"
#include "platform/files.h"
#include "shell/flag_words.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include <algorithm>

namespace tavrik {

void pickFontByName(std::string_view name)
{
    // A name that is not in the list leaves the earlier choice as it was; of equal names, the
    // first is taken.
    if (const auto found = std::ranges::find(fontNames, name); found != fontNames.end())
        settings().sys4Flags.set(Sys4Word::paletteGroup, static_cast<int>(found - fontNames.begin()));
}

int chosenPanelGroup()
{
    return settings().sys4Flags.get(Sys4Word::paletteGroup);
}

void loadXmlDoc(const std::string& path)
{
    constexpr std::string_view documentName = "Font names";
    constexpr std::string_view firstGroup = "Panel";

    fontNames.clear();
    for (const auto [node, level] : descendants(readLooseDocument(documentName, path))) {
        if (level == 1 && !titleOf(node).starts_with('_'))
            fontNames.push_back(titleOf(node));
    }
    documents().remove(documentName);

    // The lookup needs the list filled above.
    pickFontByName(firstGroup);
    for (DocSlot& document : documents().slots)
        document.fontName = firstGroup;
}

std::optional<std::string> readFileSz(const std::string& path)
{
    auto text = readTextFile(path);
    if (!text)
        printOutf("!WARNING: Cannot open file: %s (%s)\n", path, readFailureReason());
    return text;
}

} // namespace tavrik
