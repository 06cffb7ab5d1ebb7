/*
 * Passes text to and from the Qt clipboard, adding a second copy under a caller-named format when
 * the program must recognise its own text later.
 */
#include "shell/clipboard.h"

#include "shell/qt_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace tavrik {

std::string clipboardText()
{
    return QGuiApplication::clipboard()->text().toStdString();
}

void setClipboardText(std::string_view text)
{
    QGuiApplication::clipboard()->setText(toQString(text));
}

void setOwnClipboardText(std::string_view text, std::string_view format)
{
    auto* data = new QMimeData;
    data->setText(toQString(text));
    // The raw bytes go in with an explicit length, so they come back unchanged, embedded nulls
    // included.
    data->setData(toQString(format), QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    // The clipboard takes ownership of the object, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

std::optional<std::string> ownClipboardText(std::string_view format)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasFormat(toQString(format)))
        return std::nullopt;
    return data->data(toQString(format)).toStdString();
}

} // namespace tavrik
