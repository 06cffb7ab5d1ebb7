#include "shell/clipboard.h"

#include "shell/qt_text.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tavrik {

std::string clipboardText()
{
    return QGuiApplication::clipboard()->text().toStdString();
}

void setClipboardText(std::string_view text)
{
    QGuiApplication::clipboard()->setText(toQString(text));
}

} // namespace tavrik
