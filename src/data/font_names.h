/// The palette groups ("fonts") that the property file names, and whole-file reading.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// The ids of the property file's top-level elements, in file order.
inline std::vector<std::string> fontNames;

/// Records the entry of the group-name list that equals `name` as the chosen one.
void pickFontByName(std::string_view name);

/// The position of the chosen group in the group-name list.
int chosenPanelGroup();

/// Fills `fontNames` from the file and gives every document the group "Panel".
void loadXmlDoc(const std::string& path);

/// The whole of a text file as UTF-8; warns when it cannot be opened.
std::optional<std::string> readFileSz(const std::string& path);

} // namespace tavrik
