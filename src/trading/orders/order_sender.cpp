#include "trading/orders/order_sender.h"

#include "platform/format.h"
#include "trading/controls/trade_dialog.h"
#include "trading/pages/paged_query.h"
#include "trading/session/host_link.h"
#include "trading/session/trade_session.h"

namespace {

constexpr int kMaxPieces = 20;

int PieceCount(int quantity, int volume)
{
    return (quantity - 1) / volume + 1;
}

trade_message Warning(const QString& text)
{
    return {.text = text, .icon = PromptIcon::Warning};
}

trade_message Question(const QString& text)
{
    return {.text = text, .caption = "交易确认", .buttons = TradeButtons::OkCancel, .icon = PromptIcon::Question};
}

} // namespace

COrderSender::COrderSender(QWidget* page, uint16_t tag, sender_manner manner)
    : m_page(page), m_tag(tag), m_manner(std::move(manner))
{}

void COrderSender::Submit(const stock_order& order, const order_bounds& bounds)
{
    if (IsBusy())
        return;
    m_order = order;
    m_split = false;
    const QPointer self(this);
    const int slot = g_nKhhIndex;
    const QString fundAccount = CurrentSession().fundAccount;

    trade_message question =
        Question(m_manner.confirmation ? m_manner.confirmation(order, bounds) : ConfirmationText(order, bounds));
    question.caption = m_manner.caption;
    question.passwordCheck = order.quick ? PasswordCheck::OrderOrUnlock : PasswordCheck::Order;
    question.largeFont = m_manner.stockLook;
    question.color = !m_manner.stockLook             ? MessageColor::Normal
                     : order.side == OrderSide::Buy  ? MessageColor::Red
                     : order.side == OrderSide::Sell ? MessageColor::Green
                                                     : MessageColor::Normal;
    const std::optional<int> volume = AskUser(m_page, question) ? AskAboutSplitting() : std::nullopt;
    if (!self)
        return;
    // What was confirmed for one account never goes out for another, nor once the window has locked meanwhile (a
    // declined question about splitting still means "send it whole").
    if (!volume || slot != g_nKhhIndex || fundAccount != CurrentSession().fundAccount || g_tradingLocked)
        return Finish(Outcome::Unsent);
    emit Confirmed();
    if (const int pieceVolume = volume.value_or(0); pieceVolume > 0)
        return SendPieces(pieceVolume);
    if (!m_manner.beforeSending)
        return SendWhole();
    m_beforeSending = true;
    const bool underWay = m_manner.beforeSending();
    if (self && !underWay && std::exchange(m_beforeSending, false))
        Finish(Outcome::Unsent);
}

void COrderSender::Proceed()
{
    if (std::exchange(m_beforeSending, false))
        SendWhole();
}

void COrderSender::Withdraw(const trade_message& report)
{
    if (std::exchange(m_beforeSending, false))
        Finish(Outcome::Unsent, report);
}

std::optional<int> COrderSender::AskAboutSplitting()
{
    const int volume = m_manner.splits ? SplitVolume(*m_order) : 0;
    if (volume == 0)
        return 0;
    if (PieceCount(MakeRequest(*m_order).quantity, volume) > kMaxPieces) {
        TradeMessageBox(Format("您设置了自动分仓功能,您委托的数量\r\n已经超过系统允许的最大分仓次数[最多允许分仓%d次]",
                               kMaxPieces));
        return std::nullopt;
    }
    QString text = "您设置了自动分仓功能,按确定分仓发送,按取消则不分仓发送,请选择";
    if (m_order->side != OrderSide::Sell)
        text += ".\r\n注意:如果是申购新股,请不要进行分仓";
    return AskUser(m_page, Question(text)) ? volume : 0;
}

void COrderSender::SendWhole()
{
    const QPointer self(this);
    const OrderSide side = m_order->side;
    const bool sent = m_manner.sendInstead ? m_manner.sendInstead(m_tag) : m_manner.send(MakeRequest(*m_order), m_tag);
    if (!self)
        return;
    m_onTheLine = sent;
    if (sent)
        return;
    // The buy page's text keeps a blank line of its own before the reason; the quick purchase's does not.
    const QString failure = side == OrderSide::Buy
                                ? (m_order->quick ? "买入交易请求提交不成功!" : "买入交易请求提交不成功!\n")
                            : side == OrderSide::Sell ? "卖出交易请求提交不成功!"
                                                      : "行权交易请求提交不成功!";
    const QString reason = "\r\n可能由于网络故障没有连接服务器,\r\n请退出交易界面再重新进入交易";
    const QString text = !m_manner.explainsUnsent && !m_manner.unsentText.isEmpty() ? m_manner.unsentText
                         : m_manner.unsentText.isEmpty()                            ? failure + reason
                                                                                    : m_manner.unsentText + reason;
    Finish(Outcome::Unsent, {.text = text, .caption = m_manner.unsentCaption, .icon = m_manner.unsentIcon});
}

