#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace tavrik {

/// The process's one Python interpreter. Only this class knows the C API, so only it is compiled for each version.
///
/// One thread calls everything but `interrupt`. It holds the interpreter's lock during a call and not between calls,
/// so the user's threads keep running. Python is never finalised: numpy could not be loaded again.
class Interpreter {
public:
    enum class Start { Ready, NoSupportModule, Failed };

    struct Outcome {
        std::optional<std::string> output; ///< what was printed; nothing when the capture is out of order
        std::string traceback;             ///< empty unless an exception was raised
    };

    /// "3.11"
    static std::string version();

    Interpreter();
    ~Interpreter();

    /// Starts the Python installed in `home`, unless it runs already, with `moduleFolder` first on its path. Its
    /// standard streams write to `outputDescriptor`, but for what a query prints on the statement's own thread.
    Start start(const std::string& home, const std::string& moduleFolder, int outputDescriptor);
    bool ready() const;

    /// Runs the script that sends standard output into the capture buffer.
    Outcome redirectOutput(const std::string& captureScript);

    /// What a statement writes to standard error: part of its output, or nothing that its caller sees.
    enum class Warnings { Shown, Dropped };

    /// Runs one statement in `__main__` as the interactive prompt would. Tracebacks name it `sourceName`, or
    /// "<string>" without one.
    Outcome run(const std::string& statement, Warnings warnings = Warnings::Shown, const std::string& sourceName = {});

    /// Raises KeyboardInterrupt in the running statement, without waiting; statements are skipped until `resume`.
    void interrupt();
    void resume() { interrupted_ = false; }
    bool interrupted() const { return interrupted_; }

    /// Takes the interpreter's lock for good, so that no Python thread runs on while the process ends: one that is
    /// importing a library would meet that library's clean-up half done. A statement in a call that keeps the lock may
    /// never give it up, so the wait ends after `patience`.
    void haltForExit(std::chrono::milliseconds patience);

private:
    struct State;

    Outcome capture(const std::string& script);
    /// Points standard output and standard error at a fresh capture buffer.
    Outcome restoreCapture();
    void dropStandardError();
    std::string takeTraceback();

    std::unique_ptr<State> state_;
    std::atomic<bool> interrupted_ = false;
};

} // namespace tavrik
