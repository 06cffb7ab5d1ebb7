#pragma once

namespace tavrik {

class RichEdit;

// The modal dialogs that work on an editor's selection.

void paragraphDialog(RichEdit& editor);
void chooseDocFont(RichEdit& editor);
void printDocument(RichEdit& editor);

} // namespace tavrik
