#pragma once

#include <array>
#include <functional>

namespace tavrik {

enum class CursorKind {
    Default = 0,
    Arrow = 1,
    NoDrop = 2,  ///< A pending drop has no place here.
    Drop = 3,    ///< A pending drop would land beside the element.
    Cross = 4,   ///< Wiring.
    IBeam = 5,   ///< Over the text being edited.
    Busy = 7,    ///< Saves the kind it replaces.
    Replace = 8, ///< A pending drop would replace the element.
    Hand = 9,
    Restore = 11, ///< A request only: back to the kind that Busy saved.
    Carry = 13,
};

/// The windows that share one cursor kind.
enum class CursorFamily {
    Canvas, ///< The two canvases and the panel view.
    Pad,
    Other,
};

/// The cursor kind of each family of windows. The frame's state holds them.
class CursorKinds {
public:
    /// Busy saves the kind that it replaces, and Restore brings that back.
    void set(CursorKind kind, CursorFamily family);
    CursorKind current(CursorFamily family) const { return of(family).current; }

    /// Shows a family's new cursor. The diagram canvas installs it; without windows it is empty.
    std::function<void(CursorFamily, CursorKind)> show;

private:
    struct FamilyCursor {
        CursorKind current = CursorKind::Default;
        CursorKind saved = CursorKind::Default;
    };

    FamilyCursor& of(CursorFamily family) { return families_.at(static_cast<std::size_t>(family)); }
    const FamilyCursor& of(CursorFamily family) const { return families_.at(static_cast<std::size_t>(family)); }

    std::array<FamilyCursor, 3> families_;
};

/// Sets the cursor of a family of windows, in the frame's state, and shows it at once.
void setCursorKind(CursorKind kind, CursorFamily family = CursorFamily::Canvas);

CursorKind cursorKind(CursorFamily family = CursorFamily::Canvas);

/// Shows the busy cursor for the length of a scope.
class BusyCursor {
public:
    explicit BusyCursor(CursorFamily family = CursorFamily::Canvas) : family_(family)
    {
        setCursorKind(CursorKind::Busy, family_);
    }
    ~BusyCursor() { setCursorKind(CursorKind::Restore, family_); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    CursorFamily family_;
};

} // namespace tavrik
