/*
 * Sorts key events into editing commands, which run at once on the buffer, and typed text, which
 * is returned to the caller.
 */
#include "panels/view/edit_keys.h"

#include "shell/edit_buffer.h"

#include <QKeyEvent>

#include <algorithm>

namespace tavrik {

bool runEditShortcut(EditBuffer& buffer, const QKeyEvent& event)
{
    constexpr std::pair<Qt::Key, void (EditBuffer::*)()> shortcuts[] = {
        {Qt::Key_A, &EditBuffer::selectAll},
        {Qt::Key_C, &EditBuffer::copy},
        {Qt::Key_X, &EditBuffer::cut},
        {Qt::Key_V, &EditBuffer::paste},
    };
    // Alt is ruled out because AltGr can arrive as Ctrl+Alt. Shift is not tested, so Ctrl+Shift+C
    // copies too.
    if ((event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != Qt::ControlModifier)
        return false;
    for (const auto& [key, run] : shortcuts) {
        if (event.key() == key) {
            (buffer.*run)();
            return true;
        }
    }
    return false;
}

std::u32string typedCharacters(const QKeyEvent& event)
{
    constexpr char32_t deleteCharacter = 0x7F;
    std::u32string typed = event.text().toStdU32String();
    const bool control = event.modifiers().testFlag(Qt::ControlModifier);
    // One refused character discards the whole text. Null and delete are refused even with Ctrl
    // held.
    if (event.modifiers().testFlag(Qt::AltModifier) ||
        std::ranges::any_of(typed, [&](char32_t c) { return c == 0 || c == deleteCharacter || (c < ' ' && !control); }))
        return {};
    return typed;
}

} // namespace tavrik
