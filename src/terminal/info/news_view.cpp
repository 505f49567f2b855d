#include "terminal/info/news_view.h"

#include "libs/skin/colors.h"
#include "libs/skin/look.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/gbk.h"
#include "terminal/controls/draw/draw_kit.h"
#include "terminal/controls/lists/plain_list.h"
#include "terminal/controls/lists/spirit_keys.h"
#include "terminal/core/caches/info_categories.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/common/text.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/core/settings/color_scheme.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/core/time/dates.h"
#include "terminal/info/company_text.h"
#include "terminal/info/text_pane.h"
#include "terminal/quote_session/protocol/quote_protocol.h"
#include "terminal/quote_session/protocol/server_notices.h"
#include "terminal/workspace/menus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

namespace {

constexpr int kListsHeight = 138;
constexpr int kCategoryWidth = 150;
constexpr int kTextBelowLists = 7;
constexpr int kTextLeft = 16;
constexpr int kNamesShown = 18;
constexpr int kTitlesPerPage = 18;
constexpr int kTitleRecordSize = 74;
constexpr int kPartSize = 2048;
constexpr int kMostHarbourLines = 100;
constexpr int kLongestHarbourLine = 255;
constexpr char kHarbourFile[] = "infoharbor.lst";
constexpr char kCannotSave[] = "不能将远程公告新闻存盘!";

enum Icon { kCategoryIcon = 0, kTitleIcon = 1 };

QIcon IconOf(Icon icon)
{
    return QIcon(icon == kCategoryIcon ? ":/terminal/icons/news_category.svg" : ":/terminal/icons/news_title.svg");
}

QDate Today()
{
    return Clock::Now().date();
}

void Colour(QTreeWidget& list, ColorSlot text)
{
    QPalette palette = list.palette();
    palette.setColor(QPalette::Base, SchemeColor(ColorSlot::InfoBackground));
    palette.setColor(QPalette::Text, SchemeColor(text));
    list.setPalette(palette);
    const font_setting& font = g_settings.infoFont;
    list.setFont(MakeFont(font.name, font.size, font.weight));
}

QString TitleRecordText(ByteReader& page)
{
    return FromGbk(page.Bytes(kTitleRecordSize)).section(QChar(0), 0, 0);
}

} // namespace

CNewsView::CNewsView()
    : CInfoView({&g_infoStockCode, &g_infoStockMarket}, ToolbarSet::News), m_categories(GetInfoCategories()),
      m_categoryList(MakeList()), m_titleList(MakeList()), m_text(new CTextPane(this))
{
    setWindowTitle("公告消息");
    m_categoryList->setParent(this);
    m_titleList->setParent(this);
    m_categoryList->setObjectName("categories");
    m_titleList->setObjectName("titles");
    for (int row = 0; row < int(m_categories.size()); ++row) {
        QString name = m_categories[size_t(row)].caption.left(kNamesShown);
        while (name.endsWith(u' '))
            name.chop(1);
        AddRow(*m_categoryList, IconOf(kCategoryIcon), {name}, row);
    }
    AddRow(*m_categoryList, IconOf(kCategoryIcon), {"信息港资讯"}, HarbourRow());
    AddRow(*m_categoryList, IconOf(kCategoryIcon), {"检索结果"}, ResultsRow());
    m_categoryList->setCurrentItem(nullptr);
    connect(m_categoryList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* row) {
        if (row && RowValue(*row) != m_category)
            ChooseCategory(RowValue(*row));
    });
    connect(m_titleList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* row) {
        if (row && m_titleList->indexOfTopLevelItem(row) != m_title)
            ChooseTitle(m_titleList->indexOfTopLevelItem(row));
    });
    for (QWidget* widget :
         {static_cast<QWidget*>(m_text), static_cast<QWidget*>(m_categoryList), static_cast<QWidget*>(m_titleList)})
        widget->installEventFilter(this);
    m_text->SetMenu([this](QMenu& menu) { FillMenu(menu); });
    setAutoFillBackground(true);
    ApplyColors();
    BindCommands();
}

