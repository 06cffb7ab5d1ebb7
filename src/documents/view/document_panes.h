// The document windows by their panes, and the question asked before one of them loses what the user has changed.
#pragma once

#include "shell/view_kind.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavrik {

class DocumentWindow;
class SourceWindow;

inline constexpr Pane documentPanes[] = {Pane::Pad0,    Pane::Pad1,  Pane::Pad2,   Pane::Pad3,
                                         Pane::Formula, Pane::Trace, Pane::Report, Pane::Guide};

/// Null for the panel view and the canvases.
DocumentWindow* documentWindow(Pane pane);
std::optional<Pane> paneOf(const DocumentWindow& window);
/// Pad 0 to 3, or the Formula window for 4.
SourceWindow& editorWindow(int editor);

/// Offers to save a document that the user has changed, as exit does. False when the user cancels, or the save does
/// not happen.
bool offerToSave(Pane pane);

/// Writes what each document that the user has changed holds into files of `folder`, named for the document and its
/// file, for an end that can't ask: a source as its text, the rest as RTF. The Trace is no work of the user's. Returns
/// the files written.
std::vector<std::string> keepChangedWork(const std::string& folder);

/// Something that the user has changed and a load would replace.
struct ChangedWork {
    std::string name;                  ///< as a question lists it
    std::function<bool()> offerToSave; ///< shows it and asks about it alone, as exit does
    std::function<bool()> save;
};

std::vector<ChangedWork> changedDocuments(const std::vector<Pane>& panes);

/// Asks once about all of it: save, discard, or keep it and cancel the load. False when the user cancels, or a save
/// does not happen; then nothing may be replaced.
bool confirmReplacing(const std::vector<ChangedWork>& work);

/// Before a load replaces what these documents hold: asks once about those that the user has changed, as exit does.
bool confirmReplace(const std::vector<Pane>& panes);

/// While it lives, the documents that the user has agreed to have replaced are replaced without asking again. A load
/// that replaces several documents asks once through it, before it changes anything.
class ReplaceConsent {
public:
    ReplaceConsent() = default;
    ReplaceConsent(const ReplaceConsent&) = delete;
    ReplaceConsent& operator=(const ReplaceConsent&) = delete;
    ~ReplaceConsent();

    /// Asks once about the changed documents among `panes` and about `more`.
    bool ask(const std::vector<Pane>& panes, std::vector<ChangedWork> more = {});

private:
    std::vector<Pane> agreed_;
};

} // namespace tavrik
