// What the small modal dialogs of the trading library share.
#pragma once

#include "trading/controls/soft_key_fields.h"
#include "trading/controls/trade_button.h"
#include "trading/session/message_box.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

class CColorLabel;
class CSafeEdit;
class QBoxLayout;

// Owns a dialog, unless its parent is destroyed while it is open and takes it along.
//
//     Modal<CVerifyCodeDlg> dialog(this);
//     if (dialog.Run())
//         Download(dialog->Code());
template <typename Dialog>
class Modal {
public:
    template <typename... Arguments>
    explicit Modal(Arguments&&... arguments) : m_dialog(new Dialog(std::forward<Arguments>(arguments)...))
    {}
    ~Modal() { delete m_dialog.data(); }
    Q_DISABLE_COPY_MOVE(Modal)

    // True when it was accepted; then it and its parent still exist.
    bool Run() { return m_dialog->exec() == QDialog::Accepted && Exists(); }
    bool Exists() const { return m_dialog; }
    Dialog* operator->() const { return m_dialog; }

private:
    QPointer<Dialog> m_dialog;
};

// True for OK or Yes, and only when the window that asks has outlived the box.
[[nodiscard]] bool AskUser(QWidget* asker, const trade_message& question);
// Sends the user back to that input, and says why. The input's window may be gone afterwards.
void RefuseInput(QWidget* input, const QString& reason, PromptIcon icon = PromptIcon::Information);

// Enter and Down go to the next field that can be used, Up to the one before. In the last, Enter submits, and so do
// the further keys.
void ChainFields(const std::vector<QWidget*>& fields, std::function<void()> submit,
                 const QList<Qt::Key>& furtherSubmitKeys = {});

class CTradeDialog : public QDialog, public MessageReceiver {
public:
    // Takes the on-screen keyboard's input.
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

protected:
    CTradeDialog(const QString& title, QWidget* parent);

    CTradeButton* MakeButton(const QString& text, const QString& name, std::function<void()> action);
    // These call accept and reject. The first is the one that Enter presses.
    CTradeButton* MakeOkButton(const QString& text = "确定");
    CTradeButton* MakeCancelButton(const QString& text = "取消");
    // The on-screen keyboard, which this button opens, types into the edits that MakeSafeEdit has made.
    CTradeButton* MakeKeyboardButton();
    CSafeEdit* MakeSafeEdit(const QString& name);
    CColorLabel* MakeStatusLine(const QString& text);
    // The first widgets stand at the left end, the others at the right.
    static QBoxLayout* MakeButtonRow(const QWidgetList& left, const QWidgetList& right);
    // The dialog's layout, which also fixes its size.
    QBoxLayout* MakeColumn();

    // Any spot that is no control then moves the window.
    void SetDraggable() { m_draggable = true; }

    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    SoftKeyFields m_softKeys{this};

private:
    QPointer<QWidget> m_activeBefore;
    bool m_draggable = false;
    std::optional<QPoint> m_grip; // from the window's corner, while it is dragged
};