void CNewsView::ApplyColors()
{
    Colour(*m_categoryList, ColorSlot::TreeText);
    Colour(*m_titleList, ColorSlot::InfoText);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, SchemeColor(ColorSlot::InfoBackground));
    setPalette(palette);
    LayOut();
    update();
}

void CNewsView::BindCommands()
{
    BindTextCommands(
        *m_text, [this] { SearchTexts(); }, [this] { ShowSearchResults(); });
    Bind(CMD_FULL_WINDOW_TEXT, {[this] { SetFullWindow(!m_fullWindow); }, {}, [this] { return m_fullWindow; }});
}

void CNewsView::FillMenu(QMenu& menu)
{
    ::FillMenu(menu,
               {CMD_SELECT_ALL_TEXT, CMD_COPY_TEXT, CMD_ADD_TO_MEMO, kMenuSeparator, CMD_TEXT_SEARCH,
                CMD_SEARCH_RESULTS, kMenuSeparator, CMD_FULL_WINDOW_TEXT},
               this);
    InsertBackItem(menu, "后退");
}

QWidget* CNewsView::FocusWidget() const
{
    return m_text;
}

const info_menu_entry* CNewsView::CategoryAt(int index) const
{
    return index >= 0 && index < int(m_categories.size()) ? &m_categories[size_t(index)] : nullptr;
}

int CNewsView::TitleCount() const
{
    return m_titleList->topLevelItemCount();
}

void CNewsView::LayOut()
{
    m_categoryList->setVisible(!m_fullWindow);
    m_titleList->setVisible(!m_fullWindow);
    if (m_fullWindow) {
        m_text->setGeometry(kTextLeft, 0, width() - kTextLeft, height());
        return;
    }
    const QSize lists = ListsSize();
    m_categoryList->setGeometry(0, 0, lists.width(), lists.height());
    m_titleList->setGeometry(lists.width() + 2, 0, width() - lists.width() - 2, lists.height());
    const int textTop = lists.height() + kTextBelowLists;
    m_text->setGeometry(kTextLeft, textTop, width() - kTextLeft, height() - textTop);
}

// Every category shows, at the information font's height and width, unless that would take more than half of the
// view's height or a third of its width: then the list scrolls.
QSize CNewsView::ListsSize() const
{
    const int frame = 2 * m_categoryList->frameWidth();
    const int rows = m_categoryList->topLevelItemCount();
    const int rowsHeight = rows * std::max(m_categoryList->sizeHintForRow(0), 0) + frame;
    const QFontMetrics metrics(m_categoryList->font());
    int namesWidth = 0;
    for (int row = 0; row < rows; ++row)
        namesWidth = std::max(namesWidth, metrics.horizontalAdvance(m_categoryList->topLevelItem(row)->text(0)));
    // the icon and the item's margins beside the name
    namesWidth += m_categoryList->iconSize().width() + 2 * metrics.averageCharWidth() + frame;
    return {std::max(kCategoryWidth, std::min(namesWidth, width() / 3)),
            std::max(kListsHeight, std::min(rowsHeight, height() / 2))};
}

void CNewsView::SetFullWindow(bool on)
{
    m_fullWindow = on;
    LayOut();
    if (on)
        m_text->setFocus();
    update();
}

void CNewsView::resizeEvent(QResizeEvent*)
{
    LayOut();
}

void CNewsView::paintEvent(QPaintEvent*)
{
    if (m_fullWindow)
        return;
    QPainter painter(this);
    painter.setPen(QPen(QColor(192, 192, 192), 2));
    const QSize lists = ListsSize();
    painter.drawLine(lists.width() + 1, 0, lists.width() + 1, lists.height());
    painter.drawLine(0, lists.height() + 1, width(), lists.height() + 1);
}

