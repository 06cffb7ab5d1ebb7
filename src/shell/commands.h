#pragma once

namespace tavrik {

/// The ids of the menu and toolbar commands, in value order.
enum class Cmd : int {
    None = 0,
    Exit = 100,
};

} // namespace tavrik
