#pragma once

namespace tavrik {

/// Hangs under each leaf of a rule the body of the rule that it names, and so on down. The caller expands the venue.
void orderDependencies(int head);

} // namespace tavrik
