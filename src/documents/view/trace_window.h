#pragma once

#include "documents/view/source_window.h"
#include "elements/messages.h"

namespace tavrik {

/// Shows `traceDocument()`. While it lives, it receives every message, from any thread.
class TraceWindow : public SourceWindow {
public:
    explicit TraceWindow(QWidget* parent);
    ~TraceWindow() override;

protected:
    std::string_view viewName() const override { return "Trace"; }
    bool isActiveView() const override;
    void fillContextMenu(QMenu& menu) override;
    void beforeProgress() override;

private:
    void receive(MsgClass msgClass, std::string_view text);
    void followEnd();
    void scrollToEnd();

    MessageSink previousSink_;
    bool scrollPending_ = false;
};

} // namespace tavrik
