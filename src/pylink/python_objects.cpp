/*
 * Fetches the globals of an interpreter as lines of text and maps type names to the way lists show
 * them. The two steps are independent: fetching keeps objects of unknown type, and the caller
 * drops those for which the look-up finds nothing.
 */
#include "pylink/python_objects.h"

#include "platform/text.h"
#include "pylink/client.h"

namespace tavrik {
namespace {

constexpr PythonTypeLook moduleLook{"py_module", false};
constexpr PythonTypeLook functionLook{"py_function", false};
constexpr PythonTypeLook numberLook{"py_number", true};
constexpr PythonTypeLook tableLook{"py_table", true};
constexpr PythonTypeLook listLook{"py_list", true};
constexpr PythonTypeLook objectLook{"py_type", true};

struct TypeRow {
    std::string_view pattern; ///< a final '*' stands for any ending
    PythonTypeLook look;
};

// The first match wins, so the exact pandas rows must stay above "panda*". A type without a row,
// such as "numpy.float64", has no look.
constexpr TypeRow typeRows[] = {
    {"module*", moduleLook},
    {"function*", functionLook},
    {"builtin*", functionLook},
    {"instance*", functionLook},
    {"typ*", {"py_type", false}},
    {"NoneType*", {"py_none", false}},
    {"numpy.ndarray", numberLook},
    {"tuple", numberLook},
    {"bool", numberLook},
    {"int", numberLook},
    {"long", numberLook},
    {"float", numberLook},
    {"numpy.matrix", tableLook},
    {"numpy.matrixlib.defmatrix.matrix", tableLook},
    {"pandas.core.frame.DataFrame", tableLook},
    {"list", listLook},
    {"dict", listLook},
    {"str", {"py_text", true}},
    {"matplotlib*", objectLook},
    {"pandas.core.series.Series", {"py_series", true}},
    {"panda*", objectLook},
};

/// "<module 'os' (frozen)>" becomes "'os' (frozen)".
std::string_view withoutWrapping(std::string_view value)
{
    if (!value.starts_with('<'))
        return value;
    value.remove_prefix(1);
    // At most one word goes: "<built-in function len>" becomes "function len".
    for (const std::string_view word : {"module", "function", "built-in"}) {
        if (value.starts_with(word)) {
            value.remove_prefix(word.size());
            break;
        }
    }
    // A printed form that was cut off before its '>' is kept to its end.
    return trim(value.substr(0, value.find('>')));
}

} // namespace

std::vector<PythonObject> fetchPythonObjects()
{
    // The order is that of the tab-separated fields in a line.
    enum Field { Name, Type, Value, FieldCount };
    const std::string listing = evalText("__import__('pytavrik').print_globals()");
    std::vector<PythonObject> objects;
    for (const std::string_view line : splitLines(listing)) {
        // A line that doesn't split into exactly three fields is skipped, which also covers an
        // empty listing.
        if (const auto fields = split(line, '\t'); fields.size() == FieldCount)
            objects.push_back(
                {std::string(fields[Name]), std::string(fields[Type]), std::string(withoutWrapping(fields[Value]))});
    }
    return objects;
}

std::optional<PythonTypeLook> lookOfPythonType(std::string_view type)
{
    for (const auto& [pattern, look] : typeRows) {
        // With its star removed the pattern is a prefix: "module*" also matches plain "module".
        // Without a star the whole name must agree.
        if (pattern.ends_with('*') ? type.starts_with(trimRight(pattern, "*")) : type == pattern)
            return look;
    }
    return std::nullopt;
}

} // namespace tavrik
