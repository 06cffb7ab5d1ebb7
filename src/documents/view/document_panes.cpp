/*
 * Finds document windows by pane and panes by window, and asks before a load replaces what the
 * user has changed. changedDocuments turns panes into entries that can offer or save themselves,
 * and confirmReplacing puts one question for them. A ReplaceConsent enters its panes in a shared
 * list that changedDocuments consults, which keeps later questions about them quiet until it is
 * destroyed. keepChangedWork stands apart and writes copies without asking.
 */
#include "documents/view/document_panes.h"

#include "documents/rtf_writer.h"
#include "documents/view/formula_window.h"
#include "documents/view/guide_window.h"
#include "documents/view/pad_window.h"
#include "documents/view/report_window.h"
#include "documents/view/source_window.h"
#include "documents/view/trace_window.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shell/state.h"
#include "ui/prompts.h"
#include "ui/views.h"

#include <fmt/format.h>

#include <algorithm>

namespace tavrik {

namespace {

constexpr std::string_view modifiedQuestion = "The data in the control is modified. Want to save it ?";

/// The documents whose replacement the user has agreed to, while a ReplaceConsent lives.
std::vector<Pane>& consented()
{
    // All consents share this list. A pane is in it once for each consent that covers it, so
    // nested consents don't cancel one another.
    static std::vector<Pane> panes;
    return panes;
}

/// The name of a kept copy, cut short where the file's own name would make it longer than a folder entry can be.
std::string keptName(std::string stem, std::string_view extension)
{
    constexpr std::size_t longestName = 255; // bytes, as the file systems of Linux take them
    // With ".txt" there is room for 251 bytes of stem. If a two-byte UTF-8 character takes bytes
    // 250 and 251, stem[251] is a continuation byte (10xxxxxx), so the cut moves back to 250 and
    // drops the whole character.
    if (std::size_t room = longestName - std::min(extension.size(), longestName); stem.size() > room) {
        while (room > 0 && (static_cast<unsigned char>(stem[room]) & 0xC0) == 0x80)
            --room; // not inside a character
        stem.resize(room);
    }
    return stem + std::string(extension);
}

// A pane without a window has no changes, and neither has an empty document, even if it is marked
// as modified.
bool holdsChanges(Pane pane)
{
    const DocumentWindow* window = documentWindow(pane);
    return window && window->document()->isModified() && !window->document()->isEmpty();
}

std::string nameOf(Pane pane)
{
    switch (pane) {
    case Pane::Formula:
        return "the Formula window";
    case Pane::Trace:
        return "the Trace";
    case Pane::Report:
        return "the Report";
    case Pane::Guide:
        return "the Guide";
    default:
        return fmt::format("Pad {}", static_cast<int>(pane));
    }
}

} // namespace

DocumentWindow* documentWindow(Pane pane)
{
    switch (pane) {
    case Pane::Pad0:
    case Pane::Pad1:
    case Pane::Pad2:
    case Pane::Pad3:
        return views().pads.at(static_cast<std::size_t>(pane));
    case Pane::Formula:
        return views().formula;
    case Pane::Trace:
        return views().trace;
    case Pane::Report:
        return views().report;
    case Pane::Guide:
        return views().guide;
    default:
        return nullptr;
    }
}

std::optional<Pane> paneOf(const DocumentWindow& window)
{
    // Compares the window's address with what documentWindow returns for each pane. A window that
    // views() doesn't hold gives nullopt.
    const auto* pane = std::ranges::find(documentPanes, &window, documentWindow);
    return pane != std::end(documentPanes) ? std::optional(*pane) : std::nullopt;
}

std::vector<std::string> keepChangedWork(const std::string& folder)
{
    std::vector<std::string> kept;
    for (const Pane pane : documentPanes) {
        // holdsChanges also ensures that the pane has a window, which the dereference below needs.
        if (pane == Pane::Trace || !holdsChanges(pane))
            continue;
        const DocumentWindow& window = *documentWindow(pane);
        const std::string named = window.captionFile().empty() ? "" : fileNameOf(window.captionFile());
        const bool isRtf = equalsNoCase(extensionOf(named), ".rtf");
        const bool isSource = dynamic_cast<const SourceWindow*>(&window) && !isRtf;
        // A source keeps its file's extension, and so does an RTF file in any window; another name
        // is kept whole and gets ".rtf" added. So "calc.txt" in Pad 1 gives "Pad 1 - calc.txt",
        // "notes.txt" in the Report gives "the Report - notes.txt.rtf", and Pad 2 without a file
        // gives "Pad 2.txt".
        const bool ownExtension = !named.empty() && (isSource || isRtf);
        const std::string extension = ownExtension ? extensionOf(named) : isSource ? ".txt" : ".rtf";
        const std::string file = ownExtension ? named.substr(0, named.size() - extension.size()) : named;
        const std::string path =
            joinPath(folder, keptName(nameOf(pane) + (named.empty() ? "" : " - " + file), extension));
        // The result of writeFileAtomic tests false on success. A document that can't be written
        // is left out of the list, and the loop goes on to the others.
        if (!writeFileAtomic(path, isSource ? window.doc().text() : documentToRtf(window.doc())))
            kept.push_back(path);
    }
    return kept;
}

SourceWindow& editorWindow(int editor)
{
    if (editor == formulaEditor)
        return *views().formula;
    // at throws for a number that has no Pad.
    return *views().pads.at(editor);
}

bool offerToSave(Pane pane)
{
    if (!holdsChanges(pane))
        return true;
    // The question that follows doesn't name the document, so its pane is shown first.
    shell().showPane(pane);
    return documentWindow(pane)->confirmSaveModified();
}

std::vector<ChangedWork> changedDocuments(const std::vector<Pane>& panes)
{
    std::vector<ChangedWork> changed;
    std::vector<Pane> listed;
    for (const Pane pane : panes) {
        // Leaves out panes that a living ReplaceConsent covers, and repeats: Pad 0 passed twice
        // makes one entry.
        if (!holdsChanges(pane) || std::ranges::count(consented(), pane) || std::ranges::count(listed, pane))
            continue;
        listed.push_back(pane);
        changed.push_back({nameOf(pane), [pane] { return offerToSave(pane); },
                           [pane] {
                               shell().showPane(pane);
                               return documentWindow(pane)->saveOwnFile();
                           }});
    }
    return changed;
}

bool confirmReplacing(const std::vector<ChangedWork>& work)
{
    // A single entry asks in its own way, which shows the document first. With no entries there is
    // nothing to ask.
    if (work.size() <= 1)
        return work.empty() || work.front().offerToSave();
    std::vector<std::string> names;
    std::ranges::transform(work, std::back_inserter(names), &ChangedWork::name);
    // The last name is split off for the "and": three names read "Pad 0, Pad 1 and the Report".
    const std::string last = names.back();
    names.pop_back();
    const Answer answer = askYesNoCancel(
        "Pad Content", fmt::format("The data in {} and {} is modified. Want to save it ?", join(names, ", "), last));
    // all_of stops at the first save that fails or is cancelled. The documents before it stay
    // saved, but the answer is still false.
    return answer == Answer::No ||
           (answer == Answer::Yes && std::ranges::all_of(work, [](const ChangedWork& item) { return item.save(); }));
}

bool confirmReplace(const std::vector<Pane>& panes)
{
    return confirmReplacing(changedDocuments(panes));
}

ReplaceConsent::~ReplaceConsent()
{
    // Erases one entry per agreed pane, which leaves that of an outer consent in place. find can't
    // miss, because ask adds the same panes to both lists.
    for (const Pane pane : agreed_)
        consented().erase(std::ranges::find(consented(), pane));
}

bool ReplaceConsent::ask(const std::vector<Pane>& panes, std::vector<ChangedWork> more)
{
    std::vector<ChangedWork> work = changedDocuments(panes);
    work.insert(work.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    if (!confirmReplacing(work))
        return false;
    // Enters all the panes, not just the changed ones, so a document that becomes modified during
    // the load isn't asked about either. After a refusal neither list has changed.
    agreed_.insert(agreed_.end(), panes.begin(), panes.end());
    consented().insert(consented().end(), panes.begin(), panes.end());
    return true;
}

} // namespace tavrik
