#pragma once

namespace tavrik {

/// Shows the Simulation Control dialog, which turns every Petri net or state machine rule into a net and lists the
/// selected ones. It returns when the dialog closes.
void runSimulationControl();

} // namespace tavrik
