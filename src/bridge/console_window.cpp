#include "bridge/console.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>

#include <atomic>
#include <clocale>

namespace tavrik {
namespace {

constexpr int windowWidth = 600;
constexpr int screenMargin = 50;
constexpr int fontPixels = 12;

/// The colour that a line's first character asks for; invalid for a plain line.
QColor classColor(char first)
{
    switch (first) {
    case '!':
        return Qt::red;
    case '?':
        return Qt::blue;
    case ';':
        return Qt::darkGreen;
    default:
        return {};
    }
}

class ConsoleWindow : public QMainWindow {
public:
    explicit ConsoleWindow(ConsoleLog& log) : log_(log)
    {
        QFont font("DejaVu Sans Mono");
        font.setPixelSize(fontPixels);
        text_->setFont(font);
        text_->setStyleSheet("QPlainTextEdit { background: white }");
        text_->setReadOnly(true);
        text_->setUndoRedoEnabled(false);
        text_->setLineWrapMode(QPlainTextEdit::NoWrap);
        setCentralWidget(text_);
        menuBar()->addAction("&Run", this, [this] { log_.consoleOut("Power Up"); });
        menuBar()->addAction("&Exit", this, &QWidget::close);

        const QSize desktop = screen()->size();
        move(desktop.width() - windowWidth - screenMargin, desktop.height() / 3);
        resize(windowWidth, 2 * desktop.height() / 3 - screenMargin);

        log_.setListener([this] { refreshSoon(); });
        refreshSoon();
    }

    ~ConsoleWindow() override { log_.setListener({}); }

private:
    /// Any thread may call it; a burst of lines makes one refresh.
    void refreshSoon()
    {
        if (!stale_.exchange(true))
            QMetaObject::invokeMethod(
                this, [this] { refresh(); }, Qt::QueuedConnection);
    }

    void refresh()
    {
        stale_ = false;
        text_->clear();
        QTextCursor cursor(text_->document());
        cursor.beginEditBlock();
        for (const std::string& line : log_.lines()) {
            const QColor color = classColor(line[0]);
            QTextCharFormat format;
            format.setForeground(color.isValid() ? color : Qt::black);
            const QString shown = QString::fromStdString(line.substr(color.isValid() ? 1 : 0));
            cursor.insertText(line.ends_with('\n') ? shown : shown + '\n', format);
        }
        cursor.endEditBlock();
        text_->verticalScrollBar()->triggerAction(QScrollBar::SliderToMaximum);
    }

    ConsoleLog& log_;
    QPlainTextEdit* text_ = new QPlainTextEdit(this);
    std::atomic<bool> stale_ = false;
};

} // namespace

void runBridgeConsole(ConsoleLog& log, const char* bridgeName, const char* iconPath)
{
    int argumentCount = 1;
    char* arguments[] = {const_cast<char*>(bridgeName), nullptr};
    const QApplication application(argumentCount, arguments);
    std::setlocale(LC_NUMERIC, "C");

    ConsoleWindow window(log);
    window.setWindowTitle(QString("Tavrik Bridge: %1").arg(bridgeName));
    window.setWindowIcon(QIcon(iconPath));
    window.show();
    QApplication::exec();
}

} // namespace tavrik
