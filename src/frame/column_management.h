/// Column Management: the current sheet's columns, and which of them element programs take as X, Y and Z.
#pragma once

namespace tavrik {

/// Opens the dialog as `dialogs().columns`, in place of one that is open.
void openColumnManagement();

} // namespace tavrik
