/// Runs a compiled automaton over a text and executes the signature that it produces.
#pragma once

#include "automata/trace_output.h"

#include <string>
#include <string_view>

namespace tavrik {

class AutoInput;

/// The image that reads the calculator's language.
constexpr std::string_view formulaImage = "_formula";

/// Set by "Halt Rule Test": stops the engine at its next step, and a rule that waits. It is the user's request to
/// whatever runs, which the command sets without knowing what that is, so it belongs to the program.
inline bool coreHalt = false;

/// Loads the named image and runs it. False, after a message, when the image cannot be loaded. `ruleInput` is the input
/// of the rule run that runs the text, which the calculator may set; `output` says whether the run shows its trace.
bool runImage(std::string_view text, std::string_view imageName, AutoInput* ruleInput = nullptr,
              TraceOutput output = TraceOutput::Shown);

/// The one line that tells where a text stopped conforming: the offset from 0 and the character that stands there.
std::string refusalMessage(std::string_view text, std::size_t at);

/// What the parentheses of an image call hold.
enum class ImageArgument { Text, FilePath };

/// Runs an element text of the form "name (argument)". False when it does not begin with a name, or when the file
/// cannot be read.
bool runImageCall(std::string_view elementText, ImageArgument kind = ImageArgument::Text,
                  AutoInput* ruleInput = nullptr);

} // namespace tavrik
