#pragma once

#include "ui/dialogs.h"

#include <string>
#include <string_view>

namespace tavrik {

/// At most one picker is open, as `dialogs().picker`.
inline void closePicker()
{
    if (dialogs().picker)
        dialogs().picker->close();
}

/// What an editor tells the open picker. The editor keeps the keyboard, and has not acted on the key.
enum class PickerKey {
    Refresh, ///< the word being typed has grown by a name character
    Up,
    Down,
    Tab,
    Return, ///< sent only while the word being typed holds a dot
};

/// A picker dialog that also derives from this receives the editor's keys, each with the word being typed: the word
/// before the caret of a Pad or the Formula window, or the text of a panel's field. It answers through
/// `activeEditor().typeChar` and `typeText`.
class EditorPicker {
public:
    virtual ~EditorPicker() = default;
    virtual void editorKey(PickerKey key, std::string_view word) = 0;
};

/// Hands the key to the open picker; false when no picker that takes keys is open.
inline bool tellPicker(PickerKey key, std::string_view word)
{
    auto* picker = dynamic_cast<EditorPicker*>(dialogs().picker.data());
    if (picker)
        picker->editorKey(key, word);
    return picker != nullptr;
}

} // namespace tavrik
