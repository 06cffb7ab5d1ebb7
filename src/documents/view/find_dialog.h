#pragma once

namespace tavrik {

class RichEdit;

/// Shows the modeless Find/Replace dialog for an editor, in place of an open one.
void showFindDialog(RichEdit& target);

} // namespace tavrik
