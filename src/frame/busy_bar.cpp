#include "frame/busy_bar.h"

#include "shell/fonts.h"
#include "shell/qt_text.h"
#include "ui/painter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

namespace tavrik {
namespace {

bool isPointerInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

} // namespace

BusyBar::BusyBar(QWidget& frame) : QFrame(&frame)
{
    constexpr Color barColor = 0x0051CA;
    QPalette colors;
    colors.setColor(QPalette::Window, toQColor(barColor));
    colors.setColor(QPalette::WindowText, Qt::white);
    setPalette(colors);
    setAutoFillBackground(true);

    text_ = new QLabel(this);
    text_->setFont(slotFont(FontSlot::Small));
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    stop_ = new QPushButton("Stop", this);
    stop_->setObjectName("stopPython");
    stop_->setToolTip("Interrupts the running statement (Escape)");
    restart_ = new QPushButton("Restart", this);
    restart_->setObjectName("restartPython");
    // A click that comes after the wait has ended is meant for nothing.
    connect(stop_, &QPushButton::clicked, this, [this] {
        if (serving_)
            answer_ = BusyAnswer::Stop;
    });
    connect(restart_, &QPushButton::clicked, this, [this] {
        if (serving_ && restart_->isVisible())
            answer_ = BusyAnswer::Restart;
    });

    auto* row = new QHBoxLayout(this);
    constexpr int margin = 4;
    row->setContentsMargins(margin * 4, margin, margin, margin);
    row->addWidget(text_, 1);
    row->addWidget(stop_);
    row->addWidget(restart_);
    hide();
}

BusyBar::~BusyBar()
{
    qApp->removeEventFilter(this);
}

BusyAnswer BusyBar::serve(const BusyNotice& notice)
{
    if (!notice.text.empty()) {
        text_->setText(toQString(notice.text));
        restart_->setVisible(notice.offersRestart);
        place();
        show();
        raise();
    }
    qApp->installEventFilter(this);
    serving_ = true;
    // The Python link watches its own descriptors; the window's other sockets wait with the timers.
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    serving_ = false;
    qApp->removeEventFilter(this);
    return std::exchange(answer_, BusyAnswer::None);
}

void BusyBar::end()
{
    hide();
    answer_ = BusyAnswer::None;
    for (auto& [target, key] : std::exchange(keys_, {})) {
        if (target)
            QCoreApplication::postEvent(target, key.release());
    }
    if (std::exchange(closeWaits_, false))
        QMetaObject::invokeMethod(window(), &QWidget::close, Qt::QueuedConnection);
}

void BusyBar::place()
{
    const QWidget& frame = *parentWidget();
    constexpr int sideMargin = 30, rise = 52, height = 40;
    setGeometry(sideMargin, frame.height() - rise, frame.width() - 2 * sideMargin, height);
}

bool BusyBar::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Timer:
    case QEvent::Shortcut:
        return true; // they come again when the wait is over
    case QEvent::Close:
        // A request to end that comes while a statement runs, from the window's close button or from a signal,
        // stops the statement and closes the window once the wait is over, which then asks about unsaved work.
        if ((watched == window() || watched == static_cast<QObject*>(window()->windowHandle())) && serving_) {
            answer_ = BusyAnswer::Stop;
            closeWaits_ = true;
        }
        event->ignore();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return takeInput(watched, *event);
    default:
        return isPointerInput(event->type()) && watched->isWidgetType() && watched != this &&
               !isAncestorOf(static_cast<QWidget*>(watched));
    }
}

/// A key goes first to the window and then to the widget with the focus, which gets it when the wait is over.
bool BusyBar::takeInput(QObject* watched, QEvent& event)
{
    if (!watched->isWidgetType())
        return false;
    if (static_cast<QKeyEvent&>(event).key() == Qt::Key_Escape) {
        if (event.type() == QEvent::KeyPress && serving_)
            answer_ = BusyAnswer::Stop;
        return true;
    }
    keys_.emplace_back(watched, event.clone());
    return true;
}

} // namespace tavrik
