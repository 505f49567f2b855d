// The bar above the pages: order tabs, the page's title, commands, the account selector and, in a host other than the
// shell, the buttons that hide, maximise and leave the trading area.
#pragma once

#include <QWidget>

#include <optional>
#include <vector>

class CSkinButton;
class QComboBox;

// An account, and the one of its fund accounts that requests name.
struct account_line {
    int session = 0;
    QString fundAccount;
};

class CTradeTitleBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 28;

    // The first three are the tabs.
    enum class Command { Buy, Sell, Cancel, Accounts, Settings, Lock, Hide, Maximize, Exit };

    explicit CTradeTitleBar(QWidget* parent = nullptr);

    void SetText(const QString& text);
    // Shown in the text's place, in red, until an empty one comes.
    void SetNotice(const QString& notice);
    const QString& Notice() const { return m_notice; }
    QString Text() const { return m_text; }
    // Nothing selects none.
    void SelectTab(std::optional<Command> tab);
    // A line for each fund account of each session in use, with the current one selected.
    void ListAccounts();
    // The line above the session's first.
    account_line AccountBefore(int session) const;
    // Where the menu of Command::Accounts opens, on the screen.
    QPoint MenuPosition() const;
    bool IsExitButton(const QObject* object) const;

signals:
    void Commanded(CTradeTitleBar::Command command);
    // By the user. ListAccounts takes the choice back.
    void AccountChosen(const account_line& account);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CSkinButton* AddButton(const QString& caption, const QString& name, Command command);
    void AddSystemButtons();
    void ShowMaxOrRestore();
    void LayoutBar();
    int PlaceRightEnd();

    std::vector<CSkinButton*> m_tabs;
    std::vector<CSkinButton*> m_commands;      // from the right
    std::vector<CSkinButton*> m_systemButtons; // likewise: exit, maximise, hide
    QComboBox* m_selector = nullptr;
    std::vector<account_line> m_accounts; // of its lines
    QString m_text;
    QString m_notice;
    QRect m_textRect;
    bool m_offersRestore = false;
};