MsgResult CNewsView::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    if (message != UM_EXEC_FUNCTION)
        return CInfoView::ProcessMsg(message, wParam, lParam);
    const int row = int(wParam) - kFirstNewsFunction;
    m_categoryList->setFocus();
    if (row >= 0 && row <= HarbourRow()) {
        const QSignalBlocker quiet(m_categoryList);
        m_categoryList->setCurrentItem(m_categoryList->topLevelItem(row));
        if (row != m_category)
            ChooseCategory(row);
    }
    return 1;
}

void CNewsView::ChooseCategory(int row)
{
    {
        const QSignalBlocker quiet(m_categoryList);
        m_categoryList->setCurrentItem(m_categoryList->topLevelItem(row));
    }
    m_category = row;
    LoadCategory();
}

void CNewsView::ChooseTitle(int row)
{
    {
        const QSignalBlocker quiet(m_titleList);
        m_titleList->setCurrentItem(m_titleList->topLevelItem(row));
    }
    m_title = row;
    ShowSelectedTitle();
}

void CNewsView::ShowTitles(const std::vector<news_title>& titles, int icon)
{
    const QSignalBlocker quiet(m_titleList);
    for (const news_title& title : titles) {
        AddRow(*m_titleList, IconOf(Icon(icon)), {title.text}, int(m_titleFiles.size()));
        m_titleFiles.push_back(title.file);
    }
}

void CNewsView::LoadCategory()
{
    {
        const QSignalBlocker quiet(m_titleList);
        m_titleList->clear();
    }
    m_titleFiles.clear();
    m_title = -1;
    m_download.Stop();
    if (m_category < 0)
        return;
    m_requests.Renew();
    const int local = LocalCount();
    if (m_category < local - 1) {
        const info_menu_entry& category = m_categories[size_t(m_category)];
        if (category.type == kSingleNewsFile) {
            if (const auto bytes = ReadFile(category.path))
                ShowBytes(*bytes);
        } else {
            ShowTitles(ListLocalTitles(category, NewsWorkingDay(Today()), m_category + 1), kCategoryIcon);
        }
    } else if (m_category == local - 1) {
        ShowUrgentNotice();
    } else if (m_category == ResultsRow()) {
        ListSearchResults();
    } else if (m_category == HarbourRow()) {
        if (g_isOnline) {
            m_requests.Stamp(kHarbourList);
            g_quoteProtocol->RequestFile(kHarbourFile, 0);
        }
    } else {
        LoadServerTitles(Server());
    }
}

void CNewsView::ShowUrgentNotice()
{
    const auto& path = m_categories[size_t(LocalCount() - 1)].path;
    const std::optional<urgent_notice_record> record = ReadRecord<urgent_notice_record>(path);
    if (!record)
        return m_text->ShowText("\n");
    QString text = "\n" + record->title.Text();
    if (record->date >= DateNumber(Today()))
        text += "\n\n通告来源：" + record->source.Text() + "\n" + record->text.Text();
    m_text->ShowText(text);
}

void CNewsView::ShowBytes(const QByteArray& bytes)
{
    m_text->ShowText("\n" + CompanyTextForDisplay(bytes), g_newsKeywords);
}

void CNewsView::ShowLocalFile(int category, const QString& path)
{
    const info_menu_entry* entry = CategoryAt(category);
    if (entry && ShowsNoText(entry->type))
        return;
    const std::optional<QByteArray> bytes = path.isEmpty() ? std::nullopt : ReadFile(path);
    if (!bytes)
        return m_text->ShowText("该报道仅为标题新闻!");
    ShowBytes(*bytes);
}

void CNewsView::ShowSelectedTitle()
{
    if (m_category < 0 || m_title < 0 || m_title >= int(m_titleFiles.size()))
        return;
    if (m_category < LocalCount()) {
        const info_menu_entry& category = m_categories[size_t(m_category)];
        const QString& file = m_titleFiles[size_t(m_title)];
        if (!ShowsNoText(category.type))
            ShowLocalFile(m_category, file.isEmpty() ? QString() : JoinPath(NewsDirectoryOf(category), file));
    } else if (m_category == ResultsRow()) {
        const news_search_record& hit = m_hits[size_t(m_title)];
        ShowLocalFile(hit.category, hit.path.Text());
    } else if (m_category == HarbourRow()) {
        const int line = m_titleFiles[size_t(m_title)].toInt();
        if (line >= 0 && line < m_harbourLines.size()) {
            const QStringList fields = SplitFields(m_harbourLines[line].left(kLongestHarbourLine), 10, u"|");
            if (fields.size() >= 2)
                ShowHarbourItem(fields[1], m_harbourLines[line]);
        }
    } else {
        LoadServerText(m_title);
    }
}

