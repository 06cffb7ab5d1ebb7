#include "panels/command_assist.h"

#include "elements/char_class.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "pylink/python_literal.h"

namespace tavrik {
namespace {

constexpr size_t maxExpression = 511;

bool takenAsName(char c)
{
    return hasClass(c, CharClass::Name) || c == '.' || c == '[' || c == ']' || c == '\'' || c == '"';
}

/// A Python list of names, as printed, without its brackets and quotes.
std::vector<std::string> namesOfReply(std::string_view reply)
{
    std::vector<std::string> names;
    std::string bare;
    for (const char c : reply)
        if (c != '[' && c != ']' && c != '\'')
            bare += c;
    for (const std::string_view part : split(bare, ',')) {
        const std::string_view name = trim(part);
        if (!name.empty() && !name.starts_with('!') && !name.starts_with('_') && !name.starts_with("tr_"))
            names.emplace_back(name);
    }
    return names;
}

} // namespace

AssistExpression assistExpression(std::string_view text)
{
    AssistExpression expression;
    std::string& out = expression.text;
    for (size_t i = 0; i < text.size() && out.size() < maxExpression; ++i) {
        const char c = text[i];
        if (!takenAsName(c)) {
            if (i == 0 || c == '#')
                break;
            if (static_cast<unsigned char>(c) >= ' ')
                out.clear(); // "print(np.li" restarts at the parenthesis
        }
        if (static_cast<unsigned char>(c) > ' ')
            out += c;
    }
    for (size_t i = out.size(); i-- > 1;) {
        if (out[i] == '.') {
            expression.dot = static_cast<int>(i);
            break;
        }
    }
    return expression;
}

std::optional<std::vector<std::string>> assistNames(const AssistExpression& expression)
{
    std::string query;
    if (expression.dot > 0)
        query = "sorted(dir(" + expression.object() + "), key=lambda s: s.lower())\n";
    else if (expression.text.size() >= 2)
        query = "sorted(dir(), key=lambda s: s.lower())\n";
    else // one question for all names, rather than one for the type of each
        query = "sorted([n for n, v in globals().items() if type(v).__name__.startswith(('module', 'function'))], "
                "key=lambda s: s.lower())\n";
    const std::string reply = evalText(query);
    if (trim(reply).empty())
        return std::nullopt;
    return namesOfReply(reply);
}

int assistSelection(const std::vector<std::string>& names, const AssistExpression& expression)
{
    const std::string partial = expression.partial();
    if (names.empty() || partial.empty())
        return 0;
    for (size_t k = 1; k <= names.size(); ++k) {
        const size_t i = k % names.size(); // from the second entry round to the first
        if (names[i].starts_with(partial))
            return static_cast<int>(i);
    }
    return 0;
}

std::string queryPyType(std::string_view expression)
{
    const std::string reply = evalText("type(eval(" + pythonLiteral(expression) + "))\n");
    const size_t open = reply.find('\'');
    if (open == std::string::npos)
        return {};
    const size_t close = reply.find_first_of("'>", open + 1);
    return reply.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
}

} // namespace tavrik
