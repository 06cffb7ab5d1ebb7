#pragma once

#include "elements/element.h"

#include <algorithm>
#include <initializer_list>

namespace tavrik {

inline bool isOneOf(ElemType type, std::initializer_list<ElemType> types)
{
    return std::ranges::find(types, baseType(type)) != types.end();
}

inline bool isBox(const Element& element)
{
    return isOneOf(element.type, {ElemType::CheckedBox, ElemType::UncheckedBox});
}

/// Fields show their preset, and take typed text.
inline bool isField(const Element& element)
{
    return isOneOf(element.type, {ElemType::TextField, ElemType::ResultField});
}

/// One past the last descendant of a row, no further than `end`.
inline int subtreeEnd(int row, int end)
{
    int next = row + 1;
    while (next < end && elem(next).level > elem(row).level)
        ++next;
    return next;
}

} // namespace tavrik
