#include "terminal/info/txt_view.h"

#include "terminal/workspace/quote_refresh_dialog.h"

#include "libs/skin/colors.h"
#include "libs/skin/look.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/web_pane.h"
#include "terminal/controls/draw/draw_kit.h"
#include "terminal/controls/lists/spirit_keys.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/common/text.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/color_scheme.h"
#include "terminal/core/settings/program_settings.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/info/adverts.h"
#include "terminal/info/finance_page.h"
#include "terminal/info/text_pane.h"
#include "terminal/info/text_search.h"
#include "terminal/quote_session/login/connect_config.h"
#include "terminal/quote_session/protocol/quote_protocol.h"
#include "terminal/quote_session/protocol/server_notices.h"
#include "terminal/transfer/data_download.h"
#include "terminal/workspace/commands.h"
#include "terminal/workspace/launching.h"
#include "terminal/workspace/main_window.h"
#include "terminal/workspace/menus.h"
#include "terminal/workspace/quote_refresh_dialog.h"
#include "terminal/workspace/view_registry.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr int kTextLeft = 16;
constexpr char kLongName[] = "亿安科技"; // a name of four characters, the room for a stock's name in the header
constexpr int kSideMargins = 8;          // about a box at a side of the header, and the arrow
constexpr int kBandHeight = 66;
constexpr int kBandAddressLength = 80;
constexpr char kHint[] = "\r\n\r\n提示:空格键到下一分类,退格键到上一分类,Ctrl+PageUp/PageDown到上/下股票";
constexpr char kNoText[] = "该股票无相应的个股资料.";
constexpr int kDebugFinanceLine = 25;

QString WithAdverts(QString text)
{
    if (g_f10AdvertText1.isEmpty())
        return text;
    text += "\r\n" + QString(37, u'─') + "\r\n" + g_f10AdvertText1;
    if (!g_f10AdvertText2.isEmpty())
        text += "\r\n" + g_f10AdvertText2;
    return text;
}

} // namespace

int CurrentInfoType()
{
    return std::clamp(g_settings.currentJbm, kFinancePage, g_companyInfoSourceCount - 1);
}

void SetCurrentInfoType(int type)
{
    g_settings.currentJbm = type;
}

CTxtView::CTxtView()
    : CInfoView({&g_infoStockCode, &g_infoStockMarket}, ToolbarSet::CompanyInfo), m_text(new CTextPane(this)),
      m_type(CurrentInfoType())
{
    setWindowTitle("个股资料");
    m_text->SetLinkDetection(!g_f10AdvertText1.isEmpty());
    m_text->SetMenu([this](QMenu& menu) { FillMenu(menu); });
    m_text->installEventFilter(this);
    connect(m_text, &CTextPane::LinkClicked, this, [this](const QString&, bool) { m_text->setFocus(); });
    for (int i = 0; i < kMaxCategories; ++i) {
        auto* tab = new QPushButton(this);
        tab->setObjectName(QString("tab%1").arg(i));
        tab->setCheckable(true);
        tab->setFocusPolicy(Qt::NoFocus);
        tab->hide();
        connect(tab, &QPushButton::clicked, this, [this, i] { ShowCategory(i); });
        m_tabs.push_back(tab);
    }
    m_bandAddress = g_statusNotice.text.isEmpty() ? g_statusNotice.link.left(kBandAddressLength) : QString();
    if (IsWebAddress(ExpandStockUrl(m_bandAddress, nullptr))) {
        m_band = new WebPane(this);
        // The band's page takes the focus while it loads; the keys belong to the text.
        connect(m_band, &WebPane::LoadFinished, m_text, [this] { m_text->setFocus(); });
        m_bandPerStock = m_bandAddress.contains("xxxxxx");
        if (!m_bandPerStock)
            m_band->Navigate(QUrl(m_bandAddress));
    }
    ApplyColors();
    BindCommands();
}

CTxtView::~CTxtView()
{
    SetCurrentInfoType(m_type);
}

