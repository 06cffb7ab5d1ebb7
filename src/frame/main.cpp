/*
 * Creates the QApplication first, since widgets need one, then runs the event loop.
 */
#include "frame/workbench.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const tavrik::Workbench workbench({argv, argv + argc});
    return QApplication::exec();
}
