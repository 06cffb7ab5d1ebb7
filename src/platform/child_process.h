#pragma once

#include "platform/descriptor.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tavrik {

/// A process that ends with this object, or with the thread that started it, however that thread ends.
class ChildProcess {
public:
    using Variables = std::map<std::string, std::string>;

    /// Starts the program `arguments[0]` with our environment and the given variables, in a process group of its
    /// own. It inherits only standard output and standard error.
    static std::optional<ChildProcess> start(const std::vector<std::string>& arguments, const Variables& added = {});

    ChildProcess(ChildProcess&& other) noexcept : id_(std::exchange(other.id_, 0)), end_(std::move(other.end_)) {}
    ~ChildProcess();

    bool running();
    /// Kills the process and waits for its end.
    void end();
    /// Readable once the process has ended.
    int descriptor() const { return end_.get(); }

private:
    ChildProcess(int id, Descriptor end) : id_(id), end_(std::move(end)) {}

    int id_;
    Descriptor end_;
};

int currentProcessId();

} // namespace tavrik
