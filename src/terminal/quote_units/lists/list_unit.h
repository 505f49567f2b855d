// The paged list under the tick, book, price and day lists: rows in column groups, oldest first, newest in view.
#pragma once

#include "terminal/units/unit.h"

#include <QColor>

#include <optional>
#include <span>

struct ListColumn {
    const char* caption;
    int right; // where it ends, in percent of the group's width. The first column is aligned left, the others right
};

struct ListCell {
    QString text;
    QColor color;
};
using ListRow = std::vector<ListCell>;

constexpr QColor kListGray{128, 128, 128};
constexpr QColor kBigOrderColor{192, 0, 192};

// The edges that set a unit of the side column apart from its neighbours.
void DrawSidePanelEdges(Canvas& canvas, const QRect& unit, UnitHostKind host);

// A small style is a side panel; any other is a full page with a title. A list may follow a chart's cursor by time.
class CListUnit : public CUnit {
public:
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

    virtual int Count() const = 0;
    virtual ListRow Row(int index) const = 0;
    int FirstShown() const { return std::max(0, m_lastShown - RowsPerPage() + 1); }
    int LastShown() const { return m_lastShown; }
    int RowsPerPage() const { return m_grid.rows * m_grid.groups; }

protected:
    // The kinds of request that the paging itself makes.
    enum PageKind { kFirstPage = 0, kOlderPage = 1, kOlderHistoryPage = 2 };

    // `title` follows the security's code and name.
    CListUnit(const new_unit_info& info, const char* title) : CUnit(info), m_title(title) {}

    virtual void ClearRows() = 0;
    virtual void LoadOffline() {}
    // Stamps and sends a request for the records before the newest `start`. False when none went out.
    virtual bool RequestPage(int start) = 0;
    // Puts the answer's records before those held. False when it had none.
    virtual bool ReadPage(bool first) = 0;
    // After a page was read or the local data loaded.
    virtual void OnLoaded() {}
    // Whether the first page is all there is.
    virtual bool HasOnePage() const { return false; }
    // Of the day; none for a list that does not follow the cursor.
    virtual std::optional<int> MinuteAt(int /*index*/) const { return std::nullopt; }

    virtual std::span<const ListColumn> Columns() const = 0;
    virtual bool HasHeader() const { return !IsSmall(); }
    virtual int RowHeight() const;
    virtual int MinGroupWidth() const;
    virtual void DrawHeader(Canvas& canvas, const QRect& place) const;
    virtual void DrawRow(Canvas& canvas, int index, const QRect& place) const;
    // In a smaller font when the text is too wide for the cell.
    static void DrawCell(Canvas& canvas, const QRect& place, const ListCell& cell, Qt::Alignment side = Qt::AlignRight);
    QRect CellRect(const QRect& row, int column) const;

    bool IsSmall() const;
    static int LineHeight();
    // A width meant for the default font, for the font in use.
    static int ScaledToFont(int width);
    // Enough for the page, and at least the usual number for this screen. `usual` is that of a middling one.
    int FirstPageSize(int usual, int most) const;
    // Coloured against the previous close of the day shown.
    ListCell PriceCell(float price) const;
    ListCell MinuteCell(int minute) const;
    float PrevClose() const;

    bool HasArrived() const { return m_arrived; }
    bool IsComplete() const { return m_complete; }
    bool IsPending() const { return m_pending; }
    void SetPending(bool pending) { m_pending = pending; }
    // Only online, and while nothing else is awaited.
    void RequestOlder();
    void ShowUpTo(int index);
    // The page moves on with new rows if it showed the newest, or `always`; never while it follows a cursor.
    void OnRowsAppended(int added, bool always);

    void OnSubjectChanged() override;
    void RequestData() override;
    void OnAnswer(int kind) override;
    void Layout() override;
    void Draw(Canvas& canvas) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Grid {
        int headerTop = 0;
        int top = 0;
        int rows = 0; // of a group
        int groups = 1;
        int groupWidth = 0;
    };

    void Reset();
    int VisibleCount() const;
    int CountUpTo(int minute) const;
    void PageUp();
    void SetFollowing(bool following);
    void ShowFromMinute(int minute);
    void FollowMinute(int minute);
    void DrawPageFrame(Canvas& canvas) const;

    const char* m_title;
    Grid m_grid;
    int m_lastShown = -1;
    float m_historyPrevClose = 0;
    bool m_arrived = false;
    bool m_pending = false;
    bool m_complete = false;             // the server has nothing older
    bool m_pagingUp = false;             // the user waits for the older page
    bool m_following = false;            // new rows do not move the page
    std::optional<int> m_followedMinute; // later rows are hidden
    std::optional<int> m_soughtMinute;   // older than all that is held
};
