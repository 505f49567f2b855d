#include "terminal/info/info_area.h"

#include "libs/skin/colors.h"
#include "libs/skin/look.h"
#include "platform/format.h"
#include "terminal/controls/draw/draw_kit.h"
#include "terminal/controls/lists/plain_list.h"
#include "terminal/controls/lists/spirit_keys.h"
#include "terminal/core/settings/info_config.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/info/text_pane.h"
#include "terminal/info/text_search.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kTitleListWidth = 360;
constexpr int kSearchWidth = 160;

QString DateText(int date)
{
    return Format("%04d-%02d-%02d", date / 10000, date / 100 % 100, date % 100);
}

} // namespace

CInfoArea::CInfoArea(int area, QWidget* parent)
    : QWidget(parent), m_area(area), m_columns(new QTabBar), m_list(MakeList({"日期", "标题"}, 1)),
      m_text(new CTextPane), m_problem(new QLabel)
{
    m_columns->setObjectName("infoColumns");
    m_columns->setExpanding(false);
    m_columns->setDrawBase(false);
    m_columns->setFocusPolicy(Qt::NoFocus);
    m_list->setObjectName("infoTitles");
    m_list->setRootIsDecorated(false);
    m_list->header()->setStretchLastSection(true);
    m_text->setObjectName("infoText");
    m_problem->setObjectName("infoProblem");
    m_problem->setWordWrap(true);
    m_problem->hide();

    auto* top = new QHBoxLayout;
    top->setContentsMargins(4, 2, 4, 0);
    top->addWidget(m_columns, 1);
    if (area == 0) {
        m_search = new QLineEdit;
        m_search->setObjectName("infoSearch");
        m_search->setPlaceholderText("标题或内容中的文字");
        m_search->setMaximumWidth(kSearchWidth);
        auto* go = new QPushButton("检索");
        go->setObjectName("infoSearchButton");
        connect(go, &QPushButton::clicked, this, [this] { Search(m_search->text()); });
        connect(m_search, &QLineEdit::returnPressed, this, [this] { Search(m_search->text()); });
        top->addWidget(m_search);
        top->addWidget(go);
    }
    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(m_list);
    split->addWidget(m_text);
    split->setStretchFactor(1, 1);
    split->setSizes({kTitleListWidth, 2 * kTitleListWidth});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->setSpacing(2);
    column->addLayout(top);
    column->addWidget(split, 1);
    column->addWidget(m_problem);

    connect(m_columns, &QTabBar::tabBarClicked, this, [this](int tab) {
        if (tab >= 0 && tab < std::ssize(m_columnList))
            ShowFunction(m_columnList[size_t(tab)].function);
    });
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* row) {
        if (row)
            ChooseTitle(RowValue(*row));
    });
    connect(INFO_Content(), &InfoContent::Answered, this, &CInfoArea::OnAnswer);
    connect(INFO_Notices(), &InfoNotices::CameOnline, this, &CInfoArea::AskAgain);
    connect(INFO_Notices(), &InfoNotices::SchemeChanged, this, &CInfoArea::ApplyColors);
    m_list->installEventFilter(this);
    m_text->installEventFilter(this);
    ApplyColors();
}

void CInfoArea::ApplyColors()
{
    // The information client's own colours, once the terminal has handed them over.
    const std::optional<info_scheme>& scheme = INFO_GetScheme();
    const auto color = [&scheme](tag_OP_Scheme_Color::Entry entry, ColorSlot slot) {
        return scheme ? FromColorRef(scheme->colors.colors[entry]) : SchemeColor(slot);
    };
    const QColor background = color(tag_OP_Scheme_Color::BACKGROUND, ColorSlot::InfoBackground);
    const QColor text = color(tag_OP_Scheme_Color::INFO_TEXT, ColorSlot::InfoText);
    QPalette own = palette();
    own.setColor(QPalette::Window, background);
    own.setColor(QPalette::WindowText, text);
    setPalette(own);
    setAutoFillBackground(true);
    QPalette tabs = m_columns->palette();
    tabs.setColor(QPalette::Button, SchemeColor(ColorSlot::Background));
    tabs.setColor(QPalette::ButtonText, text);
    tabs.setColor(QPalette::WindowText, text);
    m_columns->setPalette(tabs);
    for (QWidget* widget : {static_cast<QWidget*>(m_list), static_cast<QWidget*>(m_text)}) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Base, background);
        palette.setColor(QPalette::Text, text);
        widget->setPalette(palette);
    }
    const font_setting& font = g_settings.infoFont;
    m_list->setFont(MakeFont(font.name, font.size, font.weight));
}

QString CInfoArea::Problem() const
{
    return m_problem->isHidden() ? QString() : m_problem->text();
}

void CInfoArea::SetProblem(const QString& problem)
{
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
}

void CInfoArea::ShowFunction(int function)
{
    if (function >= kFirstRecentSearchFunction && function < kFirstRecentSearchFunction + kMostRecentSearches) {
        const QStringList searches = LoadRecentSearches();
        if (function - kFirstRecentSearchFunction < searches.size())
            Search(searches[function - kFirstRecentSearchFunction]);
        return;
    }
    if (m_columnList.empty()) {
        // The columns first; the function waits for them.
        m_pendingFunction = function;
        if (!std::exchange(m_columnsAsked, true))
            INFO_Ask({.kind = info_query::Kind::Columns, .area = m_area});
        return;
    }
    const auto column = function == kInfoStartFunction
                            ? m_columnList.begin()
                            : std::ranges::find(m_columnList, function, &info_column::function);
    if (column == m_columnList.end())
        return;
    m_columns->setCurrentIndex(int(column - m_columnList.begin()));
    AskTitles({.kind = info_query::Kind::Titles, .function = column->function});
}

