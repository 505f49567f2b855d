// The five-level quote beside an order's inputs.
#pragma once

#include "libs/trade_records/record.h"
#include "platform/gbk.h"
#include "platform/messages.h"
#include "trading/orders/stock_order.h"

#include <QFrame>

#include <chrono>

class CColorLabel;
class QLabel;

// What the host pushes.
struct [[gnu::packed]] pushed_quote {
    uint8_t market;
    GbkText<7> code;
    float prevClose;
    float last;
    float bidPrice[5];
    int32_t bidVolume[5];
    float askPrice[5];
    int32_t askVolume[5];
    float interest;
    uint8_t unused100[20];
};
static_assert(sizeof(pushed_quote) == 120);

struct order_quote {
    order_quote() = default;
    explicit order_quote(const WtLine& answer);
    explicit order_quote(const pushed_quote& pushed);

    // By the settings' price index: a row, 10 for the last price, 11 for none. 0 when there is none.
    double ProposedPrice(int index) const;

    struct Level {
        double price = 0;
        int volume = 0;
    };
    std::array<Level, 10> rows{}; // from the fifth ask down to the fifth bid
    double prevClose = 0;
    double last = 0;
    double interest = 0;
    std::optional<std::pair<double, double>> limits; // up and down, where the centre gives them
};

// What HOST_PUSH_QUOTE carries, when it is a quote of that code.
std::optional<order_quote> PushedQuoteOf(const QString& code, MsgParam wParam, MsgParam lParam);

class COrderQuotePanel : public QFrame {
    Q_OBJECT
public:
    explicit COrderQuotePanel(QWidget* parent = nullptr);

    // Empties the panel.
    void SetSecurity(const order_security& security);
    void ApplyOrderQuote(const order_quote& quote, const QString& name);
    // The prices only.
    const order_bounds& Bounds() const { return m_bounds; }
    // Where a page works the limits out from the previous close whatever the centre says.
    void IgnoreCentreLimits() { m_ignoresCentreLimits = true; }
    // The quote on show, received that long ago, has not been renewed since: said above it until the next one. An age,
    // not a time of day, since the trading centre tells no time and a practice market keeps a clock of its own.
    void ShowOutdated(std::chrono::milliseconds age);

signals:
    // By the left button.
    void PriceChosen(double price, bool submit);
    // By either button, for a page with an order on each side.
    void PriceClicked(double price, bool right, bool submit);

private:
    void ShowPrice(CColorLabel* label, double price, const QColor& color = {});

    order_security m_security;
    order_bounds m_bounds;
    bool m_centreLimits = false;
    bool m_ignoresCentreLimits = false;
    std::array<CColorLabel*, 10> m_prices{};
    std::array<CColorLabel*, 10> m_volumes{};
    std::array<QLabel*, 3> m_captions{}; // of the next three
    CColorLabel* m_last;
    CColorLabel* m_up;
    CColorLabel* m_down;
    CColorLabel* m_prevClose;
    QLabel* m_outdated;
};
