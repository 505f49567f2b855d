// The broker's information page, which the centre may name at login.
#pragma once

class QWidget;

// Opens it, modeless, unless there is none or the user has seen enough of it for today.
void ShowInfoPage(QWidget* owner);
