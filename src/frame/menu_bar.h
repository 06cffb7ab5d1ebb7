#pragma once

#include "shell/commands.h"
#include "shell/view_kind.h"

#include <QMenuBar>

#include <map>
#include <string>
#include <vector>

namespace tavrik {

class CommandTarget;

/// FILE, EDIT, VENUE and HELP. The venues put their own menus before HELP.
class MenuBar : public QMenuBar {
public:
    MenuBar(CommandTarget& target, QWidget* parent);

    /// An item of the EDIT menu.
    QAction& item(Cmd id) const;

    void showFileMenu(ViewKind kind);

    /// Brings the VENUE menu in line with `venueFiles`.
    void buildVenueMenu();

    /// List the data root's guides and packages in the HELP menu.
    void buildGuideMenu();
    void buildSioMenu();

    /// The paths behind the items of these two lists.
    const std::vector<std::string>& guides() const { return guides_; }
    const std::vector<std::string>& packages() const { return packages_; }

private:
    QMenu* fileMenuOf(ViewKind kind);
    void addEditMenu();
    void addHelpMenu();

    CommandTarget& target_;
    /// A FILE menu is kept once it is built, since its own item may be what switches the view.
    std::map<ViewKind, QMenu*> fileMenus_;
    QMenu* editMenu_ = nullptr;
    QMenu* venueMenu_ = nullptr;
    QMenu* guideMenu_ = nullptr;
    QMenu* sioMenu_ = nullptr;
    std::vector<std::string> guides_;
    std::vector<std::string> packages_;
};

} // namespace tavrik
