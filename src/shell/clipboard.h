#pragma once

#include <string>
#include <string_view>

namespace tavrik {

std::string clipboardText();
void setClipboardText(std::string_view text);

} // namespace tavrik
