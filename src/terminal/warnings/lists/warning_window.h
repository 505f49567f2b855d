// The small windows that list the signals of one kind of warning as they arrive, newest first.
#pragma once

#include "terminal/warnings/engine/signal_log.h"

#include <QDialog>
#include <QPointer>

#include <chrono>
#include <optional>

class QTreeWidget;

// Where a list window opens on a screen of `screen`'s size: at the place it was left at while that is on the screen,
// or else at the kind's place above the screen's bottom right for windows of `client`'s size, kept on the screen.
QPoint WarnWindowPlace(WarningKind kind, std::optional<QPoint> saved, QSize client, QSize screen);
// Whether a new signal flashes the main frame's caption: only while another program is in front, and the kind's
// window is open and pops up by the options (a server kind's window always).
bool FlashesCaption(WarningKind kind, bool popUp, bool windowOpen, bool programInFront);

class CWarnGPDlg : public QDialog {
public:
    // Shows the kind's one window. A window that pops up by itself leaves the keyboard where it is.
    static void Show(WarningKind kind, bool activate);
    static bool IsShown(WarningKind kind);

    void reject() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CWarnGPDlg(WarningKind kind);

    bool IsServerKind() const { return m_kind >= WarningKind::Server; }
    void RestorePlace();
    void ShareColumns();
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