void CNewsView::ListSearchResults()
{
    m_hits.clear();
    const std::optional<search_results> results = ReadSearchResults(SearchKind::News);
    if (!results)
        return;
    std::vector<news_title> rows;
    for (news_search_record hit : results->news) {
        if (hit.category < 0)
            hit.category = 0;
        QString text;
        if (hit.category < LocalCount()) {
            text = Format("%s: %s", m_categories[size_t(hit.category)].caption, hit.path);
        } else {
            text = Format("本地缓存: %s", hit.path);
            hit.category = 0;
        }
        m_hits.push_back(hit);
        rows.push_back({text, hit.path.Text()});
    }
    ShowTitles(rows, kTitleIcon);
}

void CNewsView::LoadServerTitles(int server)
{
    const info_menu_entry& category = m_categories[size_t(m_category)];
    if (category.type == kSingleNewsFile)
        return LoadServerText(0);
    m_serverTitles.clear();
    m_pages = 0;
    if (g_isOnline) {
        m_requests.Stamp(kTitlePage);
        g_quoteProtocol->RequestNewsTitles(server, 0);
        return;
    }
    ShowTitles(ParseServerTitleList(ReadLines(ServerTitleListPath(category, server, Today()))), kTitleIcon);
    if (TitleCount() > 0) {
        m_titleList->setFocus();
        ChooseTitle(0);
    }
}

void CNewsView::OnTitlePage()
{
    const answer_bytes answer = g_quoteProtocol->ReadAnswerText();
    const int total = std::max(answer.value, 0);
    ++m_pages;
    const int pages = (total + kTitlesPerPage - 1) / kTitlesPerPage;
    const int onPage = m_pages < pages ? kTitlesPerPage : total - (m_pages - 1) * kTitlesPerPage;
    // The count is the server's word; the titles are as many as the answer really holds.
    ByteReader page(answer.bytes);
    std::vector<news_title> titles;
    for (int i = 0; i < onPage && page.Remaining() >= kTitleRecordSize && m_serverTitles.size() < kMostServerTitles;
         ++i) {
        m_serverTitles << TitleRecordText(page);
        titles.push_back({m_serverTitles.back(), ServerTextName(Server(), int(m_serverTitles.size()) - 1, Today())});
    }
    ShowTitles(titles, kTitleIcon);
    if (m_pages < pages && m_serverTitles.size() < kMostServerTitles && !titles.empty()) {
        m_requests.Stamp(kTitlePage);
        g_quoteProtocol->RequestNewsTitles(Server(), m_pages * kTitlesPerPage);
        return;
    }
    const QString path = ServerTitleListPath(m_categories[size_t(m_category)], Server(), Today());
    if (path.isEmpty() || !SaveFile(path, FormatServerTitleList(m_serverTitles, Server(), Today())))
        ShowMessageBox(kCannotSave);
    if (TitleCount() > 0) {
        m_titleList->setFocus();
        ChooseTitle(0);
    }
}

QString CNewsView::ServerTextPath(int item) const
{
    const QString name =
        item < int(m_titleFiles.size()) ? m_titleFiles[size_t(item)] : ServerTextName(Server(), item, Today());
    return IsListedFileName(name) ? UserPath("info_cache/" + name) : QString();
}

void CNewsView::LoadServerText(int item)
{
    m_text->clear();
    m_download.Stop();
    m_item = item;
    if (g_isOnline) {
        m_requests.Renew();
        m_requests.Stamp(kTextLength);
        g_quoteProtocol->RequestNewsItem(Server(), item);
    } else if (const auto bytes = ReadFile(ServerTextPath(item))) {
        ShowBytes(*bytes);
    }
}

