// One row of the communication settings: a list of hosts, with the buttons that add, change and delete them.
#pragma once

#include "terminal/quote_session/hosts/host_lists.h"

#include <QWidget>

class QComboBox;

// Edits a copy. For the quote hosts and the information hosts.
class CHostListEditor : public QWidget {
public:
    CHostListEditor(HostKind kind, host_list list, QWidget* parent = nullptr);

    // The selected host is its primary one.
    host_list List() const;

private:
    void Refill(int selected);
    void Add();
    void Modify();
    void Delete();

    HostKind m_kind;
    QString m_kindName;
    host_list m_list;
    QComboBox* m_combo;
};
