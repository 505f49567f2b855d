// The list of the user's sectors with the buttons that make, rename and delete one.
#pragma once

#include "terminal/sectors/sector_editing.h"

#include <QDialog>

class CFilterEdit;
class QLineEdit;
class QListWidget;
class QPushButton;

class CBlockNameDlg : public QDialog {
public:
    // Empty names ask for a new sector.
    CBlockNameDlg(const SectorNames& names, QWidget* parent);

    SectorNames Names() const;
    void accept() override;

private:
    QLineEdit* m_name;
    CFilterEdit* m_shortName;
};

class SectorList : public QWidget {
    Q_OBJECT
public:
    explicit SectorList(NameCheck check);

    std::optional<BlockId> Current() const;
    void SetCurrent(BlockId block);

signals:
    void CurrentChanged();
    void DoubleClicked();
    // The numbers of the later sectors have moved down, and none is current. CurrentChanged follows.
    void Deleted();
    void Renamed();

private:
    void Refill();
    void EnableButtons();
    void OnNewBlock();
    void OnRenameBlock();
    void OnDeleteBlock();

    NameCheck m_check;
    QListWidget* m_list;
    QPushButton* m_delete;
    QPushButton* m_rename;
};
