/*
 * Keeps the texts of a run in one string with NULs between them and moves a single cursor through
 * it. Reading and writing end at the next NUL, whereas match and stepToNextText can pass one.
 */
#include "automata/auto_input.h"

#include "platform/text.h"

#include <algorithm>

namespace tavrik {

void AutoInput::reset(std::string_view text)
{
    texts_ = text;
    cursor_ = 0;
    matchStart_.reset();
}

void AutoInput::moveTo(std::size_t position)
{
    cursor_ = std::min(position, texts_.size());
}

std::string AutoInput::nextCharacter() const
{
    return atEnd() ? std::string() : texts_.substr(cursor_, tavrik::nextCharacter(texts_, cursor_) - cursor_);
}

std::string AutoInput::nextCharacters(std::size_t count) const
{
    const std::string_view ahead = std::string_view(texts_).substr(cursor_, count);
    return std::string(ahead.substr(0, ahead.find('\0')));
}

bool AutoInput::match(std::string_view literal)
{
    // The character code 0 matches the end of the last text too.
    if (!std::string_view(texts_.c_str(), texts_.size() + 1).substr(cursor_).starts_with(literal))
        return false;
    matchStart_ = cursor_;
    // A literal that takes in the NUL behind the last text would end one past the size; moveTo
    // cuts that back.
    moveTo(cursor_ + literal.size());
    return true;
}

std::optional<std::string> AutoInput::sinceLastMatch() const
{
    if (!matchStart_ || *matchStart_ > cursor_)
        return std::nullopt;
    return texts_.substr(*matchStart_, cursor_ - *matchStart_).c_str();
}

void AutoInput::write(std::string_view text)
{
    // With no NUL ahead, npos less the cursor still exceeds what is left, and replace cuts the
    // count to that.
    texts_.replace(cursor_, texts_.find('\0', cursor_) - cursor_, text);
}

void AutoInput::stepToNextText()
{
    if (texts_.find('\0', cursor_) == std::string::npos)
        texts_ += '\0';
    cursor_ = texts_.find('\0', cursor_) + 1;
}

} // namespace tavrik
