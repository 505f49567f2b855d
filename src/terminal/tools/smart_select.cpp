#include "terminal/tools/smart_select.h"

#include "libs/skin/color_label.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/gbk.h"
#include "platform/profile.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/formula/calc_bridge.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/securities/prices.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/time/refresh_timing.h"
#include "terminal/tools/selection_run.h"
#include "terminal/workspace/navigation.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStackedLayout>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>

namespace {

constexpr const char* kTabNames[] = {"低进定式", "高进定式", "高出定式", "低出定式", "基本指标", "技术指标"};
constexpr int kConditionTabs = 4; // the tabs before are the pattern groups
constexpr int kColumnWidths[] = {62, 60, 60, 55, 55, 55};
constexpr char kPositionSection[] = "OTHER";
// As many quotes as one request carries.
constexpr size_t kQuotesAtOnce = 80;

// Keeps the names of the entries without stocks in line with the others.
QIcon BlankIcon()
{
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    return QIcon(blank);
}

QString Cell(const char* format, double value)
{
    return Format(format, value).trimmed();
}

} // namespace

QString SmartNoteKey(int id)
{
    if (id >= 301)
        return Format("JS%04d", id - 301);
    if (id >= 201)
        return Format("JB%04d", id - 201);
    return Format("XG%04d", id);
}

QString FindSmartNote(const QString& text, const QString& key)
{
    QStringList note;
    bool inNote = false;
    for (const QString& line : text.split('\n')) {
        const QString plain = QString(line).remove('\r');
        if (plain.startsWith('?')) {
            if (inNote)
                break;
            inNote = plain.mid(1, 6) == key;
            continue;
        }
        if (inNote && !(note.isEmpty() && plain.isEmpty()))
            note << plain;
    }
    return note.isEmpty() ? QString() : note.join("\r\n") + "\r\n";
}

CSmartSelectDlg::CSmartSelectDlg(std::unique_ptr<CPatternEngine> engine, QWidget* parent)
    : QDialog(parent), m_engine(std::move(engine)), m_tabs(new QTabBar), m_conditions(new QListWidget),
      m_resultList(new QTreeWidget(this)), m_note(new QPlainTextEdit(this)), m_count(new CColorLabel),
      m_noteButton(new QPushButton("条件注释")), m_analyse(new QPushButton("分析")),
      m_save(new QPushButton("存为板块")), m_refresh(new QTimer(this))
{
    g_patternEngine = m_engine.get();
    setWindowTitle("智能选股");
    m_tabs->setObjectName("tabs");
    m_conditions->setObjectName("conditions");
    m_resultList->setObjectName("results");
    m_note->setObjectName("note");
    m_count->setObjectName("count");
    m_noteButton->setObjectName("noteMode");
    m_analyse->setObjectName("analyse");
    m_save->setObjectName("saveAsBlock");
    m_count->SetTextColor(QColor(0, 0, 255));
    m_note->setReadOnly(true);
    m_analyse->setDefault(true);
    for (const char* name : kTabNames)
        m_tabs->addTab(name);
    m_conditions->setFixedWidth(190);
    m_resultList->setRootIsDecorated(false);
    m_resultList->setHeaderLabels({" 代码", " 名称", " 现价", "涨幅%", "换手%", "市盈率"});
    for (int column = 0; column < int(std::size(kColumnWidths)); ++column)
        m_resultList->setColumnWidth(column, kColumnWidths[column] + 12);

    // Its pages are the dialog's already: a stacked layout shows its first page, which else became a window.
    auto* pages = new QStackedLayout;
    pages->addWidget(m_resultList);
    pages->addWidget(m_note);
    auto* close = new QPushButton("关闭");
    close->setObjectName("close");
    close->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_count, 1);
    for (QPushButton* button : {m_noteButton, m_analyse, m_save, close})
        buttons->addWidget(button);
    auto* body = new QHBoxLayout;
    body->addWidget(m_conditions);
    body->addLayout(pages, 1);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_tabs);
    column->addLayout(body, 1);
    column->addLayout(buttons);
    resize(720, 420);

    const Profile settings(UserPath("user.ini"));
    const int top = settings.Int(kPositionSection, "ZNTOP", 0), left = settings.Int(kPositionSection, "ZNLEFT", 0);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    if (top > 10 && top < screen.height() - 10 && left > -20 && left < screen.width() + 20)
        move(left, top);
    m_noteButton->setVisible(FileExists(HomePath(kSmartNotesFile)));

    connect(m_tabs, &QTabBar::currentChanged, this, &CSmartSelectDlg::FillConditionList);
    connect(m_conditions, &QListWidget::currentRowChanged, this, &CSmartSelectDlg::ShowEntry);
    connect(m_resultList, &QTreeWidget::itemDoubleClicked, this, &CSmartSelectDlg::OnAnalyse);
    connect(m_noteButton, &QPushButton::clicked, this, [this, pages] {
        m_noteMode = !m_noteMode;
        pages->setCurrentIndex(m_noteMode ? 1 : 0);
        OnNoteMode();
    });
    connect(m_analyse, &QPushButton::clicked, this, &CSmartSelectDlg::OnAnalyse);
    connect(m_save, &QPushButton::clicked, this, &CSmartSelectDlg::OnSaveAsBlock);
    connect(close, &QPushButton::clicked, this, &CSmartSelectDlg::reject);
    connect(m_refresh, &QTimer::timeout, this, &CSmartSelectDlg::RefreshQuotes);
    m_refresh->start(GetRequestTimeout());
    FillConditionList();
}

