#include "trading/special/custom_portfolio_view.h"

#include "platform/clock.h"
#include "platform/format.h"
#include "platform/gbk.h"
#include "trading/controls/edit_helpers.h"
#include "trading/controls/list/query_list_ctrl.h"
#include "trading/pages/account_combos.h"
#include "trading/pages/page_table.h"
#include "trading/pages/paged_query.h"
#include "trading/session/requester.h"
#include "trading/session/requests/order_requests.h"
#include "trading/session/rules/code_rules.h"
#include "trading/session/rules/trade_text.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"
#include "trading/special/portfolio_order_view.h"
#include "trading/special/special_inputs.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>

namespace {

constexpr uint16_t kNameTag = 0;
constexpr int kCodeLength = 6;
constexpr int kMargin = 4;
constexpr int kNarrowScreen = 800;
constexpr char kUnwrittenText[] = "写入自定义组合文件失败!";

void Refuse(QWidget* input, const QString& text)
{
    RefuseInput(input, text);
    if (auto* edit = qobject_cast<QLineEdit*>(input))
        edit->selectAll();
}

// The other rows keep their numbers until the list is loaded again.
void RemoveRow(CQueryListCtrl& list, int removed)
{
    std::vector<list_row> rows;
    for (int row = 0; row < list.RowCount(); ++row)
        if (row != removed)
            rows.push_back(list.Row(row));
    list.SetRows(std::move(rows));
}

bool IsBondOrRepo(const QString& code)
{
    const int codeClass = GetCodeClass(code);
    return GetBondKind(code, codeClass == kShanghai ? kShanghai : kShenzhen) != BondKind::None;
}

// A member's quantity goes out in shares, without the unit that a bond's order takes. True when the code was refused.
bool RefuseBond(QLineEdit& edit)
{
    const QString code = edit.text().trimmed();
    if (code.size() != kCodeLength || !FitsInput(edit) || !IsBondOrRepo(code))
        return false;
    Refuse(&edit, "债券存在单位换算问题,请不要添加债券代码到自定义组合中.");
    return true;
}

} // namespace

void RegisterPortfolioPages()
{
    RegisterPages({PageId::CustomPortfolio}, {MakePage<CCustomPortfolioView>});
    RegisterPages({PageId::PortfolioOrder}, {MakePage<CPortfolioOrderView>});
}

CPortfolioEditDlg::CPortfolioEditDlg(const QString& portfolioFile, QWidget* parent)
    : CTradeDialog("新增组合或添加成份股", parent), m_file(portfolioFile), m_holder(new QComboBox),
      m_portfolio(new QComboBox), m_name(new QLineEdit), m_shortName(new QLineEdit), m_code(new QLineEdit),
      m_securityName(new QLabel)
{
    g_answerTargetWnd = this;
    m_holder->setObjectName("holder");
    m_portfolio->setObjectName("portfolio");
    m_name->setObjectName("name");
    m_shortName->setObjectName("shortName");
    m_code->setObjectName("code");
    m_securityName->setObjectName("securityName");
    m_securityName->setTextFormat(Qt::PlainText);
    m_portfolio->setEditable(true);
    m_portfolio->lineEdit()->setObjectName("portfolioCode");
    m_portfolio->setInsertPolicy(QComboBox::NoInsert);
    ValidateEditInput(*m_portfolio->lineEdit(), InputClass::LettersAndDigits, 0, Misfit::Kept);
    m_code->setMaxLength(kCodeLength);
    ValidateEditInput(*m_code, InputClass::Digits, 0, Misfit::Kept);
    // What is typed is what the file keeps: the fields stop at its width.
    m_portfolio->lineEdit()->setMaxLength(kPortfolioTextWidth);
    LimitGbkWidth(*m_name, kPortfolioTextWidth);
    LimitGbkWidth(*m_shortName, kPortfolioTextWidth);
    SwitchImeOff(*m_code);
    SwitchImeOff(*m_portfolio);
    for (QLineEdit* edit : {m_name, m_shortName, m_code})
        SelectAllOnFocus(*edit);

    auto* rows = new QFormLayout;
    rows->setLabelAlignment(Qt::AlignRight);
    rows->addRow("股东代码:", m_holder);
    rows->addRow("组合代码:", m_portfolio);
    rows->addRow("组合名称:", m_name);
    rows->addRow("组合简称:", m_shortName);
    rows->addRow("证券代码:", m_code);
    rows->addRow("证券名称:", m_securityName);
    m_ok = MakeOkButton("确定");
    QBoxLayout* column = MakeColumn();
    column->addLayout(rows);
    column->addLayout(MakeButtonRow({}, {m_ok, MakeCancelButton("取消")}));
    m_holder->setMinimumContentsLength(16);

    FillHolderCombo(*m_holder);
    m_portfolios = m_file.Portfolios();
    for (const portfolio_record& portfolio : m_portfolios)
        m_portfolio->addItem(portfolio.code, portfolio.section);
    m_portfolio->setCurrentIndex(-1);
    m_portfolio->setEditText({});

    connect(m_portfolio, &QComboBox::editTextChanged, this, &CPortfolioEditDlg::OnPortfolioText);
    connect(m_portfolio, &QComboBox::activated, this, &CPortfolioEditDlg::OnPortfolioText);
    connect(m_code, &QLineEdit::textEdited, this, &CPortfolioEditDlg::OnCodeTyped);
    ChainFields({m_holder, m_portfolio, m_name, m_shortName, m_code, m_ok}, [this] { accept(); });
    m_code->installEventFilter(this);
    m_portfolio->setFocus();
}

