/*
 * Compares rendered pixels with expected ones for a canvas, a painter and icons, and follows menu
 * items to the command they send. The canvas and painter tests read a QImage, so they need no
 * visible window. The menu tests build a HeadlessShell, which records commands and messages while
 * it lives. The dark desktop test changes the application's palette and puts it back before its
 * final checks.
 */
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
        // The low byte is red, so asText shows this fill as r.
        painter.setBrush({0x0000FF});
        // The right and bottom edges are excluded: columns 0 to 3 and rows 0 to 2 are covered, and
        // the black outline leaves two red pixels in the middle.
        painter.rectangle({0, 0, 4, 3});
        painter.line(6, 0, 6, 3);
        // A line leaves out its end point, also when drawn backwards: this one marks columns 3, 2
        // and 1 but not 0.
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

TEST(Painter, ALongTextShowsAsMuchOfItselfAsFits)
{
    const auto drawn = [](int y, const std::string& text, QPoint shift) {
        QImage image(120, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        Painter painter(image);
        // The shift is taken off again below, so the text starts at x = -7 and the given y of the
        // image for either shift; only the painter's own coordinates differ.
        painter.qt().translate(shift);
        painter.text(-shift.x() - 7, y - shift.y(), text);
        return image;
    };
    const std::string line = "ab, cd" + std::string(1000000, 'z');
    for (const QPoint shift : {QPoint(0, 0), QPoint(-500, -9000)}) {
        EXPECT_EQ(drawn(5, line, shift), drawn(5, line.substr(0, 60), shift));
        // Guards the line above against passing on two blank images. At 60 and -60 the text lies
        // outside the 30 rows, so those two must match.
        EXPECT_NE(drawn(5, line, shift), drawn(60, line, shift));
        EXPECT_EQ(drawn(60, line, shift), drawn(-60, line, shift));
    }
}

TEST(Icons, TheBuildMakesIconFilesWithAlpha)
{
    const QImage& image = namedImage("tavrik");
    ASSERT_EQ(image.size(), QSize(16, 16));
    EXPECT_LT(image.pixelColor(0, 0).alpha(), 128);
    EXPECT_EQ(image.pixelColor(8, 8).alpha(), 255);
    EXPECT_TRUE(namedImage("../icon/tavrik").isNull());
}

TEST(Icons, TheirGlyphsTakeTheTextColourOfADarkDesktop)
{
    // The save glyph is dark grey; the run triangle is green.
    const auto darkest = [](const QImage& image) {
        QPoint found;
        // Lightness ends at 255, so the first opaque pixel is always taken. Half-transparent edge
        // pixels are passed over, as their colour is a poor sample.
        int least = 256;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (const QColor color = image.pixelColor(x, y); color.alpha() == 255 && color.lightness() < least) {
                    least = color.lightness();
                    found = {x, y};
                }
        return found;
    };
    const QPoint glyph = darkest(namedImage("tool_save"));
    const QPoint mark = darkest(namedImage("tool_run"));
    const QColor green = namedImage("tool_run").pixelColor(mark);
    ASSERT_LT(namedImage("tool_save").pixelColor(glyph).lightness(), 100);
    ASSERT_GT(green.hslSaturation(), 100);

    const QPalette before = QGuiApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::ButtonText, QColor(220, 220, 220));
    QGuiApplication::setPalette(dark);
    const QImage save = namedIcon("tool_save").pixmap(16).toImage();
    const QImage run = namedIcon("tool_run").pixmap(16).toImage();
    // Put back before the checks, because the last one expects the icon in its original colour
    // again and so fails if the dark version is reused.
    QGuiApplication::setPalette(before);

    EXPECT_EQ(save.pixelColor(glyph), QColor(220, 220, 220));
    EXPECT_EQ(run.pixelColor(mark), green);
    EXPECT_EQ(namedIcon("tool_save").pixmap(16).toImage().pixelColor(glyph), namedImage("tool_save").pixelColor(glyph));
}

TEST(Menus, AnItemThatNothingHandlesSaysSo)
{
    struct Deaf : CommandTarget {
        bool command(Cmd, const CommandArgument&) override { return false; }
    } deaf;
    test::HeadlessShell shell;
    QMenu menu;
    addCommand(menu, deaf, Cmd{7}, "Seven")->trigger();
    EXPECT_THAT(shell.trace, testing::HasSubstr("Nothing handles the command 7"));
}

TEST(Menus, APopupSendsItsCommandOnceAfterTheCleanUp)
{
    test::HeadlessShell target;
    QMenu menu;
    QAction* item = addCommand(menu, target, Cmd{7}, "Seven");
    // runPopup does not return until the menu closes, so the key press is queued beforehand and
    // arrives once the menu's event loop runs.
    QTimer::singleShot(0, [&] {
        menu.setActiveAction(item);
        QTest::keyClick(&menu, Qt::Key_Return);
    });
    // The clean-up finds no command recorded yet; the check after it finds exactly one.
    EXPECT_TRUE(runPopup(menu, [&] { EXPECT_TRUE(target.commands.empty()); }));
    EXPECT_THAT(target.commands, testing::ElementsAre(Cmd{7}));
}

} // namespace tavrik
