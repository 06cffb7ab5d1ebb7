#pragma once

#include <string_view>

namespace tavrik {

/// When a description is read aloud, provided that speaking is on.
enum class Narration { Spoken, OnOpening };

/// Shows a dialog button's description in the Description dialog, which opens if need be. The button's program runs
/// when the user answers, or at once when there is no description.
void showDescription(std::string_view payload, Narration narration);

void closeDescription();

} // namespace tavrik
