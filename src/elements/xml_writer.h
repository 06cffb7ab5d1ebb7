#pragma once

#include "elements/types.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// Turns nodes, given in preorder, into XML whose tags always balance.
class XmlWriter {
public:
    /// `indent` is written once for each open element and for each of `baseDepth` further ones.
    explicit XmlWriter(std::string_view indent = "\t", size_t baseDepth = 0) : indent_(indent), baseDepth_(baseDepth) {}

    /// Writes a node as a vqzt element or, if it was read from foreign markup, as that markup.
    void add(NodeId node, std::string_view line, int level);
    /// Writes the outermost vqzt element, which gets a closing tag even when it stays empty.
    void addRoot(std::string_view line);
    /// Closes the elements of this level and deeper ones.
    void closeFrom(int level);
    std::string finish();

private:
    struct OpenElement {
        int level;
        std::string name;
    };

    void startLine();
    void endOpeningTag();
    void openElement(std::string_view name, int level);
    void addElement(std::string_view line, int level);

    std::string_view indent_;
    size_t baseDepth_;
    std::string out_;
    std::vector<OpenElement> open_;
    bool tagUnfinished_ = false; ///< the last tag still lacks its ">" or "/>"
    bool afterText_ = false;
};

/// The inside of a foreign tag, from the id of its node.
std::string tagSource(std::string_view id);

} // namespace tavrik
