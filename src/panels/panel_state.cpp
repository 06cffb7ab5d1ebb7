/*
 * Keeps track of two things that running Operators need: the list of palette toolbars, and the
 * next number for a result variable, taken from the interpreter's own names.
 */
#include "panels/panel_state.h"

#include "elements/char_class.h"
#include "elements/element.h"
#include "elements/element_rows.h"
#include "panels/venue_expansion.h"
#include "platform/text.h"
#include "pylink/client.h"

#include <climits>

namespace tavrik {

void collectOperatorToolbars()
{
    constexpr std::size_t mostToolbars = 9;
    // A toolbar's place in this list is the number toolbarOf() finds it by, so the order of the
    // palette rows matters.
    operatorToolbars.clear();
    for (int row = levelFirst[paletteLevel]; row < levelEnd[paletteLevel]; ++row)
        if (elem(row).is(ElemType::Frame) && getElemId(row).starts_with('_') && operatorToolbars.size() < mostToolbars)
            operatorToolbars.push_back(row);
}

int nextResultNumber()
{
    constexpr std::string_view prefix = "tr";
    const std::string names = evalText("dir()");
    int next = 0;
    for (const std::string_view item : split(names, ',')) {
        const std::string_view name = trim(item, " \r\n[]'\"");
        // With tr2, tr10 and trace the result is 11, as trace has no digit after the prefix. The
        // limit of INT_MAX - 1 keeps the + 1 from overflowing.
        if (name.starts_with(prefix) && name.size() > prefix.size() && hasClass(name[prefix.size()], CharClass::Digit))
            next = std::max(next, std::min(leadingInt(name.substr(prefix.size())), INT_MAX - 1) + 1);
    }
    return next;
}

} // namespace tavrik
