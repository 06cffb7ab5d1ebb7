#pragma once

#include "shell/shell.h"

#include <QFrame>
#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;

namespace tavrik {

/// The bar along the bottom of the frame while the window waits for Python. It says what runs and offers Stop, and
/// Restart once a Stop has not helped. While it serves the window, the window repaints and the bar takes clicks;
/// keys wait and reach their widgets when the wait is over, other input is refused and timers wait. A request to close
/// the window stops the statement, and the window closes when the wait is over.
class BusyBar : public QFrame {
public:
    explicit BusyBar(QWidget& frame);
    ~BusyBar() override;

    /// Serves the window once and returns what the user asked for meanwhile.
    BusyAnswer serve(const BusyNotice& notice);
    /// Hides the bar and hands the keys typed meanwhile on.
    void end();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    bool takeInput(QObject* watched, QEvent& event);

    QLabel* text_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* restart_ = nullptr;
    BusyAnswer answer_ = BusyAnswer::None;
    bool serving_ = false;
    bool closeWaits_ = false; ///< the window was asked to close while it waited
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> keys_;
};

} // namespace tavrik
