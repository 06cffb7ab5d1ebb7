#pragma once

#include "documents/marker.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

// Except for collapsed passages, a button's payload is element-file text.

/// The first attribute of that name in the payload, as plain text; empty when there is none.
std::string payloadText(std::string_view payload, std::string_view attribute);

/// The payload of an Execute button.
std::string programPayload(std::string_view program);

/// Fills the element row in which a button is edited.
void loadButtonRow(std::string_view payload);

struct ButtonContent {
    std::string payload;
    std::string caption;
};

/// What the button holds once that row is written back; nothing for a kind that cannot be edited.
std::optional<ButtonContent> editedButtonContent(const ButtonMarker& marker);

/// Makes a sheet of a Dataset button's payload, in place of any sheet of that name.
bool loadDatasetPayload(std::string_view name, std::string_view payload);

} // namespace tavrik
