#include "documents/view/load_notice.h"

#include "shell/shell.h"

#include <QWidget>

#include <algorithm>
#include <utility>

namespace tavrik {

LoadNotice::LoadNotice(QWidget& view, std::string prefix, std::chrono::milliseconds patience)
    : view_(view), prefix_(std::move(prefix)), patience_(patience)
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
    constexpr std::chrono::milliseconds interval{100};
    if (started_.elapsed() < patience_.count() || !next_.hasExpired())
        return;
    next_.setRemainingTime(interval);
    if (!std::exchange(shown_, true))
        view_.setUpdatesEnabled(false);
    constexpr int percent = 100;
    shell().showNotice(prefix_ + std::to_string(std::clamp(int(done * percent), 0, percent)) + "%");
}

} // namespace tavrik
