/*
 * Drives the Trace, Report, Pad and guide windows with large input and prints how long they take
 * and how long the window goes unpainted. Input is generated as text, then handed over as a file,
 * a script, a paste or a direct load. Timed work usually ends by processing events, so that work
 * queued by a call counts towards its figure. Many rows put a smaller run, or an earlier batch, in
 * the reference column to show whether cost grows faster than the input. A missed target is
 * printed in its row and does not fail the test.
 */
#include "bench.h"
#include "diagrams/interaction.h"
#include "documents/document.h"
#include "documents/output.h"
#include "documents/text_search.h"
#include "documents/view/guide_window.h"
#include "documents/view/pad_window.h"
#include "documents/view/report_window.h"
#include "documents/view/trace_window.h"
#include "elements/messages.h"
#include "paint_gaps.h"
#include "pylink/client.h"
#include "shell/flag_words.h"
#include "support/app_test.h"
#include "support/peak_memory.h"
#include "ui/views.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QMimeData>
#include <QTimer>

#include <numeric>
#include <optional>

namespace tavrik::bench {
namespace {

class DocumentsBench : public test::AppTest {
protected:
    /// Opens an RTF file in the Report as a user does, and says how long that took and the longest the window went
    /// without a paint meanwhile.
    std::pair<double, double> openInReport(const std::string& path)
    {
        // Watching starts before the command, so that a stall at the very start of the load is
        // counted too.
        const PaintGaps gaps(window());
        // The command may leave work in the event queue, and repaint() draws at once rather than
        // queuing. With both inside the clock, the figure runs until the text is on the screen.
        const double time = milliseconds([&] {
            views().report->command(Cmd::OpenRtf, path);
            QCoreApplication::processEvents();
            views().report->viewport()->repaint();
        });
        return {time, gaps.longest()};
    }

    // The program is started here for every test of this fixture, so their bodies go straight to
    // showing a pane.
    void SetUp() override { start(); }

    /// A spreadsheet's plain export as an RTF table of three cells a row, loaded into the Report as a user does. Each
    /// size runs in a process of its own, so that the peak is that of its load.
    void benchRtfTable(int rows, double target)
    {
        shell().showPane(Pane::Report);
        // Row 2, for example, holds the cells a2, b14 x and c26. The closing brace of the RTF
        // group is added when the file is written.
        std::string rtf = "{\\rtf1\\ansi\n";
        for (int row = 0; row < rows; ++row)
            rtf += fmt::format("\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl a{}\\cell b{} x\\cell c{}\\cell\\row\n",
                               row, row * 7, row * 13);
        const std::string path = writeDataFile(fmt::format("DataSpace/rows{}.rtf", rows), rtf + "}");
        const auto [time, unpainted] = openInReport(path);
        report(fmt::format("an RTF table of {} rows opened in the Report", rows), time, target);
        report("  the longest the window goes unpainted meanwhile", unpainted, 500);
        // The peak is a high-water mark in kilobytes, divided by 1024 for the MB column. It is
        // read last, after the load and the paint, and covers all that the process did before,
        // including building the RTF string.
        report(fmt::format("peak memory after opening it"), double(test::peakKilobytes()) / 1024, 512, {}, "MB");
    }

