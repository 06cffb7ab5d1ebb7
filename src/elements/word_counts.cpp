/*
 * Splits a text at white space into lower-case index words, keeping repeated words.
 */
#include "elements/word_counts.h"

#include "elements/char_class.h"
#include "platform/text.h"

#include <algorithm>

namespace tavrik {

std::vector<std::string> indexWords(std::string_view text)
{
    const auto isPart = [](char c) { return hasClass(c, CharClass::Name) || hasClass(c, CharClass::NameStart); };
    std::vector<std::string> words;
    while (!(text = trimLeft(text)).empty()) {
        std::string word = toLower(text.substr(0, text.find_first_of(whiteSpace)));
        // Must come before the brackets are erased, as the word's length still matches the text
        // here. "f(x)" then counts as "fx", while "()" becomes empty and is skipped.
        text.remove_prefix(word.size());
        std::erase_if(word, [](char c) { return c == '(' || c == ')'; });
        if (!word.empty() && std::ranges::all_of(word, isPart))
            words.push_back(std::move(word));
    }
    return words;
}

} // namespace tavrik
