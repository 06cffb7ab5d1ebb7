#pragma once

#include "platform/files.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#include <atomic>
#include <thread>

namespace tavrik::test {

/// Presses the busy bar's controls as a user does while a statement runs. The GUI thread is then in its wait for
/// Python, so the presses come from another thread, each once the running statement has made its gate file.
class BusyBarPresses {
public:
    enum class Press {
        Stop,
        Escape,
        Restart,
        Key, ///< the letter q, typed into `typist`
    };

    /// `gates` holds a file for each press; the presses after the first may share the last one.
    BusyBarPresses(QWidget& frame, std::vector<Press> presses, std::vector<std::string> gates,
                   QWidget* typist = nullptr)
        : stop_(frame.findChild<QPushButton*>("stopPython")), restart_(frame.findChild<QPushButton*>("restartPython")),
          frame_(&frame), typist_(typist), mouse_(QPointingDevice::primaryPointingDevice()),
          keyboard_(QInputDevice::primaryKeyboard()),
          thread_([this, presses = std::move(presses), gates = std::move(gates)] {
              for (std::size_t press = 0; press < presses.size() && !done_; ++press)
                  pressOnce(presses[press], gates[std::min(press, gates.size() - 1)]);
          })
    {
    }

    ~BusyBarPresses()
    {
        done_ = true;
        thread_.join();
    }

    BusyBarPresses(const BusyBarPresses&) = delete;
    BusyBarPresses& operator=(const BusyBarPresses&) = delete;

    /// When the first press was made.
    std::chrono::steady_clock::time_point firstPress() const
    {
        return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(firstPress_));
    }

private:
    void pressOnce(Press press, const std::string& gate)
    {
        constexpr std::chrono::milliseconds moment{10};
        while (!done_ && !fileExists(gate))
            std::this_thread::sleep_for(moment);
        if (done_)
            return;
        if (firstPress_ == 0)
            firstPress_ = std::chrono::steady_clock::now().time_since_epoch().count();
        if (press == Press::Escape || press == Press::Key) {
            const bool escape = press == Press::Escape;
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(escape ? frame_ : typist_,
                                            new QKeyEvent(type, escape ? Qt::Key_Escape : Qt::Key_Q, Qt::NoModifier, 0,
                                                          0, 0, escape ? QString() : "q", false, 1, keyboard_));
            return;
        }
        if (press == Press::Stop)
            return click(stop_);
        // Restart takes a click only once the bar offers it, and a click that comes later is meant for nothing.
        for (constexpr std::chrono::milliseconds step{50}; !done_; std::this_thread::sleep_for(step))
            click(restart_);
    }

    // The devices are the GUI thread's: this thread would make others.
    void click(QPushButton* button) const
    {
        const QPointF at(4, 4);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QCoreApplication::postEvent(button,
                                        new QMouseEvent(type, at, at, Qt::LeftButton, held, Qt::NoModifier, mouse_));
        }
    }

    QPushButton* stop_;
    QPushButton* restart_;
    QWidget* frame_;
    QWidget* typist_;
    const QPointingDevice* mouse_;
    const QInputDevice* keyboard_;
    std::atomic<bool> done_ = false;
    std::atomic<std::chrono::steady_clock::rep> firstPress_ = 0;
    std::thread thread_;
};

} // namespace tavrik::test
