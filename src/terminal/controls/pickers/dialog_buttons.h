// The buttons of a dialog.
#pragma once

#include <QBoxLayout>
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

// Whether Enter presses a button while it has the focus. In an input, Enter is for the dialog's default button.
enum class EnterKey { Ignored, PressesWhenFocused };

// `name` is its objectName, by which tests and style sheets find it.
QPushButton* MakeButton(const QString& text, std::derived_from<QObject> auto* context, const auto& action,
                        const char* name = "", EnterKey enter = EnterKey::Ignored)
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setAutoDefault(enter == EnterKey::PressesWhenFocused);
    QObject::connect(button, &QPushButton::clicked, context, action);
    return button;
}

// Buttons one beneath the other, at the top of the room beside a list.
inline QVBoxLayout* MakeButtonColumn(std::initializer_list<QWidget*> buttons)
{
    auto* column = new QVBoxLayout;
    for (QWidget* button : buttons)
        column->addWidget(button);
    column->addStretch();
    return column;
}
