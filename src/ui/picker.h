#pragma once

#include "ui/dialogs.h"

#include <string>

namespace tavrik {

/// The word being typed in a Pad or the Formula window, or a name handed to or returned by a picker.
inline std::string curWord;

/// At most one picker is open, as `dialogs().picker`.
inline void closePicker()
{
    if (dialogs().picker)
        dialogs().picker->close();
}

/// What an editor tells the open picker. The editor keeps the keyboard, and has not acted on the key.
enum class PickerKey {
    Refresh, ///< `curWord` has grown by a name character
    Up,
    Down,
    Tab,
    Return, ///< sent only while `curWord` holds a dot
};

/// A picker dialog that also derives from this receives the editor's keys. It answers through
/// `activeEditor().typeChar` and `typeText`.
class EditorPicker {
public:
    virtual ~EditorPicker() = default;
    virtual void editorKey(PickerKey key) = 0;
};

/// Hands the key to the open picker; false when no picker that takes keys is open.
inline bool tellPicker(PickerKey key)
{
    auto* picker = dynamic_cast<EditorPicker*>(dialogs().picker.data());
    if (picker)
        picker->editorKey(key);
    return picker != nullptr;
}

} // namespace tavrik
