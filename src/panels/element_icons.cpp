#include "panels/element_icons.h"

#include "elements/attr_line.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "panels/numbered_icon.h"
#include "panels/shortcut.h"
#include "panels/venue_expansion.h"
#include "platform/paths.h"
#include "shell/flag_words.h"
#include "shell/qt_text.h"
#include "shell/settings.h"
#include "shell/shell.h"

#include <QAbstractFileIconProvider>
#include <QFileInfo>
#include <QIcon>

namespace tavrik {
namespace {

constexpr int fileLinkSubtype = 0x49;
constexpr int referenceSubtype = 0x40;

constexpr NumberedIcon linkIcons[] = {{0xF0, "html"}, {0xF1, "pdf"}};
constexpr NumberedIcon codeLineIcons[] = {{1, "output"}};
constexpr NumberedIcon operatorIcons[] = {{1, "download"}};
constexpr NumberedIcon settingIcons[] = {{1, "download"}, {2, "class"}, {3, "nodetree"}, {5, "cal"}};
constexpr NumberedIcon placeIcons[] = {
    {0x12, "lifo"}, {0x13, "sort"}, {0x14, "index"}, {0x15, "random"}, {0x16, "dffe"}};
constexpr NumberedIcon ruleIcons[] = {
    {0x30, "menu"},
    {0x41, "application_osx"},
    {0x43, "user_student"},
    {0x44, "application_get2"},
    {0x45, "fun"},
    {0x46, "folder"},
    {0x49, "application_form"},
    {0x70, "table_gear"},
    {0x71, "application_osx"},
    {0x78, "ref"},
    {0xA0, "table1"},
    {0xB0, "folder"},
    {0xB1, "node-tree"},
    {0xC0, "brain"},
    {0xD0, "processor"},
};

// Frame items go by their seventh panel value. Those of the first table can have no icon of their own.
constexpr NumberedIcon fixedItemIcons[] = {{4, "static"}, {8, "frame"}, {9, "port"}};
constexpr NumberedIcon defaultItemIcons[] = {{3, "button1"}};

std::string ownIconName(int row)
{
    return attrOf(elem(row).nodeAddress, "ico");
}

/// A link to a file shows the icon that the desktop has for it.
void assignFileIcon(int row)
{
    constexpr int side = 32;
    const std::string path = plainText(getElemCode(row));
    const std::string extension = extensionOf(path);
    if (path.ends_with("html") || extension == ".htm" || extension == ".mht") {
        loadElemIcon(row, "_keyb");
        return;
    }
    const QFileInfo target(toQString(extension == ".lnk" ? normalPath(resolveShortcut(path)) : path));
    if (!iconToArgb(row, QAbstractFileIconProvider().icon(target).pixmap(side).toImage()))
        loadElemIcon(row, "text");
}

void assignWebLinkIcon(int row)
{
    if (settings().sys1Flags.has(Sys1::NoWebLinkIcons))
        return;
    loadElemIcon(row, iconFor(linkIcons, elem(row).subtype, "error"));
    const bool isTemplate = curLevel < documentLevel;
    if (settings().sys1Flags.has(Sys1::FetchSiteIcons) && !isTemplate)
        shell().siteKey(row);
}

std::string builtinIconName(int row)
{
    if (std::string own = ownIconName(row); !own.empty())
        return own;
    const auto slot = static_cast<std::size_t>(elem(row).targetRule);
    return slot < builtinNames.size() && iconHandle(builtinNames[slot]) != 0 ? builtinNames[slot] : "_any";
}

std::string callIconName(int row)
{
    const Element& call = elem(row);
    if (call.routeFlags.has(RouteFlag::BuiltinCall))
        return builtinIconName(row);
    if (call.targetRule != 0)
        return "application_get2";
    return call.icon == 0 ? "application_error2" : "";
}

void assignFrameItemIcon(int row)
{
    Element& item = elem(row);
    if (loadElemIcon(row, iconFor(fixedItemIcons, item.pnl7)) != 0)
        return;
    const std::string own = ownIconName(row);
    item.routeFlags.set(RouteFlag::OwnIcon, !own.empty());
    loadElemIcon(row, own.empty() ? iconFor(defaultItemIcons, item.pnl7) : own);
}

/// The icon of the types that choose by the row's values alone; empty for none.
std::string_view plainIconName(const Element& element)
{
    const int subtype = element.subtype;
    switch (element.kind()) {
    case ElemType::PanelGroup:
        return "sessions";
    case ElemType::Function:
        return element.targetRule != 0 ? "fun1" : "fun0";
    case ElemType::CodeLine:
        return iconFor(codeLineIcons, subtype, defaultIconName(element.type));
    case ElemType::Rule:
        return iconFor(ruleIcons, subtype, "application2");
    case ElemType::Operator:
        return iconFor(operatorIcons, subtype, "pn");
    case ElemType::Place:
        return iconFor(placeIcons, subtype, "fifo");
    case ElemType::Arc:
        return "bandpass";
    case ElemType::FileFilter:
        return miscIconName(subtype);
    case ElemType::TextField:
        return typeIconName(subtype);
    case ElemType::Chart:
        return chartIconName(subtype);
    case ElemType::Formula:
        return controlIconName(subtype);
    case ElemType::Circuit:
        return circuitIconName(subtype);
    case ElemType::Setting:
        return iconFor(settingIcons, subtype);
    default:
        return defaultIconName(element.type);
    }
}

void assignIcon(int row)
{
    const Element& element = elem(row);
    if (element.is(ElemType::Url) && element.subtype == fileLinkSubtype) {
        assignFileIcon(row);
    } else if (element.subtype == referenceSubtype) {
        loadElemIcon(row, "ref");
    } else if (element.is(ElemType::Url)) {
        assignWebLinkIcon(row);
    } else if (element.is(ElemType::Call)) {
        loadElemIcon(row, callIconName(row));
    } else if (element.is(ElemType::FrameItem)) {
        assignFrameItemIcon(row);
    } else if (element.is(ElemType::Regex)) {
        const std::string own = ownIconName(row);
        loadElemIcon(row, own.empty() ? "re" : own);
    } else {
        loadElemIcon(row, plainIconName(element));
    }
}

} // namespace

void assignElementIcons()
{
    for (int row = levelFirst[curLevel]; row < levelEnd[curLevel]; ++row)
        assignIcon(row);
}

} // namespace tavrik
