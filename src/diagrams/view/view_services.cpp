/*
 * Shows short notices over a document pane and opens an element's texts in the Formula pane. At
 * most one notice is kept, in a guarded pointer that becomes null when its label is destroyed.
 */
#include "diagrams/view/view_services.h"

#include "diagrams/element_edit.h"
#include "documents/view/formula_window.h"
#include "documents/view/guide_window.h"
#include "documents/view/report_window.h"
#include "documents/view/trace_window.h"
#include "panels/view/panel_view.h"
#include "shell/fonts.h"
#include "shell/interaction.h"
#include "shell/qt_text.h"
#include "shell/shell.h"
#include "ui/painter.h"
#include "ui/views.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace tavrik {
namespace {

QLabel* newNoticeBar(QWidget& owner)
{
    constexpr Color barColor = 0x0051CA;
    constexpr int sideMargin = 30, rise = 40, height = 24, textIndent = 20;

    auto* bar = new QLabel(&owner);
    QPalette colors;
    colors.setColor(QPalette::Window, toQColor(barColor));
    colors.setColor(QPalette::WindowText, Qt::white);
    bar->setPalette(colors);
    bar->setAutoFillBackground(true);
    bar->setFont(slotFont(FontSlot::Small));
    bar->setTextFormat(Qt::PlainText);
    bar->setIndent(textIndent);
    // In an owner of 600 by 400 the bar lies at 30, 360 and measures 540 by 24, which leaves 16
    // pixels free below it.
    bar->setGeometry(sideMargin, owner.height() - rise, owner.width() - 2 * sideMargin, height);
    return bar;
}

} // namespace

void showNotice(std::string_view text)
{
    QPointer<QLabel>& bar = views().notice;
    // Deleting the old bar also cancels its timer, so an earlier notice cannot cut a later one
    // short.
    delete bar;
    QWidget* owner = views().trace;
    // A visible Guide comes first. The Report is used only when it is visible and the Trace is
    // not; otherwise the Trace is the owner.
    if (views().guide && views().guide->isVisible())
        owner = views().guide;
    else if (views().report && views().report->isVisible() && !(owner && owner->isVisible()))
        owner = views().report;
    if (text.empty() || !owner)
        return;
    bar = newNoticeBar(*owner);
    bar->setText(toQString(text));
    bar->show();
    // Paints at once, even if the caller keeps the event loop waiting.
    bar->repaint();
    // It covers the last line of the document, so it must not stay.
    constexpr std::chrono::seconds shownFor{3};
    QTimer::singleShot(shownFor, bar.data(), &QObject::deleteLater);
}

void openElementInFormula(int row)
{
    PropertyEdit& properties = shell().interaction().properties;
    properties.formulaElement = row;
    views().formula->showElement(row, FormulaLayout::Element);
    shell().showPane(Pane::Formula);
}

} // namespace tavrik
