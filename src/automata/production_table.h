/// Reduces the terms of a rule, which know only where their branches part and meet, to one EBNF expression.
#pragma once

#include "elements/element_type.h"
#include "platform/flags.h"

#include <string>
#include <vector>

namespace tavrik {

/// The brackets that a row's text has yet to be put in.
enum class Bracket : std::uint32_t {
    Group = 0x1,
    Optional = 0x2,
    Repeated = 0x4,
    OnceMore = 0x8, ///< the loop's body is written again before what follows it
};

struct ProdRow {
    int join = 0; ///< shared by the terms whose branches meet after them
    int fork = 0; ///< shared by the terms that begin parallel branches
    ElemType type = ElemType::None;
    Flags<Bracket> brackets{};
    std::string text{};
};

/// The rows that are left: one, unless the branches cross in a way that the reduction cannot express.
std::vector<ProdRow> reduceProduction(std::vector<ProdRow> terms);

} // namespace tavrik
