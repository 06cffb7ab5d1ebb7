/*
 * Runs the tests in a process that is isolated before Qt picks its platform.
 */
#include "support/environment.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    tavrik::test::isolateProcess();
    const QApplication application(argc, argv);
    // QApplication adopts the user's locale, whose decimal separator may be a comma.
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
