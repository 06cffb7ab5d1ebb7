#pragma once

#include <QDialog>
#include <QPointer>

namespace tavrik {

/// The modeless dialogs that others look for. Each entry is null while its dialog is closed.
struct Dialogs {
    QPointer<QDialog> tool; ///< Python Components, Gate Configuration, Recent Files or SIO Builder
    QPointer<QDialog> picker;
    QPointer<QDialog> find;
    QPointer<QDialog> columns;
    QPointer<QDialog> description;
    QPointer<QDialog> dgmManager;
    QPointer<QDialog> objectBrowser;
};

/// The frame's modeless dialogs, one of each at most; an entry goes null by itself when its dialog is deleted.
inline Dialogs& dialogs()
{
    static Dialogs instance;
    return instance;
}

/// Shows a new dialog, which deletes itself when closed, in place of the one that `slot` holds.
inline void showModeless(QPointer<QDialog>& slot, QDialog* dialog)
{
    if (slot)
        slot->close();
    slot = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, [&slot, dialog] {
        if (slot == dialog)
            slot = nullptr;
    });
    dialog->show();
}

} // namespace tavrik