QString CPortfolioEditDlg::PortfolioCode() const
{
    return m_portfolio->currentText().trimmed();
}

MsgResult CPortfolioEditDlg::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_ANSWER_ARRIVED: {
        const std::optional<trade_answer> answer = ReadAnswerHead(kNameTag);
        if (answer && answer->kind == kQuoteKind) {
            const std::optional<CWtCommon> record = answer->Record(AnswerOf(StructId::Quote));
            if (FailureOf(record).isEmpty())
                m_securityName->setText(record->FirstLine().GetItemValueFromID(FieldId::Name));
        }
        m_ok->setEnabled(true);
        return 1;
    }
    case UM_REQUEST_ENDED: m_ok->setEnabled(true); return 1;
    case UM_HOLDERS_LOADED: FillHolderCombo(*m_holder); return 1;
    default: return CTradeDialog::ProcessMsg(message, wParam, lParam);
    }
}

void CPortfolioEditDlg::OnPortfolioText()
{
    const auto known = std::ranges::find(m_portfolios, m_portfolio->currentText(), &portfolio_record::code);
    const bool existing = known != m_portfolios.end();
    if (existing) {
        m_name->setText(known->name);
        m_shortName->setText(known->shortName);
    }
    m_name->setReadOnly(existing);
    m_shortName->setReadOnly(existing);
}

bool CPortfolioEditDlg::RequestName(const QString& code)
{
    const shareholder chosen = HolderOfCombo(*m_holder);
    const shareholder holder = SelectHolderForCode(chosen, code).value_or(chosen);
    SelectHolderInCombo(*m_holder, holder.code);
    m_ok->setEnabled(false);
    const QPointer self(this);
    const bool sent = RequestQuote(holder.type, code, kNameTag);
    if (self && !sent)
        m_ok->setEnabled(true);
    return sent;
}

void CPortfolioEditDlg::OnCodeTyped()
{
    g_answerTargetWnd = this;
    const QString code = m_code->text();
    if (!g_tradeSettings.autoConfirmCode || code.size() != kCodeLength || !FitsInput(*m_code))
        return;
    if (!RefuseBond(*m_code))
        RequestName(code);
}

void CPortfolioEditDlg::ConfirmCode()
{
    const QString code = ExpandShortCode(m_code->text().trimmed());
    if (code.size() != kCodeLength || !FitsInput(*m_code))
        return;
    m_code->setText(code);
    if (RefuseBond(*m_code) || !RequestName(code))
        return;
    m_ok->setEnabled(true);
    m_ok->setFocus();
}

bool CPortfolioEditDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_code || event->type() != QEvent::KeyPress)
        return CTradeDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Down)
        return false;
    ConfirmCode();
    return true;
}

