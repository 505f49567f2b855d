#include "trading/special/futures_statement_view.h"

#include "platform/clock.h"
#include "platform/format.h"
#include "trading/controls/trade_button.h"
#include "trading/pages/page_table.h"
#include "trading/query/query_inputs.h"
#include "trading/session/message_box.h"
#include "trading/session/requester.h"
#include "trading/session/requests/query_requests.h"
#include "trading/session/trade_session.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

constexpr int kFuturesStatementMode = 2;
constexpr int kSmallestPrintSize = 8;
constexpr int kLargestPrintSize = 16;
constexpr char kFailedText[] = "取结算单信息失败!";

} // namespace

void RegisterFuturesStatementPage()
{
    RegisterPages({PageId::FuturesStatement}, {MakePage<CFuturesStatementView>});
}

CFuturesStatementView::CFuturesStatementView(PageId id)
    : CTradeView(id), m_daily(new QRadioButton("日结算单")), m_monthly(new QRadioButton("月结算单")),
      m_day(MakeDatePicker(Clock::Now().date())), m_month(new QComboBox), m_printSize(new QComboBox),
      m_text(new QPlainTextEdit)
{
    m_daily->setObjectName("daily");
    m_monthly->setObjectName("monthly");
    m_day->setObjectName("day");
    m_month->setObjectName("month");
    m_text->setObjectName("statement");
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto font = m_text->font();
    font.setStyleHint(QFont::Monospace);
    font.setFamilies({"Noto Sans Mono CJK SC", "monospace"});
    m_text->setFont(font);

    const QDate today = Clock::Now().date();
    for (int month = 1; month <= 12; ++month)
        m_month->addItem(Format("%d年%d月", today.year(), month));
    m_month->setCurrentIndex(today.month() - 1);
    for (int size = kSmallestPrintSize; size <= kLargestPrintSize; ++size)
        m_printSize->addItem(QString::number(size));
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(m_daily);
    kinds->addButton(m_monthly);
    m_daily->setChecked(true);
    connect(kinds, &QButtonGroup::buttonClicked, this, &CFuturesStatementView::ShowKind);

    auto* bar = new QHBoxLayout;
    m_queryButton = MakeTradeButton("查询", "query", this, [this] { OnQuery(); });
    bar->addWidget(m_queryButton);
    // Previewing, printing and saving the statement are not offered yet: the buttons stand as the centre's
    // statement page has them, without an action.
    for (const char* caption : {"预览", "打印", "另存文件"}) {
        QWidget* button = MakeTradeButton(caption, {}, this, [] {});
        button->setEnabled(false);
        bar->addWidget(button);
    }
    bar->addWidget(new QLabel("打印字号:"));
    bar->addWidget(m_printSize);
    bar->addSpacing(12);
    for (QWidget* widget : {static_cast<QWidget*>(m_daily), static_cast<QWidget*>(m_day),
                            static_cast<QWidget*>(m_monthly), static_cast<QWidget*>(m_month)})
        bar->addWidget(widget);
    bar->addStretch(1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 4, 4, 2);
    column->addLayout(bar);
    column->addWidget(m_text, 1);
    ShowKind();
}

void CFuturesStatementView::ShowKind()
{
    const bool daily = m_daily->isChecked();
    m_day->setVisible(daily);
    m_day->setEnabled(daily);
    m_month->setVisible(!daily);
    m_month->setEnabled(!daily);
}

MsgResult CFuturesStatementView::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_PAGE_ACTIVATED:
        if (!IsRequestBusy())
            m_queryButton->setFocus();
        return 1;
    case UM_ANSWER_ARRIVED: OnAnswerArrived(); return 1;
    case UM_REQUEST_ENDED: m_loading = false; return CTradeView::ProcessMsg(message, wParam, lParam);
    default: return CTradeView::ProcessMsg(message, wParam, lParam);
    }
}

statement_query CFuturesStatementView::Query(int position) const
{
    const bool monthly = m_monthly->isChecked();
    return {.position = position,
            .holder = CurrentSession().holders.Current(),
            .currency = TradeCurrency::Renminbi,
            .startDate = m_dateKey,
            .statementKind = monthly ? 1 : 0,
            .mode = kFuturesStatementMode};
}

void CFuturesStatementView::OnQuery()
{
    // One statement at a time: a second click would mix the parts of two.
    if (m_loading)
        return;
    const QDate day = m_day->date();
    m_dateKey = m_monthly->isChecked() ? Clock::Now().date().year() * 100 + m_month->currentIndex() + 1
                                       : day.year() * 10'000 + day.month() * 100 + day.day();
    m_received = 0;
    m_lines.clear();
    m_text->clear();
    const QPointer self(this);
    m_loading = ConfirmStatement(Query(0), Tag());
    if (self && !m_loading)
        Fail(kFailedText);
}

void CFuturesStatementView::Fail(const QString& text)
{
    m_loading = false;
    EndRequest(*this, true);
    TradeMessageBox(text);
}

void CFuturesStatementView::OnAnswerArrived()
{
    const std::optional<trade_answer> answer = ReadAnswerHead(Tag());
    if (!answer || answer->kind != kStatementKind || !m_loading)
        return EndRequest(*this, true);
    const std::optional<CWtCommon> record = answer->Record(AnswerOf(StructId::Statement));
    if (!record)
        return Fail("创建字典数据失败!");
    if (!record->Succeeded())
        return Fail(record->GetErrmsg());
    for (const WtLine& line : record->Lines())
        m_lines << line.GetItemValueFromID(FieldId::Text);
    m_received += record->GetLineCount();
    // The first line follows an empty one, as each follows a line break.
    m_text->setPlainText('\n' + m_lines.join('\n'));
    // An empty part ends the statement, whatever total the centre announced.
    if (m_received < record->GetTotalReturn() && record->GetLineCount() > 0) {
        const QPointer self(this);
        if (!ConfirmStatement(Query(m_received), Tag()) && self)
            Fail(kFailedText);
        return;
    }
    m_loading = false;
    EndRequest(*this, true);
}
