#pragma once

#include <QTextCursor>
#include <QTextDocument>

#include <string>

namespace tavrik {

/// A whole document as an RTF file.
std::string documentToRtf(const QTextDocument& document);

/// The selected part of a document as RTF, without a final paragraph end.
std::string selectionToRtf(const QTextCursor& selection);

} // namespace tavrik
