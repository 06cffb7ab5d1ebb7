#pragma once

// Modal questions over the frame. Closing a dialog counts as Cancel.

#include "shell/shell.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace tavrik {

enum class Answer { Yes, No, Cancel };

/// OK or Cancel.
bool confirm(std::string_view question);
Answer askYesNoCancel(std::string_view title, std::string_view question);
/// Retry (Yes), a button that gives up and goes on (No), or Cancel.
Answer askRetry(std::string_view title, std::string_view question, std::string_view giveUp);
/// A button for each of two ways on (Yes and No), or Cancel.
Answer askTwoWays(std::string_view title, std::string_view question, std::string_view first, std::string_view second);
void showMessage(std::string_view title, std::string_view text);

std::optional<std::string> askText(std::string_view prompt, std::string_view proposal = {});

struct TextRange {
    std::string starting;
    std::string ending;
};

/// Two answers, labelled "Starting" and "Ending".
std::optional<TextRange> askRange(std::string_view prompt, const TextRange& proposal = {});

std::optional<std::string> askOpenFile(const FileRequest& request);
/// Asks before an existing file is chosen.
std::optional<std::string> askSaveFile(const FileRequest& request);
std::optional<std::string> askFolder(std::string_view title, std::string_view start);

} // namespace tavrik
