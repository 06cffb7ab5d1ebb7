#include "data/view/file_dialogs.h"
#include "data/view/load_file.h"
#include "data/view/save_as.h"
#include "data/view/sheet_geometry.h"
#include "data/view/sheet_painter.h"
#include "data/view/sio_loader.h"
#include "shell/not_built.h"

#include <cstdlib>

#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace tavrik {

[[gnu::weak]] auto showRecentFiles(QWidget* parent) -> void
{
    notBuilt("showRecentFiles");
}
[[gnu::weak]] auto showSioBuilder(QWidget* parent) -> void
{
    notBuilt("showSioBuilder");
}
[[gnu::weak]] auto buildTransfer(QWidget* parent, const std::string& folder) -> void
{
    notBuilt("buildTransfer");
}
[[gnu::weak]] auto loadFile(FileKind kind, LoadFrom from, const std::string& path) -> bool
{
    notBuilt("loadFile");
    return {};
}
[[gnu::weak]] auto fileFilterFor(std::string_view word) -> std::string
{
    notBuilt("fileFilterFor");
    return {};
}
[[gnu::weak]] auto importSheet(const std::string& path, std::string_view extension) -> void
{
    notBuilt("importSheet");
}
[[gnu::weak]] auto loadRtfDoc(const std::string& path) -> void
{
    notBuilt("loadRtfDoc");
}
[[gnu::weak]] auto loadTextPad(const std::string& path) -> bool
{
    notBuilt("loadTextPad");
    return {};
}
[[gnu::weak]] auto loadSqlPad(const std::string& path) -> bool
{
    notBuilt("loadSqlPad");
    return {};
}
[[gnu::weak]] auto insertElemFile(const std::string& path) -> void
{
    notBuilt("insertElemFile");
}
[[gnu::weak]] auto onVenueMenu(int index) -> void
{
    notBuilt("onVenueMenu");
}
[[gnu::weak]] auto saveAs(FileKind kind) -> void
{
    notBuilt("saveAs");
}
[[gnu::weak]] auto saveDiagramAs() -> bool
{
    notBuilt("saveDiagramAs");
    return {};
}
[[gnu::weak]] auto saveRobotXml() -> bool
{
    notBuilt("saveRobotXml");
    return {};
}
[[gnu::weak]] auto saveVenueAs() -> bool
{
    notBuilt("saveVenueAs");
    return {};
}
[[gnu::weak]] auto savePyValueCsv(std::string_view sheetName) -> bool
{
    notBuilt("savePyValueCsv");
    return {};
}
[[gnu::weak]] auto saveDataset() -> bool
{
    notBuilt("saveDataset");
    return {};
}
[[gnu::weak]] auto chooseDllPath() -> bool
{
    notBuilt("chooseDllPath");
    return {};
}
[[gnu::weak]] auto sheetCharSize() -> QSize
{
    notBuilt("sheetCharSize");
    return {};
}
[[gnu::weak]] auto sheetRowPitch() -> int
{
    notBuilt("sheetRowPitch");
    return {};
}
[[gnu::weak]] auto layoutSheet(QSize canvas) -> void
{
    notBuilt("layoutSheet");
}
[[gnu::weak]] auto hitTestCell(QPoint point, HitColumns columns) -> void
{
    notBuilt("hitTestCell");
}
[[gnu::weak]] auto hitTestCell(HitColumns columns) -> void
{
    notBuilt("hitTestCell");
}
[[gnu::weak]] auto columnOffset(int position) -> int
{
    notBuilt("columnOffset");
    return {};
}
[[gnu::weak]] auto columnLabel(int field) -> std::string
{
    notBuilt("columnLabel");
    return {};
}
[[gnu::weak]] auto paintSheet(Painter& painter, QSize canvas, bool noCursor) -> void
{
    notBuilt("paintSheet");
}
[[gnu::weak]] auto loadSioFile(const std::string& path) -> bool
{
    notBuilt("loadSioFile");
    return {};
}
[[gnu::weak]] auto execSioFile(Document* document, const std::string& path) -> bool
{
    notBuilt("execSioFile");
    return {};
}

} // namespace tavrik