void CTxtView::BindCommands()
{
    BindTextCommands(
        *m_text, [this] { SearchTexts(); }, [this] { ShowSearchResults(); });
    Bind(CMD_CAPITAL_CHANGES, {[this] { ShowType(kFinancePage); }, {}, [this] { return m_type == kFinancePage; }});
    BindRange(
        CMD_FIRST_INFO_SOURCE, g_companyInfoSourceCount, [this](int type) { ShowType(type); },
        [this](int type) { return m_type == type; });
    // Checked only when it is the one source.
    Bind(CMD_COMPANY_INFO, {[this] { ShowType(0); }, [] { return g_companyInfoSourceCount > 0; },
                            [this] { return g_companyInfoSourceCount == 1 && m_type == 0; }});
}

void CTxtView::FillMenu(QMenu& menu)
{
    MenuItems items = {CMD_SELECT_ALL_TEXT, CMD_COPY_TEXT,      CMD_ADD_TO_MEMO, kMenuSeparator,
                       CMD_TEXT_SEARCH,     CMD_SEARCH_RESULTS, kMenuSeparator,  CMD_CAPITAL_CHANGES};
    for (int type = 0; type < g_companyInfoSourceCount; ++type) {
        MenuItem& item = items.emplace_back(CMD_FIRST_INFO_SOURCE + type);
        item.caption = g_companyInfoSources[size_t(type)].name;
    }
    ::FillMenu(menu, items, this);
    InsertBackItem(menu, "后退\tEsc");
}

QWidget* CTxtView::FocusWidget() const
{
    return m_text;
}

bool CTxtView::IsSegmented() const
{
    return g_settings.f10Segment && HasServerFeature(ServerFeature::FundQuotes);
}

bool CTxtView::HasTabs() const
{
    return g_isOnline && g_f10SectionsSupported && m_type >= 0;
}

void CTxtView::ApplyColors()
{
    const QColor accent = SchemeColor(m_type <= 0 ? ColorSlot::Up : ColorSlot::Volume);
    const QString style = QString("QPushButton { color: %1; background: %2; border: 1px solid %3; padding: 1px 6px; }"
                                  "QPushButton:checked { color: %4; }")
                              .arg(SchemeColor(ColorSlot::DownBar).name(), SchemeColor(ColorSlot::Background).name(),
                                   SchemeColor(ColorSlot::TreeText).name(), accent.name());
    for (QPushButton* tab : m_tabs) {
        tab->setStyleSheet(style);
        tab->setFont(m_text->font());
    }
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, SchemeColor(ColorSlot::InfoBackground));
    setPalette(palette);
    setAutoFillBackground(true);
    update();
}

void CTxtView::SetSortedPages(const grid_list_descriptor& pages)
{
    m_backwardPages = m_forwardPages = pages;
}

void CTxtView::SetStockList(const StockList& stocks)
{
    m_backwardPages = m_forwardPages = std::nullopt;
    m_stockList = stocks;
}

void CTxtView::ShowType(int type)
{
    m_type = std::clamp(type, kFinancePage, g_companyInfoSourceCount - 1);
    SetCurrentInfoType(m_type);
    ApplyColors();
    ShowStoredStock();
}

void CTxtView::ClearTabs()
{
    m_categoriesReceived = false;
    m_titles.clear();
    m_categories.clear();
    m_positions.clear();
    for (QPushButton* tab : m_tabs) {
        tab->hide();
        tab->setChecked(false);
    }
}

