// Which page serves which id. Each folder of pages fills the table in one Register...Pages function, and the window's
// page_list.cpp calls them. The function trees offer only what stands here.
#pragma once

#include "trading/pages/trade_view.h"

#include <functional>
#include <initializer_list>
#include <memory>

struct page_kind {
    std::function<std::unique_ptr<CTradeView>(PageId)> create;
    // Credit accounts get a page of their own.
    bool splitByCredit = false;
    // A file of the installation. When it exists, the user must accept its text at each opening.
    QString riskNotice;
};

template <typename Page>
std::unique_ptr<CTradeView> MakePage(PageId id)
{
    return std::make_unique<Page>(id);
}

// RegisterPages({PageId::Buy, PageId::MarketBuy}, {MakePage<CBuyView>}): one page for each id.
void RegisterPages(std::initializer_list<PageId> ids, const page_kind& kind);
// For every query id. The window has checked that the account's dictionary knows the function.
void RegisterQueryPage(const page_kind& kind);
// Null when nothing serves the id.
const page_kind* FindPageKind(PageId id);

enum class QuickOrderSide { Buy, Sell };

struct quick_order {
    QuickOrderSide side = QuickOrderSide::Buy;
    QString code;
    QString name;
    QString price;
    QString quantity;
};

// Runs the pop-up of a host's quick order, modally. True when the user confirmed.
inline bool (*g_runQuickOrder)(const quick_order& order, QWidget* parent) = nullptr;
