#include "documents/embedded.h"

#include "documents/long_lines.h"

#include <QCoreApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace tavrik {

namespace {

constexpr QLatin1StringView namePrefix{"embedded:"};

/// Numbers are never handed out twice, so a name that outlived its record finds nothing rather than another picture.
struct Table {
    std::unordered_map<std::uint64_t, Embedded> records;
    std::uint64_t nextNumber = 0;
    std::unordered_set<const QTextDocument*> documents;
    std::size_t sizeAfterSweep = 0;
    bool sweepPending = false;
};

// Never destroyed: documents may still go after the statics at exit.
Table& table()
{
    static auto* const table = new Table;
    return *table;
}

std::optional<std::uint64_t> numberOf(const QString& name)
{
    if (!name.startsWith(namePrefix))
        return std::nullopt;
    bool ok = false;
    const auto number = QStringView(name).mid(namePrefix.size()).toULongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

/// The records that a document can still show: those of its text, and while it can undo or redo, every one it ever
/// held, since its format list keeps what the undo steps refer to.
void collectReachable(const QTextDocument& document, std::unordered_set<std::uint64_t>& reachable)
{
    const QList<QTextFormat> formats = document.allFormats();
    std::unordered_map<int, std::uint64_t> objects;
    for (int index = 0; index < formats.size(); ++index)
        if (const auto number = numberOf(formats[index].stringProperty(QTextFormat::ImageName)))
            objects.emplace(index, *number);
    if (objects.empty())
        return;
    if (document.isUndoAvailable() || document.isRedoAvailable()) {
        for (const auto& [index, number] : objects)
            reachable.insert(number);
        return;
    }
    const auto note = [&](int index) {
        if (const auto found = objects.find(index); found != objects.end())
            reachable.insert(found->second);
    };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        note(block.charFormatIndex());
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            note(fragment.fragment().charFormatIndex());
    }
}

/// Only documents that an object character was put into can hold one; text copied between documents goes as RTF,
/// which carries the pictures themselves.
void watch(const QTextDocument* document)
{
    if (!document || !table().documents.insert(document).second)
        return;
    QObject::connect(document, &QObject::destroyed, [document] {
        table().documents.erase(document);
        releaseUnreachable();
    });
}

void sweepLater()
{
    Table& state = table();
    auto* const application = QCoreApplication::instance();
    if (state.sweepPending || !application || QThread::currentThread() != application->thread())
        return;
    state.sweepPending = true;
    QTimer::singleShot(0, application, [] {
        table().sweepPending = false;
        releaseUnreachable();
    });
}

} // namespace

QTextImageFormat embed(Embedded record)
{
    if (!record.size.isValid())
        record.size = record.isVisible() ? record.picture.deviceIndependentSize() : QSizeF(1, 1);
    Table& state = table();
    QTextImageFormat format;
    format.setName(namePrefix + QString::number(state.nextNumber));
    format.setWidth(record.size.width());
    format.setHeight(record.size.height());
    state.records.emplace(state.nextNumber++, std::move(record));
    // Between two sweeps the table may double, which keeps their cost to a fixed share of the inserts.
    if (state.records.size() > std::max<std::size_t>(2 * state.sizeAfterSweep, 256))
        sweepLater();
    return format;
}

void insertEmbedded(QTextCursor& cursor, const QTextImageFormat& format)
{
    watch(cursor.document());
    const QTextCharFormat around = textFormatOf(cursor.charFormat());
    QTextCharFormat object = around;
    object.merge(format);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), object);
}

void releaseUnreachable()
{
    Table& state = table();
    std::unordered_set<std::uint64_t> reachable;
    for (const QTextDocument* document : state.documents)
        collectReachable(*document, reachable);
    std::erase_if(state.records, [&](const auto& entry) { return !reachable.contains(entry.first); });
    state.sizeAfterSweep = state.records.size();
}

std::size_t embeddedCount()
{
    return table().records.size();
}

const Embedded* embeddedNamed(const QString& name)
{
    const auto number = numberOf(name);
    if (!number)
        return nullptr;
    const auto found = table().records.find(*number);
    return found != table().records.end() ? &found->second : nullptr;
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
    for (const int property : {int(QTextFormat::ObjectType), int(QTextFormat::ObjectIndex), int(QTextFormat::ImageName),
                               int(QTextFormat::ImageWidth), int(QTextFormat::ImageHeight), wrapPointProperty})
        format.clearProperty(property);
    return format;
}

} // namespace tavrik
