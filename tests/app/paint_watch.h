#pragma once

#include <QApplication>
#include <QLabel>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tavrik::test {

/// While it lives, collects the load notices that were painted, each once, and counts the paints of the widgets of
/// `window` besides; `onPaint` is called with each of those widgets and the number of notices painted before it, while
/// the load that caused it is still under way.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget& window, std::function<void(const QWidget&, std::size_t notices)> onPaint = {})
        : window_(window), onPaint_(std::move(onPaint))
    {
        qApp->installEventFilter(this);
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }

    std::vector<std::string> notices;
    int otherPaints = 0;

protected:
    static bool isNotice(const QString& text)
    {
        return text.startsWith(u"Loading ") || text.startsWith(u"Laying out ") || text.startsWith(u"Copying");
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Paint || !widget || widget->window() != &window_)
            return false;
        const auto* label = qobject_cast<const QLabel*>(widget);
        if (label && isNotice(label->text())) {
            if (notices.empty() || notices.back() != label->text().toStdString())
                notices.push_back(label->text().toStdString());
        } else {
            ++otherPaints;
            if (onPaint_)
                onPaint_(*widget, notices.size());
        }
        return false;
    }

private:
    QWidget& window_;
    std::function<void(const QWidget&, std::size_t notices)> onPaint_;
};

} // namespace tavrik::test
