#pragma once

// Drafts of panel element groups, written from the documentation of a Python function or class: the text that
// help() prints, or a reference page in HTML. The draft is one Operator whose program calls the documented name,
// with one field per documented parameter and result fields for what it returns.

#include "elements/tree_edit.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

struct Interaction;

/// What a generator made: the group's node, or none when the text is too short or not a page of the kind, or when
/// it has too many lines (`overflow`).
struct HelpGroup {
    NodeId group = 0;
    bool overflow = false;
};

/// Builds a group from the text of help(). With target 0 the group waits, unlinked, to be dropped into the diagram;
/// otherwise it is linked to the target.
HelpGroup genPanelFromHelpText(Interaction& interaction, std::string_view name, RelCode relation, std::string_view text,
                               NodeId target);

/// What the generation of a class page leaves for those of its method pages.
struct HelpClass {
    std::string name;       ///< the class, whose name the methods' names drop
    Word instanceId = 0;    ///< the methods are called on the instance TR_ and this number in hex
    NodeId lastWritten = 0; ///< the last record written; the groups of the methods are linked after it
};

/// Builds a group from an HTML reference page. A target marks the page as a method page of the class page built
/// before it with the same `helpClass`, whose instance its calls then use.
HelpGroup genPanelFromHelp(Interaction& interaction, std::string_view address, RelCode relation, std::string_view page,
                           NodeId target, HelpClass& helpClass);

/// Asks the interpreter for help() on a dotted name and makes the group of its text the pending one.
void helpToPanel(Interaction& interaction, std::string_view name);

/// Whether a text may be put into help(...): a dotted Python name and nothing else.
bool isDottedName(std::string_view text);

/// UTF-8 text as ASCII, every sequence written as a numeric character reference.
std::string utf8ToNcr(std::string_view text);

/// The link addresses and the headings of an HTML page, in page order.
std::vector<std::string> pageLinks(std::string_view page);

} // namespace tavrik
