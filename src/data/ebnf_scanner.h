/// Splits the text of a grammar, in any of the usual BNF and EBNF dialects, into tokens.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

enum class EbnfKind {
    Literal,
    Name,
    Comment,
    Special,        ///< a special sequence: what it stands for is said in words
    CharacterClass, ///< W3C's "[a-z]", a regular expression of one character
    PrefixedWord,
    EmptyBranch,
    Open, ///< any opening bracket, or the assignment
    Close,
    EndOfProduction,
};

/// What a bracket needs beside it to mean what it does.
enum class EbnfFollowUp {
    Nothing,
    ZeroOrMore, ///< a way round and a way back
    OneOrMore,  ///< a way back
    Optional,   ///< a way round
    LoopExit,   ///< a way on, after a repetition
};

struct EbnfToken {
    EbnfKind kind = EbnfKind::EmptyBranch;
    std::string text{};
    EbnfFollowUp followUp = EbnfFollowUp::Nothing;
    bool startsBranch = false; ///< an alternative mark came before it
    bool isCharacterCode = false;
    bool isNegated = false; ///< a "-" stood right before it
};

/// Takes each token as the scan finds it; false stops the scan.
using EbnfTokenSink = std::function<bool(EbnfToken&&)>;

/// Hands `take` the tokens of a grammar one by one, so that no more of them is held than the reader keeps; the last
/// ends a production. Postfix operators come out as the brackets they stand for. What the scan has to mend, such as a
/// literal left open or a stray bracket, it reports in red with its line in `source` (a file's name; empty for a text
/// from elsewhere).
void scanEbnf(std::string_view grammar, const EbnfTokenSink& take, std::string_view source = {});

} // namespace tavrik
