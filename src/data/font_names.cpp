#include "data/font_names.h"

#include "data/loose_document.h"
#include "diagrams/palette.h"
#include "elements/attr_line.h"
#include "elements/documents.h"
#include "elements/messages.h"
#include "platform/files.h"
#include "shell/shell.h"

namespace tavrik {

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