void CNewsView::OnTextLength(int length)
{
    if (length > kLargestServerText)
        return m_text->ShowText(QString("该消息有%1字节,超过10M字节,没有下载.").arg(length));
    if (length <= 0)
        return;
    const QString path = ServerTextPath(m_item);
    if (!path.isEmpty() && FileSize(path) == length) {
        if (const auto bytes = ReadFile(path))
            ShowBytes(*bytes);
        return;
    }
    if (path.isEmpty() || !EnsureDirectory(UserPath("info_cache"))) {
        ShowMessageBox(kCannotSave);
        return;
    }
    m_download.Start(kPartSize);
    m_requests.Stamp(kTextPart);
    g_quoteProtocol->RequestRemoteNewsPart(Server(), m_item, 0);
}

void CNewsView::OnTextPart()
{
    if (!m_download.Active())
        return;
    const answer_bytes part = g_quoteProtocol->ReadAnswerText();
    const bool first = m_download.Received() == 0;
    switch (m_download.Take(part.value, part.bytes)) {
    case TextDownload::Step::More:
        if (first)
            ShowBytes(m_download.Text());
        m_requests.Stamp(kTextPart);
        g_quoteProtocol->RequestRemoteNewsPart(Server(), m_item, m_download.Received());
        return;
    case TextDownload::Step::Complete:
        ShowBytes(m_download.Text());
        m_text->moveCursor(QTextCursor::Start);
        if (!SaveFile(ServerTextPath(m_item), m_download.Text()))
            ShowMessageBox(kCannotSave);
        return;
    case TextDownload::Step::TooLong: return m_text->ShowText("该消息超过10M字节,已停止下载.");
    case TextDownload::Step::Damaged: return m_text->ShowText("该消息传输出错,已停止下载.");
    }
}

// The answer failed on the way: nothing of it is shown or saved as if it were whole, and the text says so.
void CNewsView::OnDamagedAnswer(int purpose)
{
    m_download.Stop();
    switch (purpose) {
    case kTitlePage: return m_text->ShowText("消息标题传输出错,请稍后再试.");
    case kHarbourList: return m_text->ShowText("消息列表传输出错,请稍后再试.");
    default: return m_text->ShowText("该消息传输出错,已停止下载.");
    }
}

void CNewsView::OnHarbourList()
{
    const answer_bytes answer = g_quoteProtocol->ReadAnswerData();
    if (answer.value <= 0)
        return;
    const QSignalBlocker quiet(m_titleList);
    m_titleList->clear();
    m_titleFiles.clear();
    m_harbourLines.clear();
    for (const QString& line : FromGbk(answer.Part()).split(u'\r')) {
        if (m_harbourLines.size() == kMostHarbourLines)
            break;
        const QString stored = TrimWhitespace(line).left(kLongestHarbourLine);
        m_harbourLines << stored;
        const QStringList fields = SplitFields(stored, 10, u"|");
        if (fields.size() >= 2) {
            AddRow(*m_titleList, IconOf(kTitleIcon), {fields[0]}, int(m_titleFiles.size()));
            m_titleFiles.push_back(QString::number(m_harbourLines.size() - 1));
        }
    }
    if (TitleCount() > 0) {
        m_titleList->setFocus();
        ChooseTitle(0);
    }
}

void CNewsView::ShowHarbourItem(const QString& file, const QString& line)
{
    if (const auto cached = m_harbourTexts.find(line); cached != m_harbourTexts.end()) {
        m_text->ShowText(*cached, g_newsKeywords);
        m_text->moveCursor(QTextCursor::Start);
        return;
    }
    if (!g_isOnline)
        return;
    m_askedHarbourLine = line;
    m_requests.Renew();
    m_requests.Stamp(kHarbourText);
    g_quoteProtocol->RequestFile(file, 0);
}