void COrderSender::SendPieces(int volume)
{
    const trade_order whole = MakeRequest(*m_order);
    const int pieces = PieceCount(whole.quantity, volume);
    m_split = true;
    const auto send = [=, tag = m_tag](int position) {
        trade_order piece = whole;
        piece.quantity = std::min(volume, whole.quantity - position * volume);
        return SendOrder(piece, tag);
    };
    m_pieces.Start({.count = pieces,
                    .send = send,
                    .itemDone = [](int, bool) {},
                    .finished = [this, pieces](const batch_result& result) { ReportPieces(result, pieces); }});
}

void COrderSender::ReportPieces(const batch_result& result, int pieces)
{
    const QString subject = m_order->side == OrderSide::Sell ? "自动分仓融券交易请求提交" : "自动分仓买入交易请求提交";
    if (result.issued == 0)
        Finish(Outcome::Unsent, Warning(subject + "不成功!"));
    else if (result.succeeded == pieces)
        Finish(Outcome::Accepted, {.text = subject + Format("成功,成功次数%d", pieces), .caption = "提交成功"});
    else
        Finish(result.succeeded > 0 ? Outcome::PartlyAccepted : Outcome::Failed,
               Warning(subject + Format("有%d次成功.", result.succeeded) +
                       "\r\n\r\n证券系统返回的原因:" + result.lastError));
}

void COrderSender::OnAnswer(const trade_answer& answer)
{
    const std::optional<CWtCommon> record = answer.Record(AnswerOf(m_manner.request));
    const QString failure = FailureOf(record);
    if (m_pieces.IsRunning())
        return m_pieces.OnAnswer(failure.isEmpty(), failure);
    if (!std::exchange(m_onTheLine, false))
        return;

    if (answer.data.isEmpty() && !m_manner.emptyAnswerText.isEmpty())
        return Finish(Outcome::Failed, Warning(m_manner.emptyAnswerText));
    // The sell page and the quick purchase tell an answer that holds nothing in words of their own.
    if (answer.data.isEmpty() && m_order->side == OrderSide::Sell && !m_order->quick)
        return Finish(Outcome::Failed, Warning("卖出交易请求不成功!"));
    if (answer.data.isEmpty() && m_order->side == OrderSide::Buy && m_order->quick)
        return Finish(Outcome::Failed, Warning("买入交易请求不成功!"));
    const QString subject =
        !m_manner.subject.isEmpty() ? m_manner.subject : "以股东代码 " + m_order->holder.code + "进行交易";
    const QString& system = m_manner.answeringSystem;
    if (!record)
        return Finish(Outcome::Failed, {.text = m_manner.unreadableText});
    if (!failure.isEmpty())
        return Finish(Outcome::Failed, Warning(subject + "," + system + "返回的原因:\r\n" + failure));
    if ((m_order->side != OrderSide::Sell || m_manner.notifiesSales) && !m_order->quick && m_manner.notifiesHost)
        NotifyHostOrderAccepted(m_order->security.code, int(m_order->holder.type));
    const QString accepted = !m_manner.acceptedText.isEmpty()
                                 ? m_manner.acceptedText
                                 : subject + "," + system + "返回的合同号:" +
                                       record->FirstLine().GetItemValueFromID(FieldId::ContractNumber);
    const QPointer self(this);
    if (m_manner.followUp && m_manner.followUp(accepted))
        return self ? Finish(Outcome::Accepted) : void();
    if (self)
        Finish(Outcome::Accepted, {.text = accepted});
}

void COrderSender::OnRequestEnded()
{
    if (m_pieces.IsRunning())
        m_pieces.OnAnswer(false);
    else if (std::exchange(m_onTheLine, false))
        Finish(Outcome::Failed);
}

void COrderSender::Abandon()
{
    const bool beforeSending = std::exchange(m_beforeSending, false);
    if (!std::exchange(m_onTheLine, false) && !m_pieces.IsRunning() && !beforeSending)
        return;
    m_pieces.Abandon();
    m_order.reset();
    CurrentSession().positionsChanged = true;
}

void COrderSender::Finish(Outcome outcome, const trade_message& report)
{
    // Even an order without a readable answer may have been placed.
    if (outcome != Outcome::Unsent)
        CurrentSession().positionsChanged = true;
    const QPointer self(this);
    if (!report.text.isEmpty())
        TradeMessageBox(report);
    if (!self)
        return;
    m_order.reset();
    emit Finished(outcome);
}
