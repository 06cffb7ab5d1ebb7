#include "documents/view/load_notice.h"

#include "shell/shell.h"

#include <QWidget>

#include <algorithm>
#include <chrono>
#include <utility>

namespace tavrik {

LoadNotice::LoadNotice(QWidget& view, std::string prefix) : view_(view), prefix_(std::move(prefix))
{
    started_.start();
}

LoadNotice::~LoadNotice()
{
    if (!shown_)
        return;
    view_.setUpdatesEnabled(true);
    shell().showNotice({});
}

void LoadNotice::operator()(double done)
{
    // The first notice comes well within half a second, and the later ones as often as the load allows.
    constexpr qint64 patienceMs = 250;
    constexpr std::chrono::milliseconds interval{100};
    if (started_.elapsed() < patienceMs || !next_.hasExpired())
        return;
    next_.setRemainingTime(interval);
    if (!std::exchange(shown_, true))
        view_.setUpdatesEnabled(false);
    constexpr int percent = 100;
    shell().showNotice(prefix_ + std::to_string(std::clamp(int(done * percent), 0, percent)) + "%");
}

} // namespace tavrik
