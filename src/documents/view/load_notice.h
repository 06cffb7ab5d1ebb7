#pragma once

#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <string>

class QWidget;

namespace tavrik {

/// Once a load into a view takes longer than a moment, says how far it has come now and then, and the window paints
/// with the notice while the view, whose document is half built, waits: it paints again when the load is over. Each
/// report of progress that comes during the load is a chance to paint; the load decides how often it gives one.
class LoadNotice {
public:
    /// The notice is `prefix` and the percent done.
    LoadNotice(QWidget& view, std::string prefix);
    ~LoadNotice();

    LoadNotice(const LoadNotice&) = delete;
    LoadNotice& operator=(const LoadNotice&) = delete;

    void operator()(double done);

private:
    QWidget& view_;
    std::string prefix_;
    QElapsedTimer started_;
    QDeadlineTimer next_;
    bool shown_ = false;
};

} // namespace tavrik
