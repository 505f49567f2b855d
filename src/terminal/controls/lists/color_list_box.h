// A list whose lines each have one of six text colours.
#pragma once

#include <QListWidget>

class CColorListBox : public QListWidget {
public:
    explicit CColorListBox(QWidget* parent = nullptr);

    // Colours 0 to 5 are black, violet, red, blue, navy and maroon; any other is black.
    QListWidgetItem* AddItem(const QString& text, int color = 0);
    static void SetItemColor(QListWidgetItem& item, int color);
};
