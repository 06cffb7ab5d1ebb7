#pragma once

#include <string>
#include <string_view>

namespace tavrik::test {

/// Gives this process a fresh temporary home, no display, and the built install folder. main() calls it first.
void isolateProcess();

/// The process's temporary home; it is removed at exit.
std::string homeFolder();

/// The built install folder, which holds vqzt.
std::string stageFolder();

/// A file of the source tree, such as "tests/data/samples/a.csv".
std::string sourcePath(std::string_view relative);

/// Writes a file below the temporary home, making its folders, and returns its path.
std::string writeHomeFile(std::string_view relative, std::string_view content);

} // namespace tavrik::test