CSmartSelectDlg::~CSmartSelectDlg()
{
    g_patternEngine = nullptr;
}

const std::vector<pattern_entry>& CSmartSelectDlg::Table() const
{
    const int tab = m_tabs->currentIndex();
    if (tab < kConditionTabs)
        return PatternTable(PatternGroup(std::max(tab, 0)));
    return tab == kConditionTabs ? FundamentalConditions() : TechnicalConditions();
}

StockList CSmartSelectDlg::StocksOf(const pattern_entry& entry) const
{
    return m_tabs->currentIndex() < kConditionTabs ? m_engine->ListStocksWithSignal(entry.id)
                                                   : m_engine->ListStocksMatching(entry.id);
}

void CSmartSelectDlg::FillConditionList()
{
    const QSignalBlocker blocker(m_conditions);
    m_conditions->clear();
    for (const pattern_entry& entry : Table()) {
        if (entry.name.IsEmpty())
            continue;
        const bool any = !StocksOf(entry).empty();
        auto* row = new QListWidgetItem(entry.name.Text(), m_conditions);
        row->setForeground(any ? palette().text() : palette().placeholderText());
        row->setIcon(any ? QIcon(":/terminal/controls/folder.svg") : BlankIcon());
    }
    m_conditions->setCurrentRow(m_conditions->count() > 0 ? 0 : -1);
    ShowEntry();
}

void CSmartSelectDlg::ShowEntry()
{
    const int row = m_conditions->currentRow();
    const std::vector<pattern_entry>& table = Table();
    if (row < 0 || row >= int(table.size()) - 1) {
        m_results.clear();
        FillResults();
        return;
    }
    const pattern_entry& entry = table[row];
    if (m_noteMode) {
        const std::optional<QByteArray> notes = ReadFile(HomePath(kSmartNotesFile));
        m_note->setPlainText(notes ? FindSmartNote(FromGbk(*notes), SmartNoteKey(entry.id)) : QString());
        return;
    }
    m_results = StocksOf(entry);
    FillResults();
    m_count->SetText(QString("选出%1支").arg(m_results.size()));
}

