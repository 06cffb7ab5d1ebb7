#pragma once

#include "elements/element_type.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

/// The readers keep their nesting level at or below this. A diagram nests one level for each term of a sequence, so
/// the bound lies far beyond any diagram's rows.
constexpr int deepestLevel = 1 << 20;

enum class TagForm { Opening, Closing, Empty };

/// A text between two markups, or the inside of one markup.
struct MarkupToken {
    ElemType type = ElemType::Data; ///< Data, Tag, CData, Instruction, XmlComment or Doctype
    std::string_view body;
    TagForm form = TagForm::Empty;

    /// The first word of a tag.
    std::string_view name() const;
    /// The token as the id of a markup node.
    std::string escaped() const;
};

/// What stands around the body of a markup that is no tag.
struct MarkupFrame {
    ElemType type;
    std::string_view opening;
    std::string_view closing;
};

inline constexpr MarkupFrame markupFrames[] = {{ElemType::CData, "<![CDATA[", "]]>"},
                                               {ElemType::XmlComment, "<!--", "-->"},
                                               {ElemType::Instruction, "<?", "?>"},
                                               {ElemType::Doctype, "<!", ">"}};

/// Cuts a text into tokens.
class MarkupScanner {
public:
    /// In XML a ">" between quotes does not end a tag; in HTML, whose quotes need not pair up, it does.
    enum class Dialect { Xml, Html };

    MarkupScanner(std::string_view text, Dialect dialect) : rest_(text), dialect_(dialect) {}

    std::optional<MarkupToken> next();

    std::string_view rest() const { return rest_; }
    /// Takes characters as they are, without looking for markup.
    std::string_view take(size_t count);
    /// Whether the text ended inside a markup.
    bool cutShort() const { return cutShort_; }

private:
    std::optional<MarkupToken> takeFramed(const MarkupFrame& frame);
    std::optional<MarkupToken> takeTag();
    size_t findTagEnd() const;

    std::string_view rest_;
    Dialect dialect_;
    bool cutShort_ = false;
};

} // namespace tavrik
