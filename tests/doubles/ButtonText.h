#pragma once
// What a dialog's standard button reads, without its shortcut mark: the
// language tests compare it with each translation.

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QString>

namespace veltrix::testing {

inline QString ButtonText(QDialog& dialog, QDialogButtonBox::StandardButton which) {
    auto* box = dialog.findChild<QDialogButtonBox*>();
    if (!box || !box->button(which)) return {};
    return box->button(which)->text().remove('&');
}

} // namespace veltrix::testing