    /// Modules of Python's own library, end to end, until the file holds 5 MB, as a user's large source would.
    static std::string standardLibrarySource()
    {
        // The empty file is written first for the sake of its path, which the script needs as the
        // place to put its result.
        const std::string path = writeDataFile("DataSpace/stdlib.py", "");
        // Modules are taken in sorted order, so one Python installation gives the same file each
        // time. Size is tested before a module is read, so the total passes 5,000,000 bytes by at
        // most the last one. A module that isn't UTF-8 is left out, since it would spoil the
        // decoding of the whole, and a missing final newline is added so that the next module
        // starts on a line of its own. The format call fills {0}, so any other brace in the script
        // would have to be doubled.
        writeDataFile("stdlib_maker.py", fmt::format(R"(
import os, sysconfig
folder = sysconfig.get_paths()['stdlib']
parts, size = [], 0
for name in sorted(os.listdir(folder)):
    if name.endswith('.py') and size < 5_000_000:
        with open(os.path.join(folder, name), 'rb') as module:
            data = module.read()
        try:
            data.decode('utf-8')
        except UnicodeDecodeError:
            continue
        if not data.endswith(b'\n'):
            data += b'\n'
        parts.append(data)
        size += len(data)
with open('{0}', 'wb') as out:
    out.write(b''.join(parts))
)",
                                                     path));
        // The script runs inside the program's own interpreter, and the file is complete once this
        // returns, because the with block has closed it.
        runScript(fmt::format("exec(open('{}/stdlib_maker.py').read())\n", dataRoot()));
        return path;
    }
};

TEST_F(DocumentsBench, TraceMessages)
{
    shell().showPane(Pane::Trace);
    // Ten batches of 2,000 are timed apart and never cleared between. Their sum is the cost of all
    // 20,000, and the last against the first shows whether a message costs more once the Trace is
    // full of earlier ones.
    std::vector<double> times;
    for (int batch = 0; batch < 10; ++batch) {
        times.push_back(milliseconds([] {
            for (int message = 0; message < 2000; ++message)
                printOutf("?message number %d of this batch\n", message);
            QCoreApplication::processEvents();
        }));
    }
    report("20,000 Trace messages", std::reduce(times.begin(), times.end()), 500);
    report("the last 2,000 of them, against the first", times.back(), 200, times.front());
}

TEST_F(DocumentsBench, LongLines)
{
    shell().showPane(Pane::Trace);
    // Forces the pending layout and a paint, so that the time includes showing the line and not
    // just storing it.
    const auto shown = [] {
        QCoreApplication::processEvents();
        views().trace->viewport()->repaint();
    };
    std::vector<double> times;
    // The order matters: times[0] is the short line and times[1] the long one. If 100,000 letters
    // take 20 ms, the reference for 1,000,000 is 200 ms.
    for (const int length : {100000, 1000000}) {
        times.push_back(milliseconds([&] {
            runScript(fmt::format("print('z'*{})\n", length));
            shown();
        }));
    }
    report("a 1,000,000-letter line into the Trace, vs 10 x 100,000", times[1], 500, 10 * times[0]);
    report("the Trace with it cleared", milliseconds([] { traceDocument().load({}); }), 100);
    // This prints as a single line of about 1.49 million characters, but with commas and spaces
    // where it can be broken, unlike the run of z above.
    report("print(list(range(200000))) into the Trace", milliseconds([&] {
               runScript("print(list(range(200000)))\n");
               shown();
           }),
           500);
}

TEST_F(DocumentsBench, ManyLines)
{
    // Past its bound the Trace drops its oldest lines, so a long run of output costs the same for each line.
    shell().showPane(Pane::Trace);
    std::vector<double> times;
    double unpainted = 0;
    for (const int lines : {30000, 300000}) {
        // Both runs start from an empty Trace, so the second doesn't pay for the lines of the
        // first.
        traceDocument().load({});
        const PaintGaps gaps(window());
        times.push_back(milliseconds([&] {
            runScript(fmt::format("for i in range({}): print(i)\n", lines));
            QCoreApplication::processEvents();
            views().trace->viewport()->repaint();
        }));
        // Overwritten on each pass, so what is reported belongs to the run of 300,000 lines.
        unpainted = gaps.longest();
    }
    report("300,000 short lines into the Trace, vs 10 x 30,000", times[1], 10000, 10 * times[0]);
    report("  the longest the window goes unpainted meanwhile", unpainted, 300);
    // The Report takes what it can lay out, and the Trace the rest.
    shell().showPane(Pane::Report);
    // Emptied first, so that the whole of what the Report can take is available to this run.
    reportDocument().load({});
    const PaintGaps gaps(window());
    const double time = milliseconds([&] {
        runScript("for i in range(1000000): print(i)\n", {.output = RunOutput::Report});
        QCoreApplication::processEvents();
    });
    report("1,000,000 short lines for the Report", time, 30000);
    report("  the longest the window goes unpainted meanwhile", gaps.longest(), 300);
}

TEST_F(DocumentsBench, LongLinesElsewhere)
{
    // Keeps command assistance out of the figures for typing in a Pad.
    sys3Flags.set(Sys3::NoCommandAssist);
    shell().showPane(Pane::Pad0);
    PadWindow& pad = *views().pads[0];
    // Loads one line of this length, types at its end and colours it again, in that order, since
    // the later steps work on the text that the first one put there. Returns the three times.
    const auto padTimes = [&](int length) {
        const double loading = milliseconds([&] {
            pad.setSource("x = '" + std::string(length, 'z') + "'\n");
            QCoreApplication::processEvents();
        });
        // The cursor goes to the first block and then to its end, so the keys land after the
        // closing quote, with the whole line before them.
        pad.setTextCursor(QTextCursor(pad.doc().firstBlock()));
        pad.moveCursor(QTextCursor::EndOfBlock);
        const double typing = milliseconds(
            [&] {
                QTest::keyClick(&pad, 'x');
                QCoreApplication::processEvents();
            },
            3);
        // Colouring is timed by itself, with no events processed, so the figure is that of the
        // call alone.
        return std::tuple(loading, typing, milliseconds([&] { pad.recolorPad(); }));
    };
    const auto [loadingTenth, typingTenth, colouringTenth] = padTimes(100000);
    const auto [loading, typing, colouring] = padTimes(1000000);
    report("a coloured 1,000,000-letter Pad line, vs 10 x 100,000", loading, 1500, 10 * loadingTenth);
    report("a keystroke in that line, vs 10 x 100,000", typing, 800, 10 * typingTenth);
    report("the Pad coloured again, vs 10 x 100,000", colouring, 100, 10 * colouringTenth);

    shell().showPane(Pane::Report);
    // The Report is emptied outside the clock, and both lengths therefore print into an empty
    // document.
    const auto printed = [](int length) {
        reportDocument().load({});
        return milliseconds([&] {
            runScript(fmt::format("print('z'*{})\n", length), {.output = RunOutput::Report});
            QCoreApplication::processEvents();
        });
    };
    // Taken in a statement of its own so that the short run comes first: C++ does not fix the
    // order in which the arguments of one call are evaluated.
    const double printingTenth = printed(100000);
    report("a 1,000,000-letter line into the Report, vs 10 x 100,000", printed(1000000), 1500, 10 * printingTenth);
    // Here the line reaches the Report through its RTF reader instead of through Python's output,
    // so the two rows tell the cost of the reader from that of printing. The text is built before
    // the clock starts.
    const auto loaded = [](int length) {
        const std::string rtf = "{\\rtf1\\ansi " + std::string(length, 'z') + "\\par}";
        return milliseconds([&] {
            reportDocument().load(rtf);
            QCoreApplication::processEvents();
        });
    };
    const double loadingRtfTenth = loaded(100000);
    report("an RTF file of one such line, vs 10 x 100,000", loaded(1000000), 1500, 10 * loadingRtfTenth);
}

TEST_F(DocumentsBench, Keystroke)
{
    sys3Flags.set(Sys3::NoCommandAssist);
    shell().showPane(Pane::Pad0);
    PadWindow& pad = *views().pads[0];
    // Each line has keywords, a call, a string, numbers and a comment, so that colouring has
    // several kinds of token to deal with.
    std::string source;
    for (int line = 0; line < 5000; ++line)
        source += fmt::format("for i in range({}): print('line', i)  # comment\n", line);
    pad.setSource(source);
    QTest::qWait(1000); // a long text is laid out in the background
    // One line near the top and one near the end, under the same limit: a keystroke that had to
    // work through all the text before it would show up in the second row.
    for (const int line : {10, 4990}) {
        pad.setTextCursor(QTextCursor(pad.doc().findBlockByNumber(line)));
        const double time = milliseconds(
            [&] {
                QTest::keyClick(&pad, 'x');
                QCoreApplication::processEvents();
            },
            21);
        report(fmt::format("a keystroke in line {} of a 5,000-line Pad", line), time, 16);
    }
}

TEST_F(DocumentsBench, Table)
{
    shell().showPane(Pane::Report);
    // Ten columns, with right edges at 900, 1800 and so on to 9000, and 2,000 cells in all. Cells
    // are right-aligned and hold row times column, so row 3 reads 3, 6, 9 up to 30.
    std::string rtf = "{\\rtf1";
    for (int row = 0; row < 200; ++row) {
        rtf += "\\trowd";
        for (int column = 1; column <= 10; ++column)
            rtf += fmt::format("\\cellx{}\\trgaph100", column * 900);
        for (int column = 1; column <= 10; ++column)
            rtf += fmt::format("\\pard\\intbl\\qr {}\\cell", row * column);
        rtf += "\\row";
    }
    const double time = milliseconds([&] {
        reportDocument().insertRtf(rtf);
        QCoreApplication::processEvents();
    });
    report("a 200x10 table into the Report", time, 300);
}

TEST_F(DocumentsBench, ManyRtfParagraphsAndLines)
{
    shell().showPane(Pane::Report);
    // Writes count short lines that end in the given control word and opens them as a file. With
    // \par each line is a paragraph, while with \line they are all breaks within one paragraph,
    // which puts a very different load on the layout.
    const auto opened = [&](std::string_view name, std::string_view end, int count) {
        std::string rtf = "{\\rtf1\\ansi ";
        for (int line = 0; line < count; ++line)
            rtf += fmt::format("line number {}{}\n", line, end);
        const std::string path = writeDataFile(fmt::format("DataSpace/{}.rtf", name), rtf + "}");
        return openInReport(path);
    };
    const auto [paragraphs, paragraphsUnpainted] = opened("paragraphs", "\\par", 60'000);
    report("60,000 RTF paragraphs opened in the Report", paragraphs, 5000);
    report("  the longest the window goes unpainted meanwhile", paragraphsUnpainted, 500);
    const auto [lines, linesUnpainted] = opened("lines", "\\line", 100'000);
    report("100,000 RTF line breaks opened in the Report", lines, 5000);
    report("  the longest the window goes unpainted meanwhile", linesUnpainted, 500);
}

TEST_F(DocumentsBench, RtfTableOf12000Rows)
{
    // The limit here is twice that of the 100,000 rows below.
    benchRtfTable(12'000, 6000);
}

TEST_F(DocumentsBench, RtfTableOf100000RowsIsRefused)
{
    // Over eight times the rows in half the time: the limit leaves no room for laying out the
    // whole table at the pace allowed for 12,000 rows.
    benchRtfTable(100'000, 3000);
}

// Where one call of Qt's over a whole large thing could hold the window: each edit of a long table, and the large
// tables, cells and pictures that a file can bring.
TEST_F(DocumentsBench, LargeTablesAndPictures)
{
    shell().showPane(Pane::Report);
    ReportWindow& editor = *views().report;
    // Runs one action and returns the longest gap between paints. Each call has a watcher of its
    // own, so a stall in one action isn't charged to the next, and the events and repaint at the
    // end bring queued work into the gap.
    const auto unpainted = [&](const std::function<void()>& work) {
        const PaintGaps gaps(window());
        work();
        QCoreApplication::processEvents();
        editor.viewport()->repaint();
        return gaps.longest();
    };
    std::string rows;
    for (int row = 0; row < 12'000; ++row)
        rows += fmt::format("\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl a{}\\cell b{} x\\cell c{}\\cell\\row\n",
                            row, row * 7, row * 13);
    openInReport(writeDataFile("DataSpace/rows.rtf", "{\\rtf1\\ansi\n" + rows + "}"));
    // The block is looked up once the table is loaded, and the cursor is put there before timing,
    // so the keystrokes have about half the table on either side.
    const QTextBlock middle = editor.doc().findBlockByNumber(editor.doc().blockCount() / 2);
    editor.setTextCursor(QTextCursor(middle));
    report(fmt::format("a keystroke in the middle of a table of 12,000 rows"),
           milliseconds(
               [&] {
                   QTest::keyClick(&editor, 'x');
                   QCoreApplication::processEvents();
               },
               5),
           50);
    // The word is nowhere in the rows, so the search from the top has to go through the whole
    // text.
    report("  the longest unpainted while it finds a word it lacks", unpainted([&] {
               findText(editor.doc(), {u"nowhere"_qs, false, false}, SearchFrom::Top);
           }),
           500);
    // The steps from here on build on each other: the undo that follows brings back what this
    // deletes, so their order must be kept.
    report("  the longest unpainted while all of it is selected and deleted", unpainted([&] {
               editor.selectAll();
               QTest::keyClick(&editor, Qt::Key_Delete);
           }),
           500);
    report("  the longest unpainted while that is undone",
           unpainted([&] { QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier); }), 500);
    editor.doc().load({});
    // The clipboard takes ownership of this object in setMimeData, so it must be allocated with
    // new and not deleted here.
    auto* copied = new QMimeData;
    copied->setData(u"text/rtf"_qs, QByteArray::fromStdString("{\\rtf1\\ansi\n" + rows + "}"));
    QGuiApplication::clipboard()->setMimeData(copied);
    report("  the longest unpainted while it is pasted",
           unpainted([&] { QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier); }), 500);
    report("  the longest unpainted while the paste is undone",
           unpainted([&] { QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier); }), 500);

    // 150 rows of 200 columns make 30,000 cells, fewer than the 36,000 of the long table but with
    // far more to a row.
    std::string wide = "{\\rtf1\\ansi\n";
    for (int row = 0; row < 150; ++row) {
        wide += "\\trowd";
        for (int column = 1; column <= 200; ++column)
            wide += fmt::format("\\cellx{}", column * 400);
        for (int column = 1; column <= 200; ++column)
            wide += fmt::format("\\intbl {}\\cell", row * column);
        wide += "\\row\n";
    }
    const std::string widePath = writeDataFile("DataSpace/wide.rtf", wide + "}");
    report("a table of 150 rows of 200 columns, the longest unpainted", openInReport(widePath).second, 500);

    // One outer cell holds all the inner rows. \itap2 puts text at the second level of nesting,
    // and \itap1 at the end returns to the outer row to close it. The doubled braces are the
    // format call's way of writing a single one.
    std::string nested = "{\\rtf1\\ansi\n\\trowd\\cellx4000\\intbl ";
    for (int row = 0; row < 10'000; ++row)
        nested += fmt::format("\\itap2 a{}\\nestcell b{}\\nestcell{{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000"
                              "\\nestrow}}{{\\nonesttables\\par}}\n",
                              row, row);
    const std::string nestedPath = writeDataFile("DataSpace/nested.rtf", nested + "\\itap1\\cell\\row}");
    report("a table of 10,000 rows in a cell, the longest unpainted", openInReport(nestedPath).second, 500);

    // Noise, which PNG cannot make smaller.
    QImage noise(3000, 2300, QImage::Format_RGB32);
    // A xorshift generator must not start from zero, since shifts and exclusive-ors of zero stay
    // zero and the picture would be one flat colour. A fixed seed gives the same picture on every
    // run.
    quint32 random = 1;
    for (int y = 0; y < noise.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x) {
            random ^= random << 13;
            random ^= random >> 17;
            random ^= random << 5;
            // Format_RGB32 expects the top byte of a pixel to be 0xff, so it is set whatever the
            // generator gave.
            line[x] = random | 0xff000000U;
        }
    }
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    noise.save(&png, "PNG");
    // The picture is written in hexadecimal, two characters a byte, so the file is about twice the
    // size of the PNG that the row names.
    const std::string picturePath = writeDataFile("DataSpace/picture.rtf", "{\\rtf1\\ansi {\\pict\\pngblip " +
                                                                               png.data().toHex().toStdString() + "}}");
    report(fmt::format("a picture of {} MB, the longest unpainted", png.size() >> 20), openInReport(picturePath).second,
           500);
}

TEST_F(DocumentsBench, TraceFigures)
{
    shell().showPane(Pane::Trace);
    QImage figure(64, 48, QImage::Format_Indexed8);
    figure.setColorTable(QList<QRgb>(256, qRgb(0, 0, 255)));
    figure.fill(0);
    QBuffer bmp;
    figure.save(&bmp, "BMP");
    // The bytes are made once, before the clock, so that the batches measure showing a figure and
    // not encoding it.
    const std::string bytes = bmp.data().toStdString();
    // The Trace is cleared after each batch, as a user who plots in a loop does now and then.
    std::vector<double> times;
    // Clearing falls outside the timed part. As every batch starts from an empty Trace, the
    // seventh should cost about what the first did, unless something of the earlier figures stays
    // behind.
    for (int batch = 0; batch < 7; ++batch) {
        times.push_back(milliseconds([&] {
            for (int shown = 0; shown < 1000; ++shown)
                showRunBitmap(OutputDoc::Trace, bytes);
            QCoreApplication::processEvents();
        }));
        traceDocument().load({});
    }
    report("1,000 figures into the Trace, the seventh thousand", times.back(), 250, times.front());
}

// Each of these went over a whole paragraph, or a whole line, for every passage, letter or match.
TEST_F(DocumentsBench, ManyPiecesInOneParagraph)
{
    // No \par is written, so all 20,000 passages fall into one paragraph.
    std::string guide = R"({\rtf1\ansi )";
    for (int passage = 0; passage < 20'000; ++passage)
        guide += fmt::format(R"(\'a7[P{}]inside {}\'a6 )", passage, passage);
    const std::string path = test::AppTest::writeDataFile("many.gd.rtf", guide + "}");
    report("a guide of 20,000 passages in one paragraph opened",
           milliseconds([&] { views().guide->command(Cmd::OpenRtf, path); }), 5000);

    sys3Flags.set(Sys3::NoCommandAssist);
    shell().showPane(Pane::Pad3);
    views().pads[3]->setSource("");
    const std::string letters(28'000, 'a');
    // Python builds the letters itself, and the leading # makes the typed text a comment line.
    report("tr.gen typepad of 28,000 letters", milliseconds([&] {
               runScript(fmt::format("tr.gen('typepad', '#' + 'a' * {})\n", letters.size()));
               QCoreApplication::processEvents();
           }),
           500);

    // The letters zz occur at nearly every place in the long run but never as a word by
    // themselves, so a search for whole words has to reject some three million matches before the
    // one at the end.
    views().pads[3]->setSource("q" + std::string(3'000'000, 'z') + " zz");
    report("a whole word found after 3,000,000 letters", milliseconds([] {
               findText(views().pads[3]->doc(), {u"zz"_qs, false, true}, SearchFrom::Top);
           }),
           200);
}

TEST_F(DocumentsBench, LargeSourceFile)
{
    sys3Flags.set(Sys3::NoCommandAssist);
    const std::string path = standardLibrarySource();
    // Compiling the same file on the same machine gives the yardstick, and the target is scaled
    // from it: a reference of 980 ms allows 1,500 ms, and one of 490 ms allows 750 ms.
    const double reference =
        milliseconds([&] { runScript(fmt::format("compile(open('{0}', 'rb').read(), '{0}', 'exec')\n", path)); });
    shell().showPane(Pane::Pad0);
    PadWindow& pad = *views().pads[0];
    // How long the window goes without a paint while the file loads, and without serving its events after.
    std::optional<PaintGaps> gaps(std::in_place, window());
    const double loading = milliseconds([&] {
        pad.loadSourceFile(path);
        QCoreApplication::processEvents();
    });
    const double unpainted = gaps->longest();
    // Ends the watch for paints before the second measurement, which looks at the event loop
    // instead.
    gaps.reset();
    QElapsedTimer sinceTick;
    double longestHold = 0;
    QTimer ticks;
    // A tick is due every 10 ms, and restart() returns the time since the last one. A tick that
    // comes after 200 ms therefore means that the event loop was held for about that long.
    QObject::connect(&ticks, &QTimer::timeout,
                     [&] { longestHold = std::max(longestHold, static_cast<double>(sinceTick.restart())); });
    ticks.start(10);
    sinceTick.start();
    // The view lays out the rest while it serves its events.
    QTest::qWait(3000);
    // Going to the end makes the view deal with whatever layout is still left, which is the
    // likeliest place for a long hold.
    pad.moveCursor(QTextCursor::End);
    QCoreApplication::processEvents();
    // Takes in the stretch since the last tick, which no later tick will measure because the timer
    // is about to stop.
    longestHold = std::max(longestHold, static_cast<double>(sinceTick.elapsed()));
    ticks.stop();
    const int lines = pad.doc().blockCount();
    // Python compiled the file in 0.98 s where the Pad took 5.1 s; under 1.5 s is the goal.
    report(fmt::format("a 5 MB Python file of {} lines into a Pad, vs compiling it", lines), loading,
           reference * 1.5 / 0.98, reference);
    report("  the longest the window goes unpainted meanwhile", unpainted, 500);
    report("  the longest it waits while it lays out the rest, and at its end", longestHold, 500);
    const double typing = milliseconds(
        [&] {
            QTest::keyClick(&pad, 'x');
            QCoreApplication::processEvents();
        },
        11);
    report("  a keystroke at the end of that Pad", typing, 16);
}

} // namespace
} // namespace tavrik::bench
