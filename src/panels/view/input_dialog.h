#pragma once

#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace tavrik {

/// Asks for one text next to the active view. Nothing when the user cancels.
std::optional<std::string> askInput(std::string_view prompt, std::string_view proposed = {});

struct InputRange {
    std::string starting;
    std::string ending;
};

/// Asks for a "Starting" and an "Ending" text. Nothing when the user cancels.
std::optional<InputRange> askInputRange(std::string_view prompt, std::string_view proposed = {});

/// Moves a dialog next to the active view.
void placeConfirm(QWidget& dialog);

/// Moves a picker next to the selected panel element, or near its owner when another view is active.
void placeDialog(QWidget& dialog);

} // namespace tavrik
