#pragma once

#include <QIcon>

namespace tavrik {

/// The small pictures of the list dialogs, by their bitmap numbers.
enum class TypeIcon {
    Type = 430,
    Number = 431,
    Function = 434,
    List = 435,
    None = 436,
    Module = 437,
    Series = 445,
    Table = 446,
    Text = 447,
};

QIcon typeIcon(TypeIcon icon);

} // namespace tavrik
