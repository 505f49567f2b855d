#include "trading/query/statement_view.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "trading/controls/list/export_dlg.h"
#include "trading/controls/trade_dialog.h"
#include "trading/query/query_inputs.h"
#include "trading/session/environment.h"
#include "trading/session/requester.h"
#include "trading/session/requests/query_requests.h"
#include "trading/session/trade_session.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kStatementDays = 30;
constexpr qsizetype kMaxStatementSize = 10 << 20;
constexpr int kMargin = 16;
constexpr int kPathWidth = 400;

QFormLayout* MakeForm(QWidget* page)
{
    auto* form = new QFormLayout(page);
    form->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return form;
}

// Its index is a TradeCurrency.
QComboBox* MakeCurrencyCombo()
{
    auto* combo = new QComboBox;
    combo->setObjectName("currency");
    combo->addItems({"人民币", "美元", "港币"});
    return combo;
}

void Fail(CTradeView& page, const QString& reason)
{
    EndRequest(page, true);
    TradeMessageBox({.text = reason, .caption = "错误", .icon = PromptIcon::Error});
}

} // namespace

CBalanceView::CBalanceView(PageId id)
    : CTradeView(id), m_currency(MakeCurrencyCombo()), m_balance(new QLabel), m_available(new QLabel),
      m_button(MakeTradeButton("查  询", "refresh", this, [this] { Query(); }))
{
    m_balance->setObjectName("balance");
    m_balance->setTextFormat(Qt::PlainText);
    m_available->setObjectName("available");
    m_available->setTextFormat(Qt::PlainText);
    QFormLayout* form = MakeForm(this);
    form->addRow("货币类型:", m_currency);
    form->addRow("资金余额:", m_balance);
    form->addRow("可用金额:", m_available);
    form->addRow(QString(), m_button);
    setFocusProxy(m_currency);
    // The amounts were those of the other currency.
    connect(m_currency, &QComboBox::currentIndexChanged, this, [this] { ResetInput(false, false); });
}

void CBalanceView::EnableActions(bool enable)
{
    m_button->setEnabled(enable);
    m_currency->setEnabled(enable);
}

void CBalanceView::ResetInput(bool, bool)
{
    m_balance->clear();
    m_available->clear();
}

MsgResult CBalanceView::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    if (message == UM_PAGE_REFRESH)
        Query();
    else if (message == UM_ANSWER_ARRIVED)
        OnAnswer();
    else
        return CTradeView::ProcessMsg(message, wParam, lParam);
    return 0;
}

void CBalanceView::Query()
{
    const QPointer self(this);
    ResetInput(false, true);
    EndRequest(*this, false);
    if (!RequestStatement(CurrentSession().holders.Current(), TradeCurrency(m_currency->currentIndex()), Tag()) && self)
        Fail(*this, "查询余额失败!");
}

void CBalanceView::OnAnswer()
{
    const std::optional<trade_answer> answer = ReadAnswerHead(Tag());
    if (!answer || answer->session != g_nKhhIndex)
        return EndRequest(*this, true);
    const std::optional<CWtCommon> funds = answer->Record(AnswerOf(StructId::Funds));
    if (const QString error = FailureOf(funds); !error.isEmpty())
        return Fail(*this, error);
    const auto line = std::ranges::find(funds->Lines(), m_currency->currentIndex(),
                                        [](const WtLine& cash) { return cash.Int(FieldId::Currency); });
    if (line != funds->Lines().end()) {
        m_balance->setText(line->GetItemValueFromID(FieldId::Balance));
        m_available->setText(line->GetItemValueFromID(FieldId::Available));
    }
    EndRequest(*this, true);
    m_currency->setFocus();
}

CStatementView::CStatementView(PageId id)
    : CTradeView(id), m_start(MakeDatePicker(Clock::Now().date().addDays(-kStatementDays))),
      m_end(MakeDatePicker(Clock::Now().date())), m_currency(MakeCurrencyCombo())
{
    m_start->setObjectName("startDate");
    m_end->setObjectName("endDate");
    QFormLayout* form = MakeForm(this);
    form->addRow("起始日期:", m_start);
    form->addRow("终止日期:", m_end);
    form->addRow("币种:", m_currency);
    AddExport(*form, "对帐单", false);
    AddExport(*form, "汇总对帐单", true);
}

