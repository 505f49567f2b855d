// Holds the pages and shows one of them. A page that needs more room than there is closes up its rows, and scrolls
// where that is not enough.
#pragma once

#include "trading/pages/page_table.h"

#include <QScrollArea>

#include <map>

class CPageArea : public QScrollArea {
public:
    explicit CPageArea(QWidget* parent = nullptr);

    CTradeView* Current() const { return m_current; }
    void Open(PageId id, const page_kind& kind, const order_input& input);
    // The current page was made for the other kind of account, credit or not.
    bool IsCurrentOfOtherKind() const;
    // Gives the answers back to the current page, unless a pop-up has them.
    void TakeAnswers();
    // Safe while one of them waits for an answer or has a dialog open.
    void DeletePages();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Slot {
        PageId id;
        bool credit;

        // NOLINTNEXTLINE(modernize-use-nullptr): the check takes the defaulted comparison's 0 for a pointer
        auto operator<=>(const Slot&) const = default;
    };

    static Slot SlotOf(PageId id, const page_kind& kind);
    CTradeView& PageFor(PageId id, const page_kind& kind);
    void LeaveCurrent();
    void Activate(CTradeView& page);
    void PostWhileCurrent(int message);
    void FitCurrent();
    void BringIntoView(QWidget& field);

    std::map<Slot, QPointer<CTradeView>> m_pages;
    QPointer<CTradeView> m_current;
    int m_openings = 0;
};

// The queries that show the details of one row of another.
bool IsDetailQuery(PageId id);

// Deletes the object once no wait and no dialog is open, so that none of its functions can be further up the stack.
void DeleteWhenIdle(QObject* object);
