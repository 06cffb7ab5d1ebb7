#pragma once

#include "elements/element_type.h"

namespace tavrik {

/// The subtypes of a text field that panels treat in a way of their own.
namespace fieldSubtype {
constexpr int path = 1;
constexpr int text = 2;
constexpr int column = 3;
constexpr int tSelection = 4;
constexpr int choice = 5;
constexpr int xSelection = 7;
constexpr int ySelection = 8;
constexpr int time = 11;
constexpr int zSelection = 12;
constexpr int number = 13;
} // namespace fieldSubtype

/// The subtypes of a frame item.
namespace itemSubtype {
constexpr int button = 3;
constexpr int label = 4;
} // namespace itemSubtype

/// The rules of a venue that become a menu, and an item without a panel.
constexpr ElemType menuGroupType = withSubtype(ElemType::Rule, ruleSubtype::menu);
constexpr ElemType menuItemType = withSubtype(ElemType::Rule, ruleSubtype::procedure);

} // namespace tavrik
