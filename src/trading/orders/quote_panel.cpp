#include "trading/orders/quote_panel.h"

#include "libs/skin/color_label.h"
#include "platform/format.h"
#include "trading/controls/edit_helpers.h"
#include "trading/session/rules/price_rules.h"

#include <QGridLayout>
#include <QLabel>

#include <cmath>

namespace {

constexpr int kLevels = 5;
constexpr int kLastPriceIndex = 10;
constexpr QColor kRising{255, 0, 0};
constexpr QColor kFalling{0, 128, 0};

// "45秒", "3分12秒", "5分钟", "2小时", "1小时20分".
QString AgeText(int seconds)
{
    const int minutes = seconds / 60 % 60, hours = seconds / 3600;
    if (hours > 0)
        return minutes > 0 ? Format("%d小时%d分", hours, minutes) : Format("%d小时", hours);
    if (seconds < 60)
        return Format("%d秒", seconds);
    return seconds % 60 > 0 ? Format("%d分%d秒", minutes, seconds % 60) : Format("%d分钟", minutes);
}

// Anything that cannot be a price is none.
double SoundPrice(double price)
{
    return price > 0.0001 && price < 1e7 ? price : 0;
}

} // namespace

order_quote::order_quote(const WtLine& answer)
{
    const auto field = [](FieldId first, int level) { return FieldId(int(first) + level); };
    const auto price = [&](FieldId id) { return SoundPrice(answer.GetItemValueFromID(id).toDouble()); };
    for (int i = 0; i < kLevels; ++i) {
        rows[kLevels - 1 - i] = {price(field(FieldId::AskPrice, i)), answer.Int(field(FieldId::AskVolume, i))};
        rows[kLevels + i] = {price(field(FieldId::BidPrice, i)), answer.Int(field(FieldId::BidVolume, i))};
    }
    prevClose = price(FieldId::PreviousClose);
    last = price(FieldId::LastPrice);
    interest = price(FieldId::Interest);
    if (answer.Int(FieldId::HasLimits) == 1)
        limits.emplace(price(FieldId::LimitUp), price(FieldId::LimitDown));
}

order_quote::order_quote(const pushed_quote& pushed)
    : prevClose(SoundPrice(pushed.prevClose)), last(SoundPrice(pushed.last)), interest(SoundPrice(pushed.interest))
{
    for (int i = 0; i < kLevels; ++i) {
        rows[kLevels - 1 - i] = {SoundPrice(pushed.askPrice[i]), pushed.askVolume[i]};
        rows[kLevels + i] = {SoundPrice(pushed.bidPrice[i]), pushed.bidVolume[i]};
    }
}

double order_quote::ProposedPrice(int index) const
{
    if (index < 0 || index > kLastPriceIndex)
        return 0;
    if (index < kLastPriceIndex && rows[index].price > 0)
        return rows[index].price;
    return last > 0 ? last : prevClose;
}

std::optional<order_quote> PushedQuoteOf(const QString& code, MsgParam wParam, MsgParam lParam)
{
    const auto* pushed = reinterpret_cast<const pushed_quote*>(lParam);
    if (!pushed || wParam != sizeof(pushed_quote) || code.isEmpty() || pushed->code.Text() != code)
        return std::nullopt;
    return order_quote(*pushed);
}

