#pragma once

namespace tavrik {

/// Unhides `row`, its group parents below the level of `top`, and the deeper elements that follow it.
void unhideBranch(int top, int row);

/// Folds the branch after an element, or unfolds it, and shows the result.
void toggleFold(int row);

} // namespace tavrik