void CStatementView::AddExport(QFormLayout& form, const QString& name, bool summary)
{
    const QString key = summary ? "summary" : "statement";
    auto* path = new QLineEdit(Format("%s%s%d.txt", TradeCacheDir(), name, Clock::Today()));
    path->setObjectName(key + "Path");
    path->setMinimumWidth(kPathWidth);
    auto* row = new QHBoxLayout;
    row->addWidget(path, 1);
    row->addWidget(MakeTradeButton("浏览", key + "Browse", this, [path] { BrowseForExport(*path, ExportKind::Text); }));
    m_buttons << MakeTradeButton("导出" + name, key + "Export", this, [=, this] { Export(*path, summary); });
    m_buttons.last()->setMinimumWidth(fontMetrics().horizontalAdvance("导出汇总对帐单") + 2 * kMargin);
    row->addWidget(m_buttons.last());
    form.addRow(name + ':', row);
    if (!summary)
        setFocusProxy(path);
}

void CStatementView::EnableActions(bool enable)
{
    for (QWidget* button : m_buttons)
        button->setEnabled(enable);
}

MsgResult CStatementView::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_ANSWER_ARRIVED: OnAnswer(); return 0;
    case UM_RESET_INPUT: m_loader.Stop(); break;
    case UM_REQUEST_ENDED: {
        // A statement that waited for a line that was not made again fails as one that was not sent.
        const bool unsent = std::exchange(m_heldForLine, false) && m_loader.IsLoading();
        m_loader.OnRequestEnded();
        if (unsent)
            return Fail(*this, m_unsentText), 0;
        break;
    }
    }
    return CTradeView::ProcessMsg(message, wParam, lParam);
}

void CStatementView::Export(QLineEdit& path, bool summary)
{
    m_path = path.text().trimmed();
    if (m_path.isEmpty())
        return RefuseInput(&path, "请输入存放的目标文件");
    statement_query query{.summary = summary,
                          .holder = CurrentSession().holders.Current(),
                          .currency = TradeCurrency(m_currency->currentIndex()),
                          .startDate = DateNumber(m_start->date()),
                          .endDate = DateNumber(m_end->date())};
    m_unsentText = summary ? "取汇总对帐单信息失败!" : "取对帐单信息失败!";
    const QPointer self(this);
    path.setFocus();
    EndRequest(*this, false);
    const bool sent = m_loader.Start(StructId::Statement, [this, query, tag = Tag()](int position) mutable {
        query.position = position;
        // The next lines too may be asked for while the line is down.
        m_heldForLine = !CurrentSession().IsLoggedIn();
        return ConfirmStatement(query, tag);
    });
    if (!sent && self)
        Fail(*this, m_unsentText);
}

// The old file stays until the whole statement is there.
void CStatementView::OnAnswer()
{
    const std::optional<trade_answer> answer = ReadAnswerHead(Tag());
    if (!answer || !m_loader.IsLoading())
        return EndRequest(*this, true);
    m_heldForLine = false;
    const std::optional<CPagedQuery::Outcome> outcome = m_loader.OnAnswer(*answer);
    if (!outcome)
        return;
    if (!outcome->complete || m_loader.Answers().ReceivedLines() < m_loader.Answers().TotalLines())
        return Fail(*this, outcome->unsent            ? m_unsentText
                           : outcome->error.isEmpty() ? QString("取对帐单信息失败!")
                                                      : outcome->error);

    QByteArray text;
    for (const auto& [index, line] : m_loader.Answers().Rows())
        text += "\r\n" + line.GetItemBinaryValueFromID(FieldId::Text);
    if (text.size() > kMaxStatementSize)
        return Fail(*this, "对帐单太大,请缩短起止日期!");
    EndRequest(*this, true);
    ShowExportedFile(QString(m_path), SaveFile(m_path, text));
}
