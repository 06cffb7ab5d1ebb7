#include "operations/timers.h"

#include "automata/interpreter.h"
#include "diagrams/view/diagram_canvas.h"
#include "elements/element_rows.h"
#include "operations/written_time.h"
#include "shell/interaction.h"
#include "shell/shell.h"
#include "ui/views.h"

#include <QCoreApplication>
#include <QTimer>

namespace tavrik {

namespace {

bool isTimer(const Element& element)
{
    return element.is(ElemType::Call) && element.routeFlags.has(RouteFlag::BuiltinCall) && element.pass != 0 &&
           element.targetRule == findBuiltin("_timer");
}

std::vector<int> timerRows()
{
    std::vector<int> rows;
    for (int row = levelFirst[curLevel]; row < levelEnd[curLevel]; ++row) {
        const Element& head = elem(elem(row).ruleHead);
        if (isTimer(elem(row)) && head.is(ElemType::Rule) && !head.disabled())
            rows.push_back(row);
    }
    return rows;
}

bool isArmed(int row)
{
    return elem(elem(row).ruleHead).flags.has(ElemFlag::TimerArmed);
}

void fire(int row)
{
    const Word due = readWrittenTime(elemTitle(row)).due(localTimeNow());
    runAutomaton(elem(row).pass);
    elem(row).timerDue = due;
}

/// Has the due timers fired again just after the earliest time that is still to come.
void setClock()
{
    using namespace std::chrono_literals;
    constexpr std::chrono::seconds longestWait = 24h;
    // The clock belongs to the diagram view, or without a window to the application, which makes it on the first
    // timer and keeps it.
    const QString clockName = QStringLiteral("elementTimers");
    QObject* const owner = views().diagram ? static_cast<QObject*>(views().diagram) : QCoreApplication::instance();
    auto* clock = owner ? owner->findChild<QTimer*>(clockName, Qt::FindDirectChildrenOnly) : nullptr;
    if (!clock) {
        clock = new QTimer(owner);
        clock->setObjectName(clockName);
        clock->setSingleShot(true);
        clock->setTimerType(Qt::PreciseTimer);
        QObject::connect(clock, &QTimer::timeout, [clock] {
            // A rule that waits keeps the window alive, and with it this clock.
            if (programRuleRun().flags.has(AutoRunFlag::Running))
                clock->start(1s);
            else
                fireTimers(0);
        });
    }
    const Word now = packTime(localTimeNow());
    std::chrono::seconds wait = longestWait;
    for (int row : timerRows()) {
        if (elem(row).timerDue >= now)
            wait = std::min(wait, std::chrono::seconds(secondsBetween(now, elem(row).timerDue) + 1));
        else if (readWrittenTime(elemTitle(row)).relative) // its run took longer than its interval
            wait = std::min(wait, 1s);
    }
    clock->start(wait);
}

bool fireElement(int row)
{
    if (!isTimer(elem(row)))
        return false;
    elem(elem(row).ruleHead).flags.set(ElemFlag::TimerArmed);
    putElem(elem(row).ruleHead);
    fire(row);
    setClock();
    return true;
}

bool fireDueElements()
{
    Interaction& interaction = shell().interaction();
    const Word now = packTime(localTimeNow());
    bool keepsRunning = interaction.learn == LearnState::Started;
    bool fired = false;
    for (int row : timerRows()) {
        keepsRunning = keepsRunning || isArmed(row);
        if (now > elem(row).timerDue) {
            fire(row);
            fired = true;
        }
    }
    if (keepsRunning)
        setClock();
    return keepsRunning && fired;
}

} // namespace

bool fireTimers(int row)
{
    return row ? fireElement(row) : fireDueElements();
}

} // namespace tavrik
