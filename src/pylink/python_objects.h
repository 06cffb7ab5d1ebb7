#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// A global name of an interpreter, or a column of one of its DataFrames.
struct PythonObject {
    std::string name;  ///< an expression that gives the object: "df", "df.price"
    std::string type;  ///< "int", "pandas.core.frame.DataFrame"
    std::string value; ///< the start of its printed form, on one line
};

/// The objects of the current Pad's interpreter, fetched in one exchange.
std::vector<PythonObject> fetchPythonObjects();

/// How the lists show a type.
struct PythonTypeLook {
    std::string_view icon; ///< for namedIcon
    bool isData;
};

/// Nothing for a type whose objects are not listed.
std::optional<PythonTypeLook> lookOfPythonType(std::string_view type);

} // namespace tavrik
