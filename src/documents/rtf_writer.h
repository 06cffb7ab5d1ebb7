#pragma once

#include "documents/rich_content.h"

#include <QTextCursor>
#include <QTextDocument>

#include <string>

namespace tavrik {

/// A whole document as an RTF file.
std::string documentToRtf(const QTextDocument& document);

/// The selected part of a document as RTF, without a final paragraph end. A selection of the whole document tells
/// `progress` how far it has come now and then.
std::string selectionToRtf(const QTextCursor& selection, const LoadProgress& progress = {});

} // namespace tavrik