void CNewsView::OnHarbourText()
{
    const answer_bytes answer = g_quoteProtocol->ReadAnswerData();
    const QString text = answer.value > 0 ? CompanyTextForDisplay(answer.Part()) : QString();
    m_text->ShowText(text, g_newsKeywords);
    m_text->moveCursor(QTextCursor::Start);
    // Under the line asked for: the selection may have moved on meanwhile.
    if (answer.value > 0)
        m_harbourTexts[m_askedHarbourLine] = text;
}

MsgResult CNewsView::OnQuoteAnswer(MsgParam)
{
    const answer_header header = GetAnswerHeader(QuoteChannel::Quote);
    if (header.serial != m_requests.Serial())
        return 1;
    if (IsAnswerDamaged(QuoteChannel::Quote)) {
        OnDamagedAnswer(header.purpose);
        return 1;
    }
    switch (header.purpose) {
    case kTitlePage: OnTitlePage(); break;
    case kTextLength: OnTextLength(g_quoteProtocol->ReadAnswerStatus().value); break;
    case kTextPart: OnTextPart(); break;
    case kHarbourList: OnHarbourList(); break;
    case kHarbourText: OnHarbourText(); break;
    default: break;
    }
    return 1;
}

bool CNewsView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent&>(*event)))
        return true;
    return CInfoView::eventFilter(watched, event);
}

bool CNewsView::HandleKey(const QKeyEvent& key)
{
    if (IsSpiritKey(key) && g_keyboardSpirit.run) {
        g_keyboardSpirit.run(key.text(), this);
        return true;
    }
    if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        QWidget* const order[] = {m_text, m_categoryList, m_titleList};
        const auto at = std::ranges::find(order, QApplication::focusWidget());
        QWidget* next = order[at == std::end(order) ? 0 : (at - std::begin(order) + 1) % 3];
        if (m_fullWindow)
            next = m_text;
        next->setFocus();
        if (next == m_categoryList && m_category >= 0)
            m_categoryList->setCurrentItem(m_categoryList->topLevelItem(m_category));
        if (next == m_titleList && TitleCount() > 0)
            m_titleList->setCurrentItem(m_titleList->topLevelItem(std::max(m_title, 0)));
        return true;
    }
    if (key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier) {
        GoBack();
        return true;
    }
    if (key.modifiers() == Qt::ControlModifier && key.key() == Qt::Key_A) {
        m_text->selectAll();
        return true;
    }
    if (key.modifiers() == Qt::ControlModifier && key.key() == Qt::Key_C) {
        m_text->copy();
        return true;
    }
    return false;
}

void CNewsView::SearchTexts()
{
    std::vector<search_place> places;
    const int local = LocalCount();
    for (int i = 0; i < int(m_categories.size()) && i <= local; ++i) {
        if (i == local) { // the server's categories, as far as they are kept
            const int date = g_localDataDate;
            places.push_back(
                {i, "本地缓存", UserPath("info_cache/"), Format("%02d%02d*.*", date / 100 % 100, date % 100)});
            continue;
        }
        const info_menu_entry& category = m_categories[size_t(i)];
        if (category.type == kSingleNewsFile)
            places.push_back({i, category.caption, {}, {}, category.path});
        else if (category.type != kUrgentNotice)
            places.push_back({i, category.caption, NewsDirectoryOf(category)});
    }
    const std::optional<bool> found =
        RunTextSearch(SearchKind::News, {"当前文本消息", "所有类型的本地消息"}, places, 500, g_newsKeywords, this);
    if (!found)
        return;
    m_text->ShowText(m_text->toPlainText(), g_newsKeywords);
    g_lastNewsResultRow = -1;
    if (*found)
        ShowSearchResults();
}

void CNewsView::ShowSearchResults()
{
    CSearchResultDlg dialog(SearchKind::News, this);
    if (dialog.exec() != QDialog::Accepted || dialog.ChosenRow() < 0)
        return;
    ChooseCategory(ResultsRow());
    if (dialog.ChosenRow() < TitleCount())
        ChooseTitle(dialog.ChosenRow());
    m_text->setFocus();
}
