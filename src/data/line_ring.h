/// Lines that the browser tools collect, and the file they are saved in.
#pragma once

#include <deque>
#include <string>

namespace tavrik {

constexpr std::size_t lineRingSize = 32768;
inline std::deque<std::string> lineRing;

/// Appends a line; the oldest makes room.
void addRingLine(std::string line);
/// Writes the lines to `name` in the current folder; an empty name asks for a file. False when nothing was written.
bool saveTrace(const std::string& name);

} // namespace tavrik
