// The row of buttons that ends a dialog.
#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

// OK and Cancel, connected to the dialog's accept and reject.
inline QDialogButtonBox* MakeOkCancel(QDialog* dialog, const QString& okCaption = "确定")
{
    auto* buttons = new QDialogButtonBox(dialog);
    buttons->addButton(okCaption, QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton("取消", QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}
