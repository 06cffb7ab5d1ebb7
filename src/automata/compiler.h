/// Compiles a rule diagram into an automaton image.
#pragma once

namespace tavrik {

/// Compiles the rule that holds this element, with every rule that it calls, and writes the image under the rule's
/// name. Every phase is reported in Trace. False when no image was written.
bool buildAutomaton(int row);

/// The same without laying out and repainting the diagram afterwards, for a build that has no window.
bool compileRule(int row);

} // namespace tavrik
