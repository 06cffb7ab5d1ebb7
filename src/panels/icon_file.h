#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// The images of an ICO file, each as the icon store keeps it: its 16-byte directory entry, with the offset that it
/// would have in a file of its own, followed by its bytes. An image that doesn't lie inside the file is left out.
std::vector<std::string> splitIconFile(std::string_view bytes);

} // namespace tavrik
