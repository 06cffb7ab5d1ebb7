#pragma once

#include <QString>

#include <string_view>

namespace tavrik {

/// UTF-8 text for Qt. The way back is QString::toStdString.
inline QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace tavrik
