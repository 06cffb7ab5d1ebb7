#pragma once

#include <memory>
#include <string>
#include <vector>

class QMainWindow;

namespace tavrik {

class Frame;
class RootClaim;

/// The whole program, given a QApplication: the frame, its views and the Python link. The start-up runs from the
/// event loop and shows the frame. There is one to a process.
class Workbench {
public:
    /// `arguments` begins with the program's path.
    explicit Workbench(std::vector<std::string> arguments);
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

    /// Stops Python and every thread, without asking or saving.
    ~Workbench();

    QMainWindow& window();

    /// True once the deferred start-up is done.
    bool started() const;

private:
    void closeOnStopRequests(int requests);
    void closeOnStopRequest();
    void comeForward();

    std::unique_ptr<Frame> frame_;
    std::unique_ptr<RootClaim> rootClaim_;
    bool started_ = false;
    bool closing_ = false;     ///< while the close that a stop request began asks its questions
    bool stopPending_ = false; ///< a stop request that came while the start-up ran
};

} // namespace tavrik
