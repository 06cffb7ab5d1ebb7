#pragma once

#include "shell/view_kind.h"

#include <QWidget>

#include <functional>
#include <string>
#include <string_view>

class QTabBar;
class QVBoxLayout;

namespace tavrik {

/// A row of flat tabs over a body that holds views. Only the user's choice of a tab is reported; changes made from
/// code are silent.
class TabStrip : public QWidget {
public:
    explicit TabStrip(QWidget* parent);

    std::function<void(int position, TabKind kind)> onTabChosen;

    int addTab(std::string_view caption, TabKind kind);
    void insertTab(int position, std::string_view caption, TabKind kind);
    void removeTab(int position);
    void clear();

    int count() const;
    int current() const;
    void select(int position);

    /// The position of the first such tab, or -1.
    int find(std::string_view caption) const;
    int find(TabKind kind) const;

    std::string caption(int position) const;
    void setCaption(int position, std::string_view caption);
    TabKind kind(int position) const;
    void setKind(int position, TabKind kind);

    /// Moves a view into the body. Views that are shown share it, so the caller hides the others.
    void adopt(QWidget* view);

    QTabBar& bar() const { return *bar_; }

private:
    QTabBar* bar_;
    QVBoxLayout* layout_;
};

} // namespace tavrik
