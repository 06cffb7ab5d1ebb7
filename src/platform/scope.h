#pragma once

#include <utility>

namespace tavrik {

/// Runs a function when the scope ends.
template <typename Function>
class ScopeExit {
public:
    explicit ScopeExit(Function function) : function_(std::move(function)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { function_(); }

private:
    Function function_;
};

/// Gives a variable a value until the scope ends.
template <typename T>
class ScopedValue {
public:
    template <typename Value>
    ScopedValue(T& variable, Value&& value)
        : variable_(variable), saved_(std::exchange(variable, std::forward<Value>(value)))
    {
    }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;
    ~ScopedValue() { variable_ = std::move(saved_); }

private:
    T& variable_;
    T saved_;
};

} // namespace tavrik
