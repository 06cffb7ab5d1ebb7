#pragma once

namespace tavrik {

/// Opens the Gate Configuration dialog as the one tool dialog, in place of any other.
void showGateConfiguration();

} // namespace tavrik