void CTxtView::ShowStoredStock()
{
    m_type = CurrentInfoType();
    m_download.Stop();
    m_shownBytes.clear();
    ClearTabs();
    m_text->clear();
    m_code = StoredCode();
    m_market = StoredMarket();
    LayoutControls();
    if (m_code.isEmpty()) {
        m_text->ShowText("请用键盘精灵选择您要查看资料的股票.按TAB键或点击右键切换其它类型的个股资料.");
        setWindowTitle("个股资料");
    } else if (const stock_code_record* record = g_stockTable->FindRecord(m_code, m_market)) {
        m_market = record->market;
        m_code = record->Code();
        m_requests.Renew();
        if (m_band && m_bandPerStock)
            m_band->Navigate(QUrl(ExpandStockUrl(m_bandAddress, record)));
        if (m_type == kFinancePage) {
            m_text->ShowText(BuildFinancePage(m_code, m_market).value_or(QString()), g_textKeywords);
            if (g_connectConfig.debugMode) // the figures, past the names and dates
                m_text->ScrollToLine(kDebugFinanceLine);
        } else
            LoadTypeText();
        setWindowTitle("个股资料-" + record->Name());
    }
    m_text->setFocus();
    UpdateNeighbours();
    update();
}

QString CTxtView::ShownPath() const
{
    return m_market == MARKET_SZ || m_market == MARKET_SH ? CompanyTextPath({m_market, m_code}) : QString();
}

void CTxtView::LoadTypeText()
{
    if (m_market != MARKET_SZ && m_market != MARKET_SH)
        return;
    const SecurityId security{m_market, m_code};
    if (IsSegmented() && g_f10SectionsSupported && g_isOnline) {
        m_requests.Stamp(kCategories);
        g_quoteProtocol->RequestCompanyInfoCategory(security, m_type);
    } else if (!g_isOnline) {
        if (const auto saved = ReadFile(ShownPath()))
            ShowSavedText(*saved);
    } else {
        m_requests.Stamp(kLength);
        g_quoteProtocol->RequestCompanyInfo(security);
    }
}

void CTxtView::ShowSavedText(const QByteArray& bytes)
{
    m_shownBytes = bytes.left(kShownTextBytes);
    m_text->ShowText(CompanyTextForDisplay(m_shownBytes), g_textKeywords);
}

void CTxtView::ShowProblem(const QString& text)
{
    m_text->ShowText(text);
}

// The reason, above the text that was saved before, which stays as it was.
void CTxtView::RefuseText(const QString& reason)
{
    m_download.Stop();
    const std::optional<QByteArray> saved = ShownPath().isEmpty() ? std::nullopt : ReadFile(ShownPath());
    m_shownBytes = saved.value_or(QByteArray()).left(kShownTextBytes);
    ShowAboveText(reason);
}

void CTxtView::ShowAboveText(const QString& reason)
{
    m_text->ShowText(m_shownBytes.isEmpty() ? reason : reason + "\n\n" + CompanyTextForDisplay(m_shownBytes),
                     g_textKeywords);
}

MsgResult CTxtView::OnQuoteAnswer(MsgParam)
{
    const answer_header header = GetAnswerHeader(QuoteChannel::Quote);
    if (header.serial != m_requests.Serial())
        return 1;
    if (IsAnswerDamaged(QuoteChannel::Quote)) {
        OnDamagedAnswer(header.purpose);
        return 1;
    }
    switch (header.purpose) {
    case kLength: OnTextLength(g_quoteProtocol->ReadAnswerStatus().value); break;
    case kBlock: OnBlock(); break;
    case kIndex: {
        m_positions.clear();
        std::vector<QString> titles;
        for (const company_info_index_entry& entry : g_quoteProtocol->ReadCompanyInfoIndex()) {
            titles.push_back(entry.title.Text());
            // The server counts bytes of the text, the pane characters.
            const bool inText = entry.position >= 0 && entry.position <= m_shownBytes.size();
            m_positions.push_back(inText ? int(CompanyTextForDisplay(m_shownBytes.left(entry.position)).size()) : -1);
        }
        OnCategories(std::move(titles));
        break;
    }
    case kCategories: {
        m_categories = g_quoteProtocol->ReadCompanyInfoTitles();
        std::vector<QString> titles;
        for (const company_info_category& category : m_categories)
            titles.push_back(category.title.Text());
        OnCategories(std::move(titles));
        if (!m_titles.empty())
            ShowCategory(m_category); // a stock with fewer categories starts at its first
        break;
    }
    case kCategoryText: OnCategoryText(); break;
    default: break;
    }
    return 1;
}

