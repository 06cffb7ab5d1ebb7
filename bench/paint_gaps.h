#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QWidget>

#include <algorithm>

namespace tavrik::bench {

/// The longest the main window goes without a paint while it is watched, from the start of the watch to its end. A
/// long load paints with its first notice after a quarter of a second.
class PaintGaps : public QObject {
public:
    explicit PaintGaps(QWidget& window) : window_(window)
    {
        sincePaint_.start();
        qApp->installEventFilter(this);
    }
    ~PaintGaps() override { qApp->removeEventFilter(this); }

    double longest() const { return std::max(longest_, double(sincePaint_.elapsed())); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget && widget->window() == &window_)
            longest_ = std::max(longest_, double(sincePaint_.restart()));
        return false;
    }

private:
    QWidget& window_;
    QElapsedTimer sincePaint_;
    double longest_ = 0;
};

} // namespace tavrik::bench