QStringList CSmartSelectDlg::Columns(StockIndex stock) const
{
    const stock_code_record* record = g_stockTable->GetRecord(stock);
    if (!record)
        return {QString(), QString(), QString(), QString(), QString(), QString()};
    const quote_snapshot quote = g_stockTable->GetQuote(record);
    const double previous = quote.prevClose, last = quote.last;
    const double shown = last < kMinPrice ? previous : last;
    QStringList cells{record->Code(), record->Name(), Cell(GetPriceDecimals(record) == 3 ? "%8.3f" : "%8.2f", shown)};
    cells << (previous > kMinPrice ? Cell("%7.2f", last < kMinPrice ? 0 : (last - previous) / previous * 100) : "");
    const double tradable = record->tradableShares;
    const bool index = IsIndexRecord(record);
    cells << (index || tradable * 10000 <= 1
                  ? ""
                  : Cell("%7.2f", record->volumeUnit * double(quote.volume) / (tradable * 100)));
    const finance_figures& f = record->base.finance;
    QString earnings;
    if (!index && f.zgb > 1) {
        const double months = record->base.reportMonths > 0 ? record->base.reportMonths : 12;
        const double perShare = double(f.jly) * 12 / months / f.zgb;
        if (perShare > kMinPrice && (last > kMinPrice || previous > kMinPrice))
            earnings = Cell("%7.2f", (last > kMinPrice ? last : previous) / perShare);
    }
    cells << earnings;
    return cells;
}

void CSmartSelectDlg::FillResults()
{
    m_resultList->clear();
    for (const StockIndex stock : m_results) {
        auto* row = new QTreeWidgetItem(m_resultList, Columns(stock));
        row->setData(0, Qt::UserRole, stock);
        for (int column = 2; column < 6; ++column)
            row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
}

void CSmartSelectDlg::RefreshQuotes()
{
    if (m_noteMode)
        return;
    // The quotes of the listed stocks come in for the next refresh.
    if (g_isOnline && g_requestCalcQuotes && !m_results.empty()) {
        std::vector<SecurityId> securities;
        for (const StockIndex stock : std::span(m_results).first(std::min(m_results.size(), kQuotesAtOnce)))
            if (const stock_code_record* record = g_stockTable->GetRecord(stock))
                securities.push_back(record->Id());
        g_requestCalcQuotes(securities, 0);
    }
    for (int i = 0; i < m_resultList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_resultList->topLevelItem(i);
        const QStringList cells = Columns(StockIndex(row->data(0, Qt::UserRole).toInt()));
        for (int column = 1; column < cells.size(); ++column)
            row->setText(column, cells[column]);
    }
}

void CSmartSelectDlg::OnNoteMode()
{
    m_noteButton->setText(m_noteMode ? "选出股票" : "条件注释");
    for (QWidget* widget : std::initializer_list<QWidget*>{m_analyse, m_save, m_count})
        widget->setVisible(!m_noteMode);
    ShowEntry();
}

void CSmartSelectDlg::OnAnalyse()
{
    QTreeWidgetItem* row = m_resultList->currentItem();
    if (m_noteMode || !row || !row->isSelected())
        return;
    ShowStockListInAnalysisView(StockIndex(row->data(0, Qt::UserRole).toInt()), {});
    m_resultList->setFocus();
}

void CSmartSelectDlg::OnSaveAsBlock()
{
    if (const std::optional<BlockId> block = ChooseResultBlock(this))
        SaveListAsBlock(m_results, *block, AfterSaving::Show,
                        "存盘错误,不能将选股结果存盘!可能无写权限或系统资源不足!");
}

void CSmartSelectDlg::reject()
{
    Profile settings(UserPath("user.ini"));
    settings.SetInt(kPositionSection, "ZNTOP", pos().y());
    settings.SetInt(kPositionSection, "ZNLEFT", pos().x());
    // The save may wait for the folder while the events run, which may take the dialog away.
    const QPointer self(this);
    settings.Save();
    if (self)
        QDialog::reject();
}

void CSmartSelectDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return OnAnalyse();
    QDialog::keyPressEvent(event);
}
