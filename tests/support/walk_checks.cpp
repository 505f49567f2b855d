#include "support/walk_checks.h"

#include <QRegularExpression>

namespace {

struct confirmation {
    QString code;
    std::optional<double> price;
    QString holder;
    int64_t room = 0; // in the centre's units
};

QString Line(const QString& text, const QString& label)
{
    const QRegularExpression pattern(QRegularExpression::escape(label) + R"(:\s*(\S+))");
    return pattern.match(text).captured(1);
}

// The leading number of "100股", "10手".
int64_t Count(const QString& value)
{
    static const QRegularExpression digits(R"(^\d+)");
    return digits.match(value).captured(0).toLongLong();
}

std::optional<confirmation> Read(const QString& text)
{
    confirmation read{.code = Line(text, "股票代码")};
    if (read.code.isEmpty())
        return std::nullopt;
    if (const QString price = Line(text, "委托价格"); !price.isEmpty())
        read.price = price.toDouble();
    read.holder = Line(text, "股东代码");
    QString quantity = Line(text, "委托数量");
    // Batches name a total; a listed fund's subscription names its money and its redemption its shares.
    for (const char* total : {"委托总量", "卖出总量", "申购份额", "赎回份额"})
        if (quantity.isEmpty())
            quantity = Line(text, total);
    constexpr int kSheetsPerLot = 10;
    const int64_t accounts = std::max<int64_t>(1, Count(Line(text, "帐号个数")));
    read.room = Count(quantity) * accounts * (quantity.contains("手") ? kSheetsPerLot : 1);
    return read;
}

} // namespace

QStringList UnconfirmedOrders(const std::vector<RandomWalk::accepted_prompt>& accepted,
                              const std::vector<practice::CentreRequest>& orders)
{
    std::vector<confirmation> confirmations;
    for (const RandomWalk::accepted_prompt& prompt : accepted)
        if (auto read = Read(prompt.text))
            confirmations.push_back(*read);

    QStringList unconfirmed;
    for (const practice::CentreRequest& order : orders) {
        const QString code = order.Text(FieldId::Code);
        const double price = order.Text(FieldId::Price).toDouble();
        const QString holder = order.Text(FieldId::HolderCode);
        const int64_t quantity = order.Text(FieldId::Quantity).toLongLong();
        const auto covering = std::ranges::find_if(confirmations, [&](const confirmation& confirmed) {
            constexpr double kHalfTick = 0.0005;
            return confirmed.code == code && (!confirmed.price || std::abs(*confirmed.price - price) < kHalfTick) &&
                   (confirmed.holder.isEmpty() || confirmed.holder == holder) && confirmed.room >= quantity;
        });
        if (covering == confirmations.end())
            unconfirmed << code + ' ' + order.Text(FieldId::Price) + ' ' + order.Text(FieldId::Quantity);
        else
            covering->room -= quantity;
    }
    return unconfirmed;
}

uint32_t WalkSeed(uint32_t seed)
{
    bool given = false;
    const uint32_t chosen = qEnvironmentVariable("KQV_WALK_SEED").toUInt(&given);
    return given ? chosen : seed;
}

int WalkSteps(int steps)
{
    bool given = false;
    const int chosen = qEnvironmentVariable("KQV_WALK_STEPS").toInt(&given);
    return given ? chosen : steps;
}