// The answer failed on the way. What is shown says so, and never passes for the text that was asked for.
void CTxtView::OnDamagedAnswer(int purpose)
{
    switch (purpose) {
    case kLength: return RefuseText("个股资料传输出错,没有下载,原有资料未改动.");
    case kBlock:
        if (m_download.Active())
            RefuseText("个股资料传输出错,已停止下载,原有资料未改动.");
        return;
    case kCategories: return ShowProblem("个股资料的分类传输出错,请稍后再试.");
    case kCategoryText: return ShowProblem("该分类的资料传输出错,请稍后再点击分类重试.");
    case kIndex: // the text is whole and stays; only its tabs are missing
        ClearTabs();
        LayoutControls();
        return ShowAboveText("个股资料的目录传输出错,没有分类标签,请稍后再试.");
    default: return;
    }
}

void CTxtView::OnTextLength(int length)
{
    if (length > kLargestServerText)
        return RefuseText(QString("该股票的个股资料有%1字节,超过10M字节,没有下载.").arg(length));
    if (length <= 0)
        return ShowProblem(kNoText);
    const QString path = ShownPath();
    const QFileInfo saved(ResolvePath(path));
    if (saved.exists() && saved.size() == length) {
        if (const auto bytes = ReadFile(path))
            ShowSavedText(*bytes);
        const qint64 hours = saved.lastModified().secsTo(Clock::Now()) / 3600 % 24;
        if (hours >= 1)
            StartDownload();
        else
            RequestIndex();
        return;
    }
    StartDownload();
}

void CTxtView::StartDownload()
{
    if (!EnsureDirectory(QFileInfo(ResolvePath(ShownPath())).path())) {
        ShowMessageBox("不能将个股资料存盘!");
        return;
    }
    m_download.Start(g_f10LargeBlocks ? 10240 : 2048);
    m_requests.Renew();
    m_requests.Stamp(kBlock);
    g_quoteProtocol->RequestCompanyInfoBlock({m_market, m_code}, 0, g_f10LargeBlocks);
}

void CTxtView::OnBlock()
{
    if (!m_download.Active())
        return;
    const answer_bytes block = g_quoteProtocol->ReadAnswerText();
    // The first block shows at once and the rest when the text is whole: laying a long text out again for every
    // block would keep the user waiting far longer than the line does.
    const bool first = m_download.Received() == 0;
    switch (m_download.Take(block.value, block.bytes)) {
    case TextDownload::Step::More:
        if (first)
            ShowSavedText(m_download.Text());
        m_requests.Stamp(kBlock);
        g_quoteProtocol->RequestCompanyInfoBlock({m_market, m_code}, m_download.Received(), g_f10LargeBlocks);
        return;
    case TextDownload::Step::Complete:
        ShowSavedText(m_download.Text());
        m_text->moveCursor(QTextCursor::Start);
        if (!SaveFile(ShownPath(), m_download.Text()))
            ShowMessageBox("不能将个股资料存盘!");
        RequestIndex();
        return;
    case TextDownload::Step::TooLong: return RefuseText("个股资料超过10M字节,已停止下载,原有资料未改动.");
    case TextDownload::Step::Damaged: return RefuseText("个股资料传输出错,已停止下载,原有资料未改动.");
    }
}

void CTxtView::RequestIndex()
{
    if (!g_f10SectionsSupported || !g_isOnline)
        return;
    m_requests.Stamp(kIndex);
    g_quoteProtocol->RequestCompanyInfoIndex({m_market, m_code});
}

void CTxtView::OnCategories(std::vector<QString> titles)
{
    m_titles = std::move(titles);
    m_categoriesReceived = true;
    LayoutControls();
}

