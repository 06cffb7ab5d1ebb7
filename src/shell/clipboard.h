#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

std::string clipboardText();
void setClipboardText(std::string_view text);

/// Text that a command of ours put on the clipboard for itself, under a format of its own: other programs see only
/// the text, and only that command's counterpart takes it back.
void setOwnClipboardText(std::string_view text, std::string_view format);
/// The text when the clipboard holds `format`; nothing for text that came from elsewhere.
std::optional<std::string> ownClipboardText(std::string_view format);

} // namespace tavrik
