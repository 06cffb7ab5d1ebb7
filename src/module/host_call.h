#pragma once

// Calls from the extension module to the workbench. They block until the reply; threads take turns.

#include <string>
#include <string_view>

namespace tavrik {

struct HostReply {
    std::string text;
    std::string failure; ///< why there is no reply; empty when there is one
};

HostReply callHost(std::string_view word, std::string_view text);

/// Passes the bytes of a BMP file.
HostReply putBitmap(std::string_view bytes);

} // namespace tavrik
