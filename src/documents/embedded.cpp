#include "documents/embedded.h"

#include <QTextCursor>
#include <QTextDocument>

#include <deque>

namespace tavrik {

namespace {

constexpr QLatin1StringView namePrefix{"embedded:"};

std::deque<Embedded>& records()
{
    static std::deque<Embedded> table;
    return table;
}

} // namespace

QTextImageFormat embed(Embedded record)
{
    if (!record.size.isValid())
        record.size = record.isVisible() ? record.picture.deviceIndependentSize() : QSizeF(1, 1);
    QTextImageFormat format;
    format.setName(namePrefix + QString::number(records().size()));
    format.setWidth(record.size.width());
    format.setHeight(record.size.height());
    records().push_back(std::move(record));
    return format;
}

void insertEmbedded(QTextCursor& cursor, const QTextImageFormat& format)
{
    const QTextCharFormat around = textFormatOf(cursor.charFormat());
    QTextCharFormat object = around;
    object.merge(format);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), object);
}

const Embedded* embeddedNamed(const QString& name)
{
    if (!name.startsWith(namePrefix))
        return nullptr;
    const auto index = QStringView(name).mid(namePrefix.size()).toULongLong();
    return index < records().size() ? &records()[index] : nullptr;
}

const Embedded* embeddedOf(const QTextCharFormat& format)
{
    return embeddedNamed(format.stringProperty(QTextFormat::ImageName));
}

const Embedded* embeddedAt(const QTextDocument& document, int position)
{
    if (document.characterAt(position) != QChar::ObjectReplacementCharacter)
        return nullptr;
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(position + 1);
    return embeddedOf(cursor.charFormat());
}

QTextCharFormat textFormatOf(QTextCharFormat format)
{
    for (const int property : {QTextFormat::ObjectType, QTextFormat::ObjectIndex, QTextFormat::ImageName,
                               QTextFormat::ImageWidth, QTextFormat::ImageHeight})
        format.clearProperty(property);
    return format;
}

} // namespace tavrik
