#pragma once

// A benchmark is a GoogleTest case (an AppTest where it needs the program) that prints rows instead of judging them.
// scripts/bench runs each in a process of its own.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

namespace tavrik::bench {

/// The middle one of some figures.
inline double median(std::vector<double> figures)
{
    std::sort(figures.begin(), figures.end());
    return figures[figures.size() / 2];
}

/// The median time of `work` over `runs` runs, in milliseconds.
template <typename Work>
double milliseconds(Work&& work, int runs = 1)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return median(std::move(times));
}

/// Prints one row of the table: what was measured, our figure, the most it may be, and what it is compared with.
inline void report(std::string_view what, double ours, double target, std::optional<double> reference = {},
                   std::string_view unit = "ms")
{
    const auto figure = [unit](double value) { return fmt::format("{:.2f} {}", value, unit); };
    fmt::print("| {:<58} | {:>12} | {:>12} | {:>12} | {:<6} |\n", what, figure(ours),
               reference ? figure(*reference) : "", figure(target), ours <= target ? "ok" : "MISSED");
}

} // namespace tavrik::bench
