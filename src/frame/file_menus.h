#pragma once

#include "shell/view_kind.h"
#include "ui/menus.h"

#include <span>

namespace tavrik {

/// The items of a view's FILE menu.
std::span<const MenuItem> fileMenuItems(ViewKind kind);

} // namespace tavrik