void CPortfolioEditDlg::accept()
{
    const QString code = m_code->text().trimmed();
    const QString portfolio = PortfolioCode();
    const QString shortName = m_shortName->text().trimmed();
    const QString name = m_name->text().trimmed();
    if (portfolio.isEmpty())
        return Refuse(m_portfolio, "如果你想创建新的组合单,请输入一个新的组合代码;\r\n"
                                   "如果你想添加成份股票到指定的组合请选择目标组合单");
    if (!RefuseMisfit(*m_portfolio))
        return;
    if (shortName.isEmpty())
        return Refuse(m_shortName, "指数简称不能为空");
    if (name.isEmpty())
        return Refuse(m_name, "指数名称不能为空");
    if (code.isEmpty())
        return Refuse(m_code, "成分代码不能为空");
    if (RefuseBond(*m_code))
        return;
    // The member's name as the file keeps it.
    const QString securityName = LeftGbk(m_securityName->text(), kPortfolioTextWidth);
    const QPointer self(this);
    const bool confirmed =
        AskUser(this, {.text = Format("你确认要添加成份股%s(%s)到组合%s中吗?", securityName, code, name),
                       .buttons = TradeButtons::OkCancel});
    if (!self)
        return;
    if (!confirmed)
        return m_code->setFocus();
    if (code.size() < kCodeLength || !FitsInput(*m_code))
        return Refuse(m_code, "证券代码不存在");

    holder_entry holder = HolderOfCombo(*m_holder);
    if (holder.code.isEmpty() && !CurrentSession().holders.entries.empty())
        holder = CurrentSession().holders.entries.front();
    const portfolio_member member{
        .code = code, .name = securityName, .holderCode = holder.code, .holderType = holder.type};
    const auto known = std::ranges::find(m_portfolios, portfolio, &portfolio_record::code);
    // The write may wait for the folder while the events run, which may take the dialog away: it works on a file of
    // its own.
    CPortfolioFile file = m_file;
    const bool written =
        known == m_portfolios.end()
            ? file.AddPortfolio(
                  {.code = portfolio, .name = name, .shortName = shortName, .date = QString::number(Clock::Today())},
                  member)
            : file.AddMember(known->section, member);
    if (!written)
        return TradeMessageBox(kUnwrittenText, PromptIcon::Warning);
    if (self)
        CTradeDialog::accept();
}

CCustomPortfolioView::CCustomPortfolioView(PageId id)
    : CTradeView(id), m_portfolios(new CQueryListCtrl), m_members(new CQueryListCtrl),
      m_membersTitle(new QLabel("组合的成份股列表"))
{
    constexpr auto kCentre = FieldAlignment::Centre;
    m_portfolios->setObjectName("portfolios");
    m_portfolios->SetColumns({{"序号", ColumnMark::Integer, kCentre},
                              {"组合代码", ColumnMark::Text, kCentre},
                              {"组合名称", ColumnMark::Text, kCentre},
                              {"组合简称", ColumnMark::Text, kCentre},
                              {"创建日期", ColumnMark::Text, kCentre}});
    m_members->setObjectName("members");
    m_members->SetColumns({{"序号", ColumnMark::Integer, kCentre},
                           {"证券代码", ColumnMark::Text, kCentre},
                           {"证券名称", ColumnMark::Text, kCentre}});
    connect(m_portfolios, &QTableView::clicked, this, [this] { ShowMembers(); });
    connect(m_portfolios, &CQueryListCtrl::EnterPressed, this, [this] { ShowMembers(); });

    m_add = MakeTradeButton("添加组合", "add", this, [this] { AddPortfolio(); });
    auto* bar = new QHBoxLayout;
    bar->addWidget(m_add);
    bar->addWidget(MakeTradeButton("删除组合", "deletePortfolio", this, [this] { DeletePortfolio(); }));
    bar->addWidget(MakeTradeButton("删除所有组合", "deleteAll", this, [this] { DeleteAll(); }));
    bar->addStretch(2);
    bar->addWidget(m_membersTitle);
    bar->addStretch(1);
    bar->addWidget(MakeTradeButton("删除成份股", "deleteMember", this, [this] { DeleteMember(); }));
    const QScreen* screen = QGuiApplication::primaryScreen();
    m_membersTitle->setVisible(!screen || screen->geometry().width() > kNarrowScreen);

    auto* lists = new QHBoxLayout;
    lists->addWidget(m_portfolios, 2);
    lists->addWidget(m_members, 1);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    page->addLayout(bar);
    page->addLayout(lists);
    LoadPortfolios();
}

void CCustomPortfolioView::EnableActions(bool enable)
{
    m_add->setEnabled(enable);
}

MsgResult CCustomPortfolioView::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    if (message == UM_PAGE_ACTIVATED || message == UM_RESET_INPUT || message == UM_PAGE_REFRESH) {
        if (m_account != CurrentSession().account)
            LoadPortfolios();
        if (message == UM_PAGE_ACTIVATED && !IsRequestBusy())
            m_add->setFocus();
        return 0;
    }
    if (message == UM_ANSWER_ARRIVED) {
        // Only the edit dialog asks the centre.
        ReadAnswerHead(Tag());
        return 0;
    }
    return CTradeView::ProcessMsg(message, wParam, lParam);
}

