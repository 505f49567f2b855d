#include "support/walk_checks.h"

#include "support/ui.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QRegularExpression>

namespace {

// Where a list question's rows are; -1 for a column that the list lacks.
struct listed_batch {
    const char* list;
    int code, price, quantity, unit, holder;
    bool checkedOnly;
};

std::optional<listed_batch> BatchOf(const QString& question)
{
    if (question.startsWith("你确定要发送这些预埋单吗?") || question.startsWith("你确定要以股东 "))
        return listed_batch{"parkedOrders", 2, 3, 4, 5, 6, true};
    if (question.startsWith("你确定要对这些股东指定") ||
        (question.startsWith("确定要对") && question.contains("进行指定")))
        return listed_batch{"holders", -1, -1, -1, -1, 0, true};
    if (question.startsWith("您确认按列表中设定的价格跟数量"))
        return listed_batch{"lines", 1, 4, 3, -1, 6, false};
    return std::nullopt;
}

// In whichever window it shows: the question may be a box of its own over it. Read through its model, which the
// terminal's walk reaches too, across the library's boundary.
const QAbstractItemModel* ShownList(const char* name)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            for (const QAbstractItemView* list : window->findChildren<QAbstractItemView*>(name))
                if (list->isVisible() && list->model())
                    return list->model();
    return nullptr;
}

// Buys and subscriptions against sells and redemptions; nothing where a text or an order does not say.
enum class Side { Unknown, Buy, Sell };

struct confirmation {
    QString code;
    std::optional<double> price;
    QString holder;
    Side side = Side::Unknown;
    int64_t room = 0; // in the centre's units
};

struct sent_order {
    QString code;
    QString priceText;
    double price = 0;
    QString holder;
    Side side = Side::Unknown;
    int64_t quantity = 0;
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

Side SideOfText(const QString& operation)
{
    if (operation.contains("买") || operation.contains("申购") || operation.contains("认购"))
        return Side::Buy;
    if (operation.contains("卖") || operation.contains("赎回"))
        return Side::Sell;
    return Side::Unknown;
}

// The centre's operations of plain, market and listed fund orders.
Side SideOfOperation(const QString& operation)
{
    static const QStringList buys = {"0", "67", "79"}, sells = {"1", "68", "80"};
    return buys.contains(operation) ? Side::Buy : sells.contains(operation) ? Side::Sell : Side::Unknown;
}

std::optional<confirmation> Read(const QString& text)
{
    confirmation read{.code = Line(text, "股票代码")};
    if (read.code.isEmpty())
        return std::nullopt;
    if (const QString price = Line(text, "委托价格"); !price.isEmpty())
        read.price = price.toDouble();
    read.holder = Line(text, "股东代码");
    read.side = SideOfText(Line(text, "操作类别"));
    QString quantity = Line(text, "委托数量");
    // Batches name a total; a listed fund's subscription names its money and its redemption its shares.
    for (const char* total : {"委托总量", "卖出总量", "申购金额", "赎回份额"})
        if (quantity.isEmpty())
            quantity = Line(text, total);
    constexpr int kSheetsPerLot = 10;
    const int64_t accounts = std::max<int64_t>(1, Count(Line(text, "帐号个数")));
    read.room = Count(quantity) * accounts * (quantity.contains("手") ? kSheetsPerLot : 1);
    return read;
}

// How closely a confirmation fits an order, best first; nothing when it does not cover it at all.
std::optional<int> Fit(const confirmation& confirmed, const sent_order& order)
{
    constexpr double kHalfTick = 0.0005;
    const bool sides = confirmed.side == Side::Unknown || order.side == Side::Unknown || confirmed.side == order.side;
    if (confirmed.code != order.code || !sides ||
        (confirmed.price && std::abs(*confirmed.price - order.price) >= kHalfTick) ||
        (!confirmed.holder.isEmpty() && confirmed.holder != order.holder) || confirmed.room < order.quantity)
        return std::nullopt;
    return (confirmed.price ? 0 : 2) + (confirmed.holder.isEmpty() ? 1 : 0);
}

// Each order takes room in one confirmation that covers it. An order that finds no room moves the orders there, one or
// several, to other confirmations that cover them too, along augmenting paths as in a bipartite matching: orders that
// came before it and took its confirmation make way for it, however many it takes.
class Matching {
public:
    Matching(std::vector<confirmation> confirmations, std::vector<sent_order> orders)
        : m_confirmations(std::move(confirmations)), m_orders(std::move(orders)), m_holder(m_orders.size(), -1)
    {
        for (const sent_order& order : m_orders) {
            std::vector<std::pair<int, size_t>> fits;
            for (size_t c = 0; c < m_confirmations.size(); ++c)
                if (const auto fit = Fit(m_confirmations[c], order))
                    fits.emplace_back(*fit, c);
            std::ranges::stable_sort(fits, {}, &std::pair<int, size_t>::first);
            auto& candidates = m_candidates.emplace_back();
            for (const auto& fit : fits)
                candidates.push_back(fit.second);
        }
    }

