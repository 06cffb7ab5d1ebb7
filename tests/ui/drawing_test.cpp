#include "ui/canvas.h"
#include "ui/icons.h"
#include "ui/menus.h"
#include "ui/painter.h"

#include "support/headless_shell.h"

#include <QTest>
#include <QTimer>
#include <gmock/gmock.h>

namespace tavrik {

namespace {

class Sketch : public Canvas {
public:
    Sketch() : Canvas(nullptr) { resize(7, 5); }

protected:
    void draw(Painter& painter) override
    {
        painter.setBrush({0x0000FF});
        painter.rectangle({0, 0, 4, 3});
        painter.line(6, 0, 6, 3);
        painter.line(3, 4, 0, 4);
    }
};

std::string asText(const QImage& image)
{
    std::string text;
    for (int y = 0; y < image.height(); ++y, text += '/')
        for (int x = 0; x < image.width(); ++x) {
            const QColor color = image.pixelColor(x, y);
            text += color == Qt::white ? '.' : color == Qt::black ? '#' : color == Qt::red ? 'r' : '?';
        }
    return text;
}

} // namespace

TEST(Canvas, DrawsWhileHiddenWithCrispHalfOpenShapes)
{
    Sketch sketch;
    sketch.redraw();
    EXPECT_EQ(asText(sketch.image()), "####..#/"
                                      "#rr#..#/"
                                      "####..#/"
                                      "......./"
                                      ".###.../");
}

TEST(Icons, TheBuildMakesIconFilesWithAlpha)
{
    const QImage& image = namedImage("tavrik");
    ASSERT_EQ(image.size(), QSize(16, 16));
    EXPECT_LT(image.pixelColor(0, 0).alpha(), 128);
    EXPECT_EQ(image.pixelColor(8, 8).alpha(), 255);
    EXPECT_TRUE(namedImage("../icon/tavrik").isNull());
}

TEST(Menus, APopupSendsItsCommandOnceAfterTheCleanUp)
{
    test::HeadlessShell target;
    QMenu menu;
    QAction* item = addCommand(menu, target, Cmd{7}, "Seven");
    QTimer::singleShot(0, [&] {
        menu.setActiveAction(item);
        QTest::keyClick(&menu, Qt::Key_Return);
    });
    EXPECT_TRUE(runPopup(menu, [&] { EXPECT_TRUE(target.commands.empty()); }));
    EXPECT_THAT(target.commands, testing::ElementsAre(Cmd{7}));
}

} // namespace tavrik
