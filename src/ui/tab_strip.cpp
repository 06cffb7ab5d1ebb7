/*
 * Puts a QTabBar above a body of adopted views and keeps each tab's kind as a number in that tab's
 * data. Inserting, removing and selecting from code block the bar's signals, so that
 * currentChanged reaches onTabChosen for the user's choices.
 */
#include "ui/tab_strip.h"

#include "platform/text.h"
#include "shell/fonts.h"
#include "shell/qt_text.h"
#include "ui/menus.h"

#include <QTabBar>
#include <QVBoxLayout>

namespace tavrik {

TabStrip::TabStrip(QWidget* parent) : QWidget(parent), bar_(new QTabBar(this)), layout_(new QVBoxLayout(this))
{
    bar_->setFont(slotFont(FontSlot::SmallItalic));
    bar_->setDocumentMode(true);
    bar_->setExpanding(false);
    bar_->setFocusPolicy(Qt::NoFocus);
    // The row keeps its height without tabs. Nor would the layout learn of tabs that are added while it is hidden.
    bar_->addTab("X");
    // The height is measured while the sample tab is in place and then fixed, so the tab can go
    // again.
    bar_->setFixedHeight(bar_->sizeHint().height());
    bar_->removeTab(0);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addWidget(bar_, 0, Qt::AlignTop);
    // Qt reports position -1 when no tab is left, and there is no kind to look up for it. The
    // callback may also be unset.
    connect(bar_, &QTabBar::currentChanged, this, [this](int position) {
        if (position >= 0 && onTabChosen)
            onTabChosen(position, kind(position));
    });
}

int TabStrip::addTab(std::string_view caption, TabKind kind)
{
    insertTab(count(), caption, kind);
    return count() - 1;
}

void TabStrip::insertTab(int position, std::string_view caption, TabKind kind)
{
    // The first tab put into an empty bar becomes current at once, which would be signalled before
    // setKind has stored its kind.
    const QSignalBlocker silent(bar_);
    setKind(bar_->insertTab(position, literalCaption(caption)), kind);
    bar_->updateGeometry(); // a hidden bar does not tell the layout that it now has a height
}

void TabStrip::removeTab(int position)
{
    const QSignalBlocker silent(bar_);
    bar_->removeTab(position);
}

void TabStrip::clear()
{
    while (count() > 0)
        removeTab(count() - 1);
}

int TabStrip::count() const
{
    return bar_->count();
}

int TabStrip::current() const
{
    return bar_->currentIndex();
}

void TabStrip::select(int position)
{
    const QSignalBlocker silent(bar_);
    bar_->setCurrentIndex(position);
}

int TabStrip::find(std::string_view caption) const
{
    for (int position = 0; position < count(); ++position)
        if (this->caption(position) == caption)
            return position;
    return -1;
}

int TabStrip::find(TabKind kind) const
{
    for (int position = 0; position < count(); ++position)
        if (this->kind(position) == kind)
            return position;
    return -1;
}

std::string TabStrip::caption(int position) const
{
    // QTabBar takes a single & as the mark of a shortcut key, so a literal one stands doubled in
    // the tab's text: "R&&D" is given back as "R&D". The search by caption relies on this.
    return replaceAll(bar_->tabText(position).toStdString(), "&&", "&");
}

void TabStrip::setCaption(int position, std::string_view caption)
{
    bar_->setTabText(position, literalCaption(caption));
}

TabKind TabStrip::kind(int position) const
{
    // A tab without data, or a position out of range, reads as the kind whose value is 0.
    return static_cast<TabKind>(bar_->tabData(position).toInt());
}

void TabStrip::setKind(int position, TabKind kind)
{
    bar_->setTabData(position, static_cast<int>(kind));
}

void TabStrip::adopt(QWidget* view)
{
    // A view that is already in the layout is left where it is. The stretch of 1 gives the views
    // the height that the bar, with 0, does not take.
    if (layout_->indexOf(view) < 0)
        layout_->addWidget(view, 1);
}

} // namespace tavrik
