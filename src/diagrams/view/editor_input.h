#pragma once

#include "ui/editor_canvas.h"

namespace tavrik {

/// The mouse and the shared keys of the diagram canvas and the sheet canvas. The frame gives it to the sheet canvas.
const EditorInput& editorInput();

} // namespace tavrik
