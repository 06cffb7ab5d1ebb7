#pragma once

#include "documents/view/source_window.h"
#include "elements/messages.h"

#include <QDeadlineTimer>

namespace tavrik {

/// Shows `traceDocument()`. While it lives, it receives every message, from any thread.
class TraceWindow : public SourceWindow {
public:
    explicit TraceWindow(QWidget* parent);
    ~TraceWindow() override;

    /// Shows the newest output while a run keeps the event loop waiting. It paints ten times a second at most.
    void showProgress();

protected:
    std::string_view viewName() const override { return "Trace"; }
    bool isActiveView() const override;
    void fillContextMenu(QMenu& menu) override;

private:
    void receive(MsgClass msgClass, std::string_view text);
    void followEnd();
    void scrollToEnd();

    MessageSink previousSink_;
    bool scrollPending_ = false;
    QDeadlineTimer nextProgress_;
};

} // namespace tavrik