void CTxtView::ShowCategory(int category)
{
    if (!m_categoriesReceived || m_titles.empty())
        return;
    m_category = category >= 0 && category < CategoryCount() ? category : 0;
    for (int i = 0; i < kMaxCategories; ++i)
        m_tabs[size_t(i)]->setChecked(i == m_category);
    if (IsSegmented() && g_f10SectionsSupported && !m_categories.empty()) {
        m_requests.Renew();
        m_requests.Stamp(kCategoryText);
        g_quoteProtocol->RequestCompanyInfoSection({m_market, m_code}, m_type, m_category,
                                                   m_categories[size_t(m_category)]);
    } else if (size_t(m_category) < m_positions.size()) {
        m_text->ScrollToPosition(m_positions[size_t(m_category)]);
    }
    m_text->setFocus();
}

void CTxtView::OnCategoryText()
{
    const QByteArray bytes = g_quoteProtocol->ReadCompanyInfoText();
    const QString text =
        bytes.isEmpty() ? QString("尚未有相关资料!") : WithAdverts(CompanyTextForDisplay(bytes)) + kHint;
    // A category is read from its top; its keywords are marked red.
    m_text->ShowText(text, g_textKeywords);
    m_text->moveCursor(QTextCursor::Start);
}

void CTxtView::LayoutControls()
{
    QRect client = rect();
    if (m_band) {
        m_band->setGeometry(0, client.bottom() - kBandHeight + 1, client.width(), kBandHeight);
        client.setBottom(client.bottom() - kBandHeight);
    }
    for (QPushButton* tab : m_tabs)
        tab->hide();
    m_secondRowRight = 0;
    if (HasTabs()) {
        m_textTop = CompanyTextTop(QFontMetrics(m_text->font()).height());
        for (size_t i = 0; i < m_titles.size() && i < m_tabs.size(); ++i)
            m_tabs[i]->setText(m_titles[i]);
        const category_tabs layout = LayoutCategoryTabs(CategoryCount(), client.width(), HeaderRoom());
        for (size_t i = 0; i < layout.tabs.size() && i < m_tabs.size(); ++i) {
            m_tabs[i]->setGeometry(layout.tabs[i]);
            m_tabs[i]->setVisible(!layout.tabs[i].isEmpty());
        }
        m_secondRowRight = layout.secondRowRight;
    } else {
        m_textTop = 0;
    }
    m_text->setGeometry(kTextLeft, m_textTop, client.width() - kTextLeft, client.height() - m_textTop);
    update();
}

// The tabs take the widest title at the text's font, and the boxes at the sides the longest name that they show.
header_room CTxtView::HeaderRoom() const
{
    header_room room;
    for (size_t i = 0; i < m_titles.size() && i < m_tabs.size(); ++i)
        room.tab = room.tab.expandedTo(m_tabs[i]->sizeHint());
    const QFontMetrics metrics(m_text->font());
    room.sides = 2 * (metrics.horizontalAdvance(kLongName) + metrics.horizontalAdvance("▲") + kSideMargins);
    return room;
}

void CTxtView::resizeEvent(QResizeEvent*)
{
    LayoutControls();
}

void CTxtView::UpdateNeighbours()
{
    const StockIndex shown = g_stockTable->FindIndex(m_code, m_market);
    const int tableSize = g_stockTable->GetStockCount();
    const auto position = std::ranges::find(m_stockList, shown) - m_stockList.begin();
    if (position == std::ssize(m_stockList))
        m_backwardPages = m_forwardPages = std::nullopt;
    if (m_backwardPages && g_isOnline) {
        TurnSortedPage(m_stockList, *m_backwardPages, int(position), -1, FetchSortedPage);
        TurnSortedPage(m_stockList, *m_forwardPages, int(position), +1, FetchSortedPage);
    }
    m_previous = shown == kNoStock ? kNoStock : NeighbourStock(m_stockList, shown, -1, tableSize);
    m_next = shown == kNoStock ? kNoStock : NeighbourStock(m_stockList, shown, +1, tableSize);
}

