// The margin businesses of a credit account: what each page asks for, and the order it confirms and sends.
#pragma once

#include "trading/orders/stock_order.h"
#include "trading/pages/page_ids.h"

struct margin_business {
    PageId page;
    OrderOperation operation;
    const char* title; // in the confirmation
    const char* priceCaption;
    const char* maximumCaption;
    const char* quantityCaption;
    bool takesPrice;
    bool direction; // into or out of the credit account
    bool cash;      // a repayment: an amount, and no security
};

// Null for a page that is no margin business.
const margin_business* FindMarginBusiness(PageId page);

struct margin_refusal {
    enum class Input { Code, Price, Quantity } input;
    QString text;
    bool warning = false;
};

// The inputs as typed, in the order in which they are checked.
struct margin_input {
    QString code;
    QString price;
    QString quantity; // of a repayment, its amount
    // Whether each text fits its edit: one that does not is refused whole, never read as its digits.
    bool codeFits = true;
    bool priceFits = true;
    bool quantityFits = true;
};
std::optional<margin_refusal> CheckMarginInput(const margin_business& business, const margin_input& input);

// `maximum` is what the page shows, when it shows one.
QString MarginConfirmationText(const margin_business& business, const stock_order& order,
                               std::optional<int64_t> maximum);
// The order as the checks passed it. A price is sent where the page shows none: the quote's.
stock_order MakeMarginOrder(const margin_business& business, stock_order order, int direction, const QString& amount);
