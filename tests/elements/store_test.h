#pragma once

#include "elements/attr_line.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/labels.h"
#include "elements/messages.h"
#include "elements/readers.h"
#include "elements/symbols.h"
#include "elements/tree_edit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tavrik::test {

/// A fresh store whose messages are collected, and a short notation for rule trees: "R(a:5(b c) !:5)" is the rule R
/// with the literal a (label 5, children b and c) and a succeed node with the same label. "^" is a jump, and any
/// other capital a call.
class StoreTest : public testing::Test {
protected:
    StoreTest()
    {
        resetStore();
        resetSymbols();
        setMessageSink([this](MsgClass msgClass, std::string_view text) {
            (msgClass == MsgClass::Error ? errors : printed) += text;
        });
    }
    ~StoreTest() override { setMessageSink({}); }

    /// Builds the rule in a new document, with a row for each of its nodes.
    NodeId build(std::string_view notation)
    {
        docs.init(DocSlotId(0), "doc", "doc");
        DocSlot& document = docs.slot(DocSlotId(0));
        document.addNode(R"(rl="0" id="")", 0);
        int level = 1;
        int row = firstDocumentRow;
        for (size_t i = 0; i < notation.size(); ++i) {
            level += (notation[i] == '(') - (notation[i] == ')');
            if (std::string_view("() ").find(notation[i]) != std::string_view::npos)
                continue;
            const char name = notation[i];
            RlValues values{.type = level == 1 ? ElemType::Rule : typeFor(name)};
            if (notation.substr(i + 1).starts_with(':'))
                values.label = notation[i += 2] - '0';
            const std::string title = std::isalpha(name) ? std::string(1, name) : "";
            loadElem(document.addNode(AttrLine(values, title).str(), level), row);
            elem(row++).level = level - 1;
        }
        levelEnd[0] = row;
        return elem(firstDocumentRow).nodeAddress;
    }

    /// The first node with this title.
    static NodeId node(std::string_view title)
    {
        for (const WalkStep step : descendants(findDocument("doc")))
            if (titleOf(step.node) == title)
                return step.node;
        return noNode;
    }
    static int row(std::string_view title) { return rowOfNode(node(title)); }

    /// The notation of a subtree, whose backward links are checked on the way.
    static std::string shape(NodeId root)
    {
        std::string text = typeOf(root) == ElemType::Succeed ? "!"
                           : typeOf(root) == ElemType::Jump  ? "^"
                                                             : titleOf(root);
        if (labelOf(root))
            text += ':' + std::to_string(labelOf(root));
        NodeId older = noNode;
        for (const NodeId child : children(root)) {
            EXPECT_EQ(olderSibling(child), older);
            EXPECT_EQ(parentOf(child), root);
            text += (older ? " " : "(") + shape(child);
            older = child;
        }
        return older ? text + ')' : text;
    }

    /// Expects an edit to turn one shape into another, as one step that Undo and Redo take.
    template <typename Edit>
    void expectEdit(std::string_view before, Edit edit, std::string_view after)
    {
        SCOPED_TRACE(before);
        const auto rules = [root = parentOf(build(before))] {
            const std::string text = shape(root);
            return text.substr(1, text.size() - 2);
        };
        nextLabel = 1;
        {
            const UndoBracket bracket(docs.journal());
            edit();
        }
        EXPECT_EQ(rules(), after);
        ASSERT_TRUE(undoEdit(docs.journal()));
        EXPECT_EQ(rules(), before);
        ASSERT_TRUE(redoEdit(docs.journal()));
        EXPECT_EQ(rules(), after);
    }

    Documents docs;
    std::string errors;
    std::string printed;

private:
    static ElemType typeFor(char name)
    {
        if (name == '!' || name == '^')
            return name == '!' ? ElemType::Succeed : ElemType::Jump;
        return std::isupper(name) ? ElemType::Call : ElemType::Literal;
    }
};

} // namespace tavrik::test