void CTxtView::ShowNeighbour(int direction)
{
    const StockIndex stock = Neighbour(direction);
    if (const stock_code_record* record = g_stockTable->GetRecord(stock)) {
        SetStoredStock(record->Code(), record->market);
        ShowStoredStock();
    }
}

void CTxtView::paintEvent(QPaintEvent*)
{
    if (!HasTabs())
        return;
    QPainter painter(this);
    const QColor line = SchemeColor(ColorSlot::TreeText);
    const QColor accent = SchemeColor(m_type <= 0 ? ColorSlot::Up : ColorSlot::Volume);
    painter.setPen(line);
    painter.drawLine(0, m_textTop - 7, width(), m_textTop - 7);
    m_previousRect = m_nextRect = m_typeRect = m_secondTypeRect = {};
    painter.setFont(m_text->font());
    const QFontMetrics metrics(painter.font());
    // Without categories the neighbours and the type switch stay.
    if (m_categoriesReceived && m_titles.empty())
        painter.drawText(QRect(0, 0, width(), std::max(28, metrics.height() + 4)), Qt::AlignCenter, "无相关资料");
    const int nameWidth = metrics.horizontalAdvance(kLongName);
    const int arrowWidth = metrics.horizontalAdvance("▲");
    const int textHeight = metrics.height();
    const bool roomForNames = width() - m_secondRowRight >= nameWidth + arrowWidth + 5;
    const int x = width() - (roomForNames ? nameWidth + arrowWidth + 5 : arrowWidth + 3);
    const auto drawNeighbour = [&](StockIndex stock, int y, const char* arrow) {
        if (stock == kNoStock)
            return QRect();
        const QString text = roomForNames ? g_stockTable->GetName(stock) + arrow : QString(arrow);
        const QRect extent = metrics.boundingRect(text).translated(x, y + metrics.ascent());
        painter.setPen(line);
        painter.drawText(x, y + metrics.ascent(), text);
        const QRect hit = extent.adjusted(-4, -4, 1, 3);
        painter.drawRect(hit);
        return hit;
    };
    m_previousRect = drawNeighbour(m_previous, 6, "▲");
    m_nextRect = drawNeighbour(m_next, 6 + textHeight + 12, "▼");

    if (g_companyInfoSourceCount == 2) {
        for (int type = 0; type < 2; ++type) {
            const QString name = g_companyInfoSources[size_t(type)].name;
            const QRect box(3, 6 + type * (textHeight + 8), metrics.horizontalAdvance(name) + 6, textHeight + 4);
            painter.setPen(type == m_type ? accent : line);
            painter.drawText(box, Qt::AlignCenter, name);
            painter.setPen(line);
            painter.drawRect(box);
            (type == 0 ? m_typeRect : m_secondTypeRect) = box;
        }
    } else {
        const stock_code_record* record = g_stockTable->FindRecord(m_code, m_market);
        const QString upper = g_companyInfoSourceCount > 2 ? g_companyInfoSources[size_t(m_type)].name + "▼" : m_code;
        const QString lower = g_companyInfoSourceCount > 2 || !record ? QString() : record->Name();
        const QRect box(3, 6, nameWidth + 10, 2 * textHeight + 10);
        painter.setPen(g_companyInfoSourceCount > 2 ? accent : line);
        painter.drawText(box.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, upper);
        painter.setPen(line);
        painter.drawText(box.adjusted(2, textHeight + 6, 0, 0), Qt::AlignLeft | Qt::AlignTop, lower);
        painter.drawRect(box);
        m_typeRect = box;
    }
}