void CInfoArea::Search(const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return;
    if (m_search)
        m_search->setText(text);
    RememberRecentSearch(text);
    m_columns->setCurrentIndex(-1);
    AskTitles({.kind = info_query::Kind::Search, .search = text});
}

void CInfoArea::AskTitles(info_query query)
{
    m_titleQuery = query;
    INFO_Ask(query);
}

void CInfoArea::ShowTitle(const ext_info_title& title)
{
    m_textQuery = {.kind = info_query::Kind::Text, .date = title.date, .time = title.time};
    m_text->ShowText(title.title.Text());
    INFO_Ask(m_textQuery);
}

void CInfoArea::ChooseTitle(int row)
{
    if (row >= 0 && row < std::ssize(m_titles))
        ShowTitle(m_titles[size_t(row)]);
}

// The reason comes with every answer that the host did not give; a text read once is its own good copy.
void CInfoArea::OnAnswer(const info_query& query, const info_answer& answer)
{
    using enum info_query::Kind;
    const bool kept = answer.source != info_answer::Source::Host;
    const bool withoutHost = !answer.problem.isEmpty();
    if (query.kind == Columns && query.area == m_area) {
        m_columnsAsked = false;
        m_columnsWithoutHost = withoutHost;
        ShowColumns(ParseInfoColumns(answer.body));
        if (kept)
            SetProblem(answer.problem);
    } else if ((query.kind == Titles || query.kind == Search) && query == m_titleQuery) {
        SetProblem(answer.problem);
        m_titlesWithoutHost = withoutHost;
        const bool again = query == m_shownTitles;
        if (answer.source == info_answer::Source::None && again && !m_titles.empty())
            return; // the list stays as it was, with the reason
        m_shownTitles = query;
        ShowTitles(ParseInfoTitles(answer.body), again);
    } else if (query.kind == Text && query == m_textQuery) {
        m_textWithoutHost = withoutHost;
        if (!answer.problem.isEmpty())
            SetProblem(answer.problem);
        if (answer.source != info_answer::Source::None)
            m_text->ShowText(FromGbk(answer.body).replace("\r\n", "\n"));
        else if (!answer.problem.isEmpty())
            m_text->ShowText(m_text->toPlainText() + "\n\n" + answer.problem);
    }
}

// The host can be asked again: whatever is shown without it is asked anew. A list that comes again keeps the
// title that the user reads, and the columns keep the chosen one.
void CInfoArea::AskAgain()
{
    if (m_columnsWithoutHost && !std::exchange(m_columnsAsked, true))
        INFO_Ask({.kind = info_query::Kind::Columns, .area = m_area});
    if (m_titlesWithoutHost)
        INFO_Ask(m_titleQuery);
    else if (m_textWithoutHost)
        INFO_Ask(m_textQuery);
}

void CInfoArea::ShowColumns(const std::vector<info_column>& columns)
{
    if (columns.empty() && !m_columnList.empty())
        return;
    m_columnList = columns;
    while (m_columns->count() > 0)
        m_columns->removeTab(0);
    for (const info_column& column : columns)
        m_columns->addTab(column.name);
    // The column whose titles are shown stays chosen; a search's titles belong to none.
    const auto shown = std::ranges::find(m_columnList, m_shownTitles.function, &info_column::function);
    if (m_shownTitles.kind == info_query::Kind::Search)
        m_columns->setCurrentIndex(-1);
    else if (shown != m_columnList.end())
        m_columns->setCurrentIndex(int(shown - m_columnList.begin()));
    // Without columns, the function waits for the next answer.
    if (m_pendingFunction != 0 && !columns.empty())
        ShowFunction(std::exchange(m_pendingFunction, 0));
}

void CInfoArea::ShowTitles(std::vector<ext_info_title> titles, bool again)
{
    m_titles = std::move(titles);
    QSignalBlocker quiet(m_list);
    m_list->clear();
    for (int row = 0; row < std::ssize(m_titles); ++row)
        AddRow(*m_list, {}, {DateText(m_titles[size_t(row)].date), m_titles[size_t(row)].title.Text()}, row);
    m_list->resizeColumnToContents(0);
    emit TitlesShown();
    if (m_titles.empty()) {
        m_text->ShowText(m_titleQuery.kind == info_query::Kind::Search ? "没有找到相关资讯." : "");
        return;
    }
    const auto read = std::ranges::find_if(m_titles, [this](const ext_info_title& title) {
        return title.date == m_textQuery.date && title.time == m_textQuery.time;
    });
    const int row = again && read != m_titles.end() ? int(read - m_titles.begin()) : 0;
    m_list->setCurrentItem(m_list->topLevelItem(row));
    ChooseTitle(row);
}

bool CInfoArea::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<QKeyEvent&>(*event);
        if (IsSpiritKey(key) && g_keyboardSpirit.run) {
            g_keyboardSpirit.run(key.text(), spiritAnchor ? spiritAnchor() : window());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
