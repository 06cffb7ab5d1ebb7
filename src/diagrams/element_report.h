#pragma once

namespace tavrik {

/// Shows an element's parameters, routing and node words as tables in Trace, followed by its texts.
void reportElement(int row);

} // namespace tavrik