void CTxtView::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (!HasTabs() || event->button() != Qt::LeftButton)
        return CInfoView::mousePressEvent(event);
    if (m_previousRect.contains(at))
        return ShowNeighbour(-1);
    if (m_nextRect.contains(at))
        return ShowNeighbour(+1);
    if (m_secondTypeRect.contains(at) && g_companyInfoSourceCount == 2)
        return ShowType(1);
    if (!m_typeRect.contains(at))
        return;
    if (g_companyInfoSourceCount <= 2)
        return ShowType(0);
    QMenu menu(this);
    for (int type = 0; type < g_companyInfoSourceCount; ++type)
        menu.addAction(g_companyInfoSources[size_t(type)].name, this, [this, type] { ShowType(type); });
    menu.exec(mapToGlobal(QPoint(0, 23)));
}

bool CTxtView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_text && event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent&>(*event)))
        return true;
    return CInfoView::eventFilter(watched, event);
}

bool CTxtView::HandleKey(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (IsSpiritKey(key) && g_keyboardSpirit.run) {
        g_keyboardSpirit.run(key.text(), this);
        return true;
    }
    const bool paging = m_type >= 0 && g_f10SectionsSupported && !m_titles.empty();
    if ((key.key() == Qt::Key_Space || key.key() == Qt::Key_Backspace) && modifiers == Qt::NoModifier && paging) {
        const int count = CategoryCount();
        ShowCategory(key.key() == Qt::Key_Space ? (m_category + 1) % count : (m_category - 1 + count) % count);
        return true;
    }
    if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) {
        if (IsSwitchPopupOpen())
            return true;                                // the Tab of Ctrl+Tab, held on
        const int count = g_companyInfoSourceCount + 1; // the finance page is -1
        const int step = key.key() == Qt::Key_Backtab || modifiers & Qt::ShiftModifier ? -1 : 1;
        ShowType((m_type + 1 + step + count) % count - 1);
        return true;
    }
    if (modifiers == Qt::ControlModifier && key.key() == Qt::Key_A) {
        m_text->selectAll();
        return true;
    }
    if ((modifiers & ~Qt::ShiftModifier) == Qt::ControlModifier && key.key() == Qt::Key_Z) {
        g_commands.Post(modifiers & Qt::ShiftModifier ? CMD_REMOVE_FROM_SECTOR : CMD_ADD_TO_SECTOR);
        return true;
    }
    if (key.key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        GoBack();
        return true;
    }
    if (modifiers == Qt::ControlModifier && (key.key() == Qt::Key_PageUp || key.key() == Qt::Key_PageDown)) {
        if (HasTabs())
            ShowNeighbour(key.key() == Qt::Key_PageUp ? -1 : +1);
        return true;
    }
    return false;
}

void CTxtView::SearchTexts()
{
    // The sources share their folders, so that a file is found once for each.
    std::vector<search_place> places;
    for (int type = 0; type < g_companyInfoSourceCount; ++type)
        for (const char* folder : {"RemoteSZ", "RemoteSH"})
            places.push_back({type, g_companyInfoSources[size_t(type)].name, HomePath(folder), "*.txt"});
    const std::optional<bool> found =
        RunTextSearch(SearchKind::Texts, {"当前文本资料", "所有下载的个股资料"}, places, 4000, g_textKeywords, this);
    if (!found)
        return;
    m_text->ShowText(m_text->toPlainText(), g_textKeywords);
    g_lastTextResultRow = -1;
    if (*found)
        ShowSearchResults();
}

void CTxtView::ShowSearchResults()
{
    CSearchResultDlg dialog(SearchKind::Texts, this);
    if (dialog.exec() != QDialog::Accepted || dialog.ChosenRow() < 0)
        return;
    const text_search_record& hit = dialog.Results().texts[size_t(dialog.ChosenRow())];
    const QString path = hit.path.Text();
    m_type = hit.type >= 0 && hit.type < g_companyInfoSourceCount ? hit.type : 0;
    SetCurrentInfoType(m_type);
    SetStoredStock(CodeOfCompanyTextPath(path), MarketOfCompanyTextPath(path));
    ShowStoredStock();
}
