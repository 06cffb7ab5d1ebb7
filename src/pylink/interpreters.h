#pragma once

// The table of Python interpreters: the embedded one, and a bridge process for each installation found.

#include <array>
#include <string>
#include <vector>

namespace tavrik {

struct InterpreterRec {
    int type = 0;        ///< Python's major version
    std::string version; ///< "3.11"
    std::string path;    ///< the installation folder; its program is bin/python<version>
    std::string bridge;  ///< the bridge program in the install folder's Bridges
    std::string module;  ///< the build of the extension module in the install folder's Packages
};

constexpr int embeddedInterpreter = 0;
constexpr int maxInterpreters = 32;

/// The interpreters of the Python link: record 0 is the embedded interpreter, the others are bridges. Filled by
/// `beginPythonLink`.
const std::vector<InterpreterRec>& interpreters();

/// The interpreter of the current Pad; the embedded one when the Pad names one that doesn't exist.
int currentInterpreter();

/// Finds the installations, opens the request pipe and lets the embedded interpreter's thread start Python, without
/// waiting for it: the window comes up meanwhile. Once is enough; `startPythonLink` calls it when nobody has.
void beginPythonLink();

/// Finds the installations, opens the request pipe, starts and primes the embedded interpreter and launches the
/// bridges without waiting for them. False, after a message, when the embedded interpreter doesn't run.
bool startPythonLink();

/// Ends the bridges, stops the embedded interpreter's threads for good and closes the request pipe. Waits no more than
/// a moment for running Python code.
void stopPythonLink();

/// Runs the start-up scripts of the installed packages on the current Pad's interpreter.
void runPrimeScripts();

enum class BridgeConsole { Hidden, Shown };

/// Gives an interpreter a fresh start: a new process for a bridge, an emptied namespace for the embedded one.
bool restartInterpreter(int index, BridgeConsole console = BridgeConsole::Hidden);

/// How messages name an interpreter, such as "the embedded Python 3.11 (/usr)", so that the embedded one and a bridge
/// of the same installation are told apart.
std::string interpreterName(int index);

/// Whether the interpreter's thread or process was started; it may have ended since.
bool wasStarted(int index);
/// Whether a bridge's process has ended since it was started.
bool hasEnded(int index);

} // namespace tavrik
