// The small windows that list the signals of one kind of warning as they arrive, newest first.
#pragma once

#include "terminal/warnings/engine/signal_log.h"

#include <QDialog>
#include <QPointer>

#include <chrono>

class QTreeWidget;

class CWarnGPDlg : public QDialog {
public:
    // Shows the kind's one window. A window that pops up by itself leaves the keyboard where it is.
    static void Show(WarningKind kind, bool activate);

    void reject() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CWarnGPDlg(WarningKind kind);

    bool IsServerKind() const { return m_kind >= WarningKind::Server; }
    void RestorePlace();
    void Refresh();
    QStringList TextsOf(const SignalRow& row) const;
    void Analyse();
    void SaveAsSector();
    void OnSwitchButton();

    WarningKind m_kind;
    std::vector<SignalRow> m_rows;
    QTreeWidget* m_list;
    QPushButton* m_switch;
    // Where the keys were when the window popped up by itself, until it is first activated.
    QPointer<QWidget> m_keysOwner, m_keysFocus;
    std::chrono::milliseconds m_poppedUpAt{};
};
