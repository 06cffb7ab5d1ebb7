#include "documents/view/trace_window.h"

#include "documents/output.h"
#include "shell/shell.h"
#include "shell/state.h"

#include <QMenu>
#include <QScrollBar>

namespace tavrik {

namespace {

QColor colorOf(MsgClass msgClass)
{
    switch (msgClass) {
    case MsgClass::Error:
        return Qt::red;
    case MsgClass::Remark:
        return Qt::darkGreen;
    case MsgClass::Notice:
        return Qt::blue;
    case MsgClass::Plain:
        break;
    }
    return Qt::black;
}

} // namespace

TraceWindow::TraceWindow(QWidget* parent) : SourceWindow(traceDocument(), parent, {.file = &traceRtfPath})
{
    setLook({.fontHeight = 15, .leftMargin = 20, .tabColumns = 4});
    // The Trace soon needs one, and its coming would lay out all text again for the narrower page.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    previousSink_ = setMessageSink([this](MsgClass msgClass, std::string_view text) { receive(msgClass, text); });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &TraceWindow::followEnd);
}

TraceWindow::~TraceWindow()
{
    setMessageSink(std::move(previousSink_));
}

void TraceWindow::beforeProgress()
{
    doc().finishAppends();
    scrollToEnd();
}

bool TraceWindow::isActiveView() const
{
    return shownView() == ViewKind::Trace;
}

void TraceWindow::fillContextMenu(QMenu& menu)
{
    addClipboardItems(menu);
    addItem(menu, Cmd::SelectAll, "Select All");
    menu.addSeparator();
    addFormatItems(menu);
    addItem(menu, Cmd::Print, "Print...");
    addItem(menu, Cmd::OpenRtf, "Load RTF File...");
}

/// A burst of messages scrolls once.
void TraceWindow::followEnd()
{
    if (std::exchange(scrollPending_, true))
        return;
    const auto scroll = [this] {
        scrollPending_ = false;
        scrollToEnd();
    };
    QMetaObject::invokeMethod(this, scroll, Qt::QueuedConnection);
}

void TraceWindow::scrollToEnd()
{
    if (textCursor().atEnd())
        verticalScrollBar()->triggerAction(QScrollBar::SliderToMaximum);
}

/// On the GUI thread this appends at once; from any other it is queued.
void TraceWindow::receive(MsgClass msgClass, std::string_view text)
{
    QMetaObject::invokeMethod(this, [msgClass, text = std::string(text)] { appendToTrace(text, colorOf(msgClass)); });
}

} // namespace tavrik
