#pragma once

#include "documents/marker.h"

#include <deque>
#include <string_view>

namespace tavrik {

/// When a description is read aloud, provided that speaking is on.
enum class Narration { Spoken, OnOpening };

/// Shows a dialog button's description in the Description dialog, which opens if need be. The button's program runs
/// when the user answers, or at once when there is no description. `waiting` are the buttons that remain of the run
/// that stopped at it, which go on after the answer; the dialog drops them when it closes.
void showDescription(std::string_view payload, Narration narration, std::deque<ButtonMarker> waiting = {});

void closeDescription();

} // namespace tavrik
