#include "frame/workbench.h"

#include "frame/data_root.h"
#include "frame/frame.h"
#include "frame/init_app.h"
#include "frame/startup.h"
#include "platform/paths.h"
#include "pylink/interpreters.h"
#include "ui/prompts.h"

#include <QApplication>
#include <QTimer>

namespace tavrik {

Workbench::Workbench(std::vector<std::string> arguments)
{
    QApplication::setApplicationName("Tavrik");
    // The start-up changes the current folder.
    const std::string package = arguments.size() > 1 ? absolutePath(arguments[1]) : "";

    resetSharedState();
    frame_ = std::make_unique<Frame>();
    QTimer::singleShot(0, frame_.get(), [this, package] {
        if (!prepareFolders()) {
            showMessage("Tavrik", "Unable to locate application directory.");
            QApplication::exit(1);
            return;
        }
        runStartup(package);
        started_ = true;
        frame_->setSavesOnExit(true);
    });
}

Workbench::~Workbench()
{
    stopPythonLink();
}

QMainWindow& Workbench::window()
{
    return *frame_;
}

bool Workbench::started() const
{
    return started_;
}

} // namespace tavrik
