#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class PythonComponentsDialog;
}

namespace tavrik {

/// The modeless dialog that chooses and restarts interpreters and lists their names and packages.
class PythonComponentsDialog : public QDialog {
public:
    explicit PythonComponentsDialog(QWidget* parent);
    ~PythonComponentsDialog() override;

private:
    void connectCommands();
    void showInterpreters();
    void chooseInterpreter(int index);
    void develop();
    void restart();
    void listPyGlobals();
    void listPyModules();

    std::unique_ptr<Ui::PythonComponentsDialog> ui_;
};

} // namespace tavrik
