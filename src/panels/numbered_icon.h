#pragma once

#include <algorithm>
#include <span>
#include <string_view>

namespace tavrik {

/// The icon of one type or subtype.
struct NumberedIcon {
    int number;
    std::string_view name;
};

inline std::string_view iconFor(std::span<const NumberedIcon> table, int number, std::string_view otherwise = {})
{
    const auto found = std::ranges::find(table, number, &NumberedIcon::number);
    return found == table.end() ? otherwise : found->name;
}

} // namespace tavrik
