// The signals by which the system, a session or a user asks the program to end.
#pragma once

namespace tavrik {

/// From now on, SIGTERM, SIGHUP, SIGINT, SIGQUIT and SIGXCPU do not end this process: each makes the descriptor
/// returned readable, so that the event loop can ask about unsaved work before it ends. -1 if that cannot be arranged;
/// then the signals keep their usual effect. Later calls return the same descriptor. Signals that nobody sends to end a
/// program, such as SIGUSR1, SIGALRM, SIGPROF and the real-time signals, are passed over from the first call on.
int catchStopRequests();

/// The requests to end end the process again, as they do before catchStopRequests.
void releaseStopRequests();

/// Reads what the signals left on the descriptor; true if a request came since the last call.
bool takeStopRequests();

} // namespace tavrik