CPortfolioFile CCustomPortfolioView::File() const
{
    return CPortfolioFile(PortfolioFilePath(m_account));
}

void CCustomPortfolioView::LoadPortfolios()
{
    m_account = CurrentSession().account;
    std::vector<list_row> rows;
    for (const portfolio_record& portfolio : File().Portfolios())
        rows.push_back({.cells = {QString::number(rows.size() + 1), portfolio.code, portfolio.name, portfolio.shortName,
                                  portfolio.date},
                        .color = Qt::blue,
                        .key = portfolio.section});
    m_portfolios->SetRows(std::move(rows));
    m_members->DeleteAllRows();
}

std::optional<int> CCustomPortfolioView::SelectedSection() const
{
    const int row = m_portfolios->GetSelectedRow();
    return row >= 0 ? std::optional(int(m_portfolios->Row(row).key)) : std::nullopt;
}

void CCustomPortfolioView::ShowMembers()
{
    const std::optional<int> section = SelectedSection();
    if (!section)
        return;
    std::vector<list_row> rows;
    for (const portfolio_member& member : File().Members(*section))
        rows.push_back({.cells = {QString::number(rows.size() + 1), member.code, member.name},
                        .color = Qt::blue,
                        .key = member.slot});
    m_members->SetRows(std::move(rows));
}

void CCustomPortfolioView::AddPortfolio()
{
    if (!IsReady() || IsRequestBusy())
        return;
    if (m_account != CurrentSession().account)
        LoadPortfolios();
    const QPointer self(this);
    std::optional<QString> added;
    {
        const QScopedValueRollback answersAreOurs(g_answerTargetLocked, true);
        Modal<CPortfolioEditDlg> dialog(PortfolioFilePath(m_account), this);
        if (dialog.Run())
            added = dialog->PortfolioCode();
    }
    if (!self)
        return;
    g_answerTargetWnd = this;
    if (!added)
        return m_add->setFocus();
    LoadPortfolios();
    for (int row = 0; row < m_portfolios->RowCount(); ++row) {
        if (m_portfolios->GetCellText(row, 1) == *added) {
            m_portfolios->setFocus();
            m_portfolios->selectRow(row);
            ShowMembers();
        }
    }
}

void CCustomPortfolioView::DeletePortfolio()
{
    const std::optional<int> section = SelectedSection();
    if (!section)
        return;
    const QPointer self(this);
    if (!AskUser(this,
                 {.text = "确认删除该组合吗?", .buttons = TradeButtons::OkCancel, .icon = PromptIcon::Question}) ||
        !self)
        return;
    // The row asked about, wherever the list has it now.
    const int row = m_portfolios->RowOfKey(*section);
    if (row < 0)
        return;
    if (!Survives([&] { return File().DeletePortfolio(*section); }))
        return;
    RemoveRow(*m_portfolios, row);
    m_members->DeleteAllRows();
}

bool CCustomPortfolioView::Survives(const std::function<bool()>& change)
{
    const QPointer self(this);
    if (change())
        return self;
    TradeMessageBox(kUnwrittenText, PromptIcon::Warning);
    if (!self)
        return false;
    // What the file still holds, with the portfolio that was chosen.
    const std::optional<int> section = SelectedSection();
    LoadPortfolios();
    if (const int row = section ? m_portfolios->RowOfKey(*section) : -1; row >= 0) {
        m_portfolios->selectRow(row);
        ShowMembers();
    }
    return false;
}

void CCustomPortfolioView::DeleteMember()
{
    const std::optional<int> section = SelectedSection();
    const int row = m_members->GetSelectedRow();
    if (!section || row < 0)
        return;
    if (!Survives([&, slot = int(m_members->Row(row).key)] { return File().DeleteMember(*section, slot); }))
        return;
    RemoveRow(*m_members, row);
}

void CCustomPortfolioView::DeleteAll()
{
    if (m_portfolios->RowCount() == 0)
        return;
    if (!AskUser(this, {.text = "数据清除后将不可恢复,确认清除吗?",
                        .buttons = TradeButtons::OkCancel,
                        .icon = PromptIcon::Question}))
        return;
    if (!Survives([this] { return File().DeleteAll(); }))
        return;
    LoadPortfolios();
}