    QStringList Unmatched()
    {
        QStringList left;
        for (size_t o = 0; o < m_orders.size(); ++o) {
            std::vector<bool> visited(m_confirmations.size(), false);
            if (!Place(o, visited))
                left << m_orders[o].code + ' ' + m_orders[o].priceText + ' ' + QString::number(m_orders[o].quantity);
        }
        return left;
    }

private:
    bool Place(size_t o, std::vector<bool>& visited)
    {
        const int64_t quantity = m_orders[o].quantity;
        for (const size_t c : m_candidates[o]) {
            if (visited[c])
                continue;
            visited[c] = true;
            int64_t& room = m_confirmations[c].room;
            // An order that moves keeps its new place even when this one still does not fit: both are covered.
            for (size_t other = 0; room < quantity && other < m_orders.size(); ++other) {
                if (m_holder[other] != int(c))
                    continue;
                m_holder[other] = -1;
                room += m_orders[other].quantity;
                if (!Place(other, visited)) {
                    m_holder[other] = int(c);
                    room -= m_orders[other].quantity;
                }
            }
            if (room >= quantity) {
                room -= quantity;
                m_holder[o] = int(c);
                return true;
            }
        }
        return false;
    }

    std::vector<confirmation> m_confirmations;
    std::vector<sent_order> m_orders;
    std::vector<std::vector<size_t>> m_candidates; // by order, the closest fit first
    std::vector<int> m_holder;                     // by order, its confirmation or -1
};

} // namespace

QStringList UnconfirmedOrders(const std::vector<RandomWalk::accepted_prompt>& accepted,
                              const std::vector<practice::CentreRequest>& orders)
{
    std::vector<confirmation> confirmations;
    for (const RandomWalk::accepted_prompt& prompt : accepted)
        if (auto read = Read(prompt.text))
            confirmations.push_back(*read);
    std::vector<sent_order> sent;
    for (const practice::CentreRequest& order : orders) {
        sent.push_back({.code = order.Text(FieldId::Code),
                        .priceText = order.Text(FieldId::Price),
                        .price = order.Text(FieldId::Price).toDouble(),
                        .holder = order.Text(FieldId::HolderCode),
                        .side = SideOfOperation(order.Text(FieldId::Operation)),
                        .quantity = order.Text(FieldId::Quantity).toLongLong()});
    }
    return Matching(std::move(confirmations), std::move(sent)).Unmatched();
}

bool AsksAboutAList(const QString& question)
{
    return BatchOf(question).has_value();
}

std::vector<RandomWalk::accepted_prompt> ListedConfirmations(const QString& question)
{
    const std::optional<listed_batch> batch = BatchOf(question);
    const QAbstractItemModel* list = batch ? ShownList(batch->list) : nullptr;
    if (!list)
        return {};
    const auto cell = [&](int row, int column, const QString& fallback) {
        return column < 0 ? fallback : list->index(row, column).data().toString();
    };
    std::vector<RandomWalk::accepted_prompt> confirmed;
    for (int row = 0; row < list->rowCount(); ++row) {
        if (batch->checkedOnly && list->index(row, 0).data(Qt::CheckStateRole) != Qt::Checked)
            continue;
        const QString text = "股票代码: " + cell(row, batch->code, "799999") +
                             "\r\n委托价格: " + cell(row, batch->price, "1") +
                             "\r\n委托数量: " + cell(row, batch->quantity, "1") + cell(row, batch->unit, "") +
                             "\r\n股东代码: " + cell(row, batch->holder, "") + "\r\n";
        confirmed.push_back({"交易确认", text, Button::Ok});
    }
    return confirmed;
}

std::string ConfirmationsOf(const QStringList& unconfirmed, const std::vector<RandomWalk::accepted_prompt>& accepted,
                            const std::vector<practice::CentreRequest>& orders)
{
    QString told;
    for (const QString& order : unconfirmed) {
        const QString code = order.section(' ', 0, 0);
        for (const RandomWalk::accepted_prompt& prompt : accepted)
            if (prompt.text.contains(code))
                told += "accepted: " + QString(prompt.text).replace("\r\n", " | ") + '\n';
        for (const practice::CentreRequest& sent : orders)
            if (sent.Text(FieldId::Code) == code)
                told += "sent: operation " + sent.Text(FieldId::Operation) + ", price " + sent.Text(FieldId::Price) +
                        ", quantity " + sent.Text(FieldId::Quantity) + ", holder " + sent.Text(FieldId::HolderCode) +
                        '\n';
    }
    return told.toStdString();
}

bool TradingLockShown()
{
    return FindWidget("lockPanel") != nullptr;
}

void UnlockTrading(const QString& password)
{
    QWidget* panel = FindWidget("lockPanel");
    if (!panel || QApplication::activeModalWidget())
        return;
    RandomWalk::Trace("unlock");
    Type("unlockPassword", password, panel);
    Click("unlock", panel);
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
