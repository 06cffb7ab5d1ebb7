#pragma once

#include "documents/view/document_panes.h"
#include "shell/view_kind.h"

#include <QWidget>

#include <optional>

class QBoxLayout;

namespace tavrik {

class CommandTarget;

/// The tab strips that take turns in the right column.
enum class RightStrip { Sheets, Documents, Diagrams, Resources };

/// The frame below its toolbar: a left column, a right column and a bottom strip. It creates the views and their tab
/// strips, enters them in views(), and only moves, shows and hides them.
class PaneArea : public QWidget {
public:
    explicit PaneArea(QWidget* parent);

    /// Changes the current vista's shares by so many steps, and places the panes.
    void layoutPanes(int widthSteps = 0, int heightSteps = 0);

    /// Gives the left column to a Pad, the Formula window or the panel view.
    void showLeft(Pane pane);
    void showRight(RightStrip strip);

    /// Puts the Report, the Guide or the Trace in front of the document strip. The bottom strip holds the Trace, or
    /// the Guide while the Trace is up there.
    void showSideDocument(Pane pane);

    QWidget& bottomStrip() const { return *bottom_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createLeftColumn();
    void createRightColumn();

    QWidget* bottom_;
    QBoxLayout* bottomLayout_;
};

QWidget& paneWidget(Pane pane);
CommandTarget& paneTarget(Pane pane);

/// The view that a widget is, or is part of.
std::optional<Pane> paneHolding(const QWidget* widget);

} // namespace tavrik