COrderQuotePanel::COrderQuotePanel(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 3, 6, 3);
    grid->setVerticalSpacing(0);
    const auto addValue = [&](int row, int column, bool clickable = false) {
        auto* label = new CColorLabel;
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // As wide as a share's price in thousandths or a futures price in hundredths, so that the panel keeps its
        // width from one security to the next.
        label->setMinimumWidth(fontMetrics().horizontalAdvance("0000.000"));
        label->SetPriceMode(clickable);
        connect(label, &CColorLabel::PriceClicked, this, [this](int thousandths, CColorLabel::Click click) {
            using enum CColorLabel::Click;
            if (thousandths <= 0)
                return;
            if (click == Left || click == LeftDouble)
                emit PriceChosen(thousandths * 0.001, click == LeftDouble);
            emit PriceClicked(thousandths * 0.001, click == Right || click == RightDouble,
                              click == LeftDouble || click == RightDouble);
        });
        grid->addWidget(label, row, column);
        return label;
    };
    // The notice of an old quote stands above the rows, where a page lower than the panel still shows it, and as
    // wide as they are, which a narrow page has room for.
    m_outdated = new QLabel;
    m_outdated->setObjectName("quoteOutdated");
    m_outdated->hide();
    grid->addWidget(m_outdated, 0, 0, 1, 4);
    constexpr int kFirstLevelRow = 1;
    constexpr int kLastRow = kFirstLevelRow + kLevels;
    constexpr int kLimitsRow = kLastRow + kLevels + 1;
    constexpr const char* kRowCaptions[] = {"卖五", "卖四", "卖三", "卖二", "卖一",
                                            "买一", "买二", "买三", "买四", "买五"};
    for (int i = 0; i < 2 * kLevels; ++i) {
        const int row = kFirstLevelRow + i + (i >= kLevels);
        grid->addWidget(new QLabel(kRowCaptions[i]), row, 0);
        m_prices[i] = addValue(row, 1, true);
        m_prices[i]->setObjectName(kRowCaptions[i]);
        m_volumes[i] = addValue(row, 3);
        m_volumes[i]->SetTextColor(i < kLevels ? QColor(Qt::blue) : kRising);
    }
    grid->addWidget(m_captions[0] = new QLabel, kLastRow, 0);
    m_last = addValue(kLastRow, 1, true);
    grid->addWidget(new QLabel("昨收"), kLastRow, 2);
    m_prevClose = addValue(kLastRow, 3);
    grid->addWidget(m_captions[1] = new QLabel, kLimitsRow, 0);
    m_up = addValue(kLimitsRow, 1);
    grid->addWidget(m_captions[2] = new QLabel, kLimitsRow, 2);
    m_down = addValue(kLimitsRow, 3);
    grid->setRowStretch(kLimitsRow + 1, 1);
    SetSecurity({});
}

void COrderQuotePanel::SetSecurity(const order_security& security)
{
    m_security = security;
    m_centreLimits = false;
    ToggleBondPriceLabels(m_captions, security.bond == BondKind::Treasury);
    ApplyOrderQuote({}, {});
}

void COrderQuotePanel::ShowOutdated(std::chrono::milliseconds age)
{
    const auto seconds = int(std::chrono::duration_cast<std::chrono::seconds>(age).count());
    m_outdated->setText("行情未能刷新\n显示的是" + AgeText(seconds) + "前的行情");
    m_outdated->show();
}

void COrderQuotePanel::ApplyOrderQuote(const order_quote& quote, const QString& name)
{
    m_outdated->hide();
    m_bounds.prevClose = quote.prevClose;
    if (quote.limits && !m_ignoresCentreLimits) {
        m_centreLimits = true;
        std::tie(m_bounds.limitUp, m_bounds.limitDown) = *quote.limits;
    } else if (!m_centreLimits) {
        const limit_prices limits =
            quote.prevClose > 0 ? GetLimitPrices(name, m_security.code, m_security.market, float(quote.prevClose))
                                : limit_prices();
        m_bounds.limitUp = limits.up;
        m_bounds.limitDown = limits.down;
    }

    for (size_t i = 0; i < quote.rows.size(); ++i) {
        ShowPrice(m_prices[i], quote.rows[i].price);
        m_volumes[i]->SetText(quote.rows[i].volume ? QString::number(quote.rows[i].volume) : QString());
    }
    ShowPrice(m_last, quote.last);
    ShowPrice(m_prevClose, quote.prevClose);
    const bool netPrice = m_security.bond == BondKind::Treasury;
    const double fullPrice = quote.last > 0 ? quote.last + quote.interest : 0;
    ShowPrice(m_up, netPrice ? fullPrice : m_bounds.limitUp, kRising);
    ShowPrice(m_down, netPrice ? quote.interest : m_bounds.limitDown, kFalling);
}

void COrderQuotePanel::ShowPrice(CColorLabel* label, double price, const QColor& color)
{
    const int64_t change = Thousandths(price) - Thousandths(m_bounds.prevClose);
    label->SetText(price > 0 ? PriceText(price, m_security.decimals) : QString());
    label->SetTextColor(color.isValid() ? color : change > 0 ? kRising : change < 0 ? kFalling : QColor(Qt::black));
}
