/// What the exchanges with Python share.
#pragma once

#include "platform/files.h"
#include "platform/paths.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

/// The support module as an expression that works whatever the user has done to the workspace's names.
constexpr std::string_view supportModule = "__import__('pytavrik')";

/// A file of the private folder that lasts as long as the object.
class ExchangeFile {
public:
    ExchangeFile() = default;
    ExchangeFile(const ExchangeFile&) = delete;
    ExchangeFile& operator=(const ExchangeFile&) = delete;
    ~ExchangeFile() { removeFile(path_); }

    const std::string& path() const { return path_; }

private:
    std::string path_ = privateFilePath(".table");
};

/// The CSV text that `pytavrik.function(expression, path)` writes; nothing, after its traceback, when it fails.
std::optional<std::string> fetchPythonCsv(std::string_view function, std::string_view expression);

} // namespace tavrik
