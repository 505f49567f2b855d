// The combined ranking in a window of its own, at the bottom right of the screen.
#pragma once

#include "platform/messages.h"
#include "terminal/controls/bars/caption_button_dialog.h"
#include "terminal/quote_units/rankings/ranking_board.h"
#include "terminal/workspace/menus.h"
#include "terminal/workspace/request_owner.h"

#include <QTimer>

enum RankingCommandId : int {
    CMD_FIRST_RANKING = 33103, // those of kRankingCategories, without 33111
    CMD_RANKING_GRID = 33117,
    CMD_RANKING_ROW = 33118,
};

void RegisterRankingCommands(CommandRegistry& commands);
MenuItems RankingMenu();

// How far above the screen's bottom the window stands: clear of the main frame's status bar while it shows.
int RankingWindowBottomGap(bool simpleMode, bool statusBarShown, bool bigStatusBar);

class CZhSortDlg : public CCaptionButtonDlg, public MessageReceiver {
public:
    explicit CZhSortDlg(QWidget* parent);

    const RankingBoard& Board() const { return m_board; }
    void SetCategory(int category);
    // Takes over the program's choice of layout.
    void ApplyLayout();

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

    // False from a change of category or layout until its answer: the window then shows only its grid.
    bool HasData() const { return m_hasData; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* client, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    enum class Occasion { Change, Timer };
    void Refresh(Occasion occasion = Occasion::Change);
    void RefreshPeriodically();
    void OpenSelection();

    RankingBoard m_board;
    RequestOwner m_requests{this, SerialOwner::RankingWindow};
    QTimer m_timer;
    QToolButton* m_rowButton;
    QToolButton* m_gridButton;
    bool m_hasData = true;
};
