#pragma once

namespace tavrik {

/// Finds the rules of the current display level that can call themselves, flags them RouteFlag::Recursive and reports
/// them in Trace. True when a rule carries that flag.
bool testRecursion();

} // namespace tavrik
