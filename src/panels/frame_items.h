#pragma once

#include "elements/element.h"

/// What the pnl values of a frame and its items mean.
namespace tavrik {

/// The seventh value.
enum class ItemKind { Plain = 0, Button = 3, TextBlock = 4, TextBox = 5, Group = 8, EditField = 9 };

/// The tenth value.
enum class ItemFlag : Word {
    Pressed = 0x4,
    Sticky = 0x20, ///< stays pressed when the mouse leaves
    Centred = 0x100,
    AlignRight = 0x200,
    AlignTop = 0x400,
    AlignBottom = 0x800,
    List = 0x1000, ///< a click selects a line
};

inline ItemKind itemKind(const Element& element)
{
    return static_cast<ItemKind>(element.pnl7);
}
inline Flags<ItemFlag> itemFlags(const Element& element)
{
    return Flags<ItemFlag>::fromRaw(Word(element.pnl10));
}

inline bool isGroupBox(const Element& element)
{
    return element.routeFlags.has(RouteFlag::GroupBox);
}

inline bool isFrameOrItem(const Element& element)
{
    return element.is(ElemType::Frame) || element.is(ElemType::FrameItem);
}

/// A text field of a panel that is open on the canvas.
inline bool isEditField(const Element& element)
{
    return isGroupBox(element) && element.is(ElemType::FrameItem) && itemKind(element) == ItemKind::EditField;
}

} // namespace tavrik
