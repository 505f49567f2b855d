#include "terminal/info/text_search.h"

#include "platform/files.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "terminal/controls/lists/plain_list.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/controls/widgets/progress.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/common/text.h"
#include "terminal/core/settings/info_config.h"
#include "terminal/core/settings/program_settings.h"
#include "terminal/core/settings/user_settings.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kHistorySize = 20;
constexpr int kLongestHistoryEntry = 29;
const IniListKeys kHistoryKeys{"CACHETXT", "TXTFIND", "CACHENUM"};

template <PlainRecord Record>
std::vector<Record> ReadHits(QByteArrayView bytes)
{
    return ParseLeadingRecords<Record>(bytes, kMostSearchResults);
}

// These dialogs are left with "关闭".
QDialogButtonBox* MakeOkClose(QDialog* dialog, const QString& okCaption)
{
    QDialogButtonBox* buttons = MakeOkCancel(dialog, okCaption);
    for (QAbstractButton* button : buttons->buttons())
        if (buttons->buttonRole(button) == QDialogButtonBox::RejectRole)
            button->setText("关闭");
    return buttons;
}

} // namespace

QStringList SplitSearchText(const QString& text)
{
    QStringList keywords;
    for (const QString& piece : TrimWhitespace(text).split(u'+')) {
        if (keywords.size() == kMaxKeywords)
            break;
        if (const QString keyword = TrimWhitespace(piece); !keyword.isEmpty())
            keywords << keyword;
    }
    return keywords;
}

QString SearchResultPath(SearchKind kind)
{
    return UserPath(kind == SearchKind::Texts ? "tmp/TxtFind.dat" : "tmp/NewsFind.dat");
}

bool search_results::Add(int source, const QString& path)
{
    constexpr qsizetype kLongestPath = 255;
    if (ToGbk(path).size() > kLongestPath)
        return false;
    if (source < 0)
        source = 0;
    text_search_record text{};
    text.type = int8_t(source);
    text.path = path;
    texts.push_back(text);
    news_search_record item{};
    item.category = int8_t(source);
    item.path = path;
    news.push_back(item);
    return true;
}

bool search_results::Save(SearchKind kind) const
{
    search_result_header header{};
    header.text = text;
    QByteArray bytes(BytesOfRecords(std::span(&header, 1)).toByteArray());
    bytes += kind == SearchKind::Texts ? BytesOfRecords(texts) : BytesOfRecords(news);
    return SaveFile(SearchResultPath(kind), bytes);
}

std::optional<search_results> ReadSearchResults(SearchKind kind)
{
    const std::optional<QByteArray> bytes = ReadFile(SearchResultPath(kind));
    if (!bytes || bytes->size() < qsizetype(sizeof(search_result_header)))
        return std::nullopt;
    search_results results;
    results.text = ParseLeadingRecords<search_result_header>(*bytes, 1).front().text.Text();
    const QByteArrayView hits = QByteArrayView(*bytes).sliced(sizeof(search_result_header));
    if (kind == SearchKind::Texts)
        results.texts = ReadHits<text_search_record>(hits);
    else
        results.news = ReadHits<news_search_record>(hits);
    return results;
}

std::optional<bool> RunTextSearch(SearchKind kind, const QStringList& scopeCaptions,
                                  const std::vector<search_place>& places, int steps, QStringList& keywords,
                                  QWidget* parent)
{
    CTextSearchDlg dialog(scopeCaptions.value(0), scopeCaptions.value(1), parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    keywords = dialog.Keywords();
    if (dialog.Scope() == 0) {
        RemoveFile(SearchResultPath(kind));
        return false;
    }
    search_results results;
    results.text = dialog.SearchText();
    if (!results.Save(kind))
        return std::nullopt;
    CProgressWnd progress(parent ? parent->window() : nullptr);
    progress.SetRange(0, steps);
    progress.SetText("正在检索，请稍等...");
    progress.GoModal();
    const CalcBusyScope busy;
    const auto hits = [&] { return int(kind == SearchKind::Texts ? results.texts.size() : results.news.size()); };
    for (const search_place& place : places) {
        if (!place.file.isEmpty()) {
            if (FileMatchesKeywords(place.file, keywords))
                results.Add(place.source, place.file);
            continue;
        }
        for (const QString& entry : ListFiles(place.directory, place.pattern)) {
            progress.SetText(Format("检索:%s %s \n共找到%d个文件", place.name, entry, hits()));
            progress.StepIt();
            // A cancelled search keeps the hits found so far for the results dialog.
            if (progress.PumpMessages(true)) {
                results.Save(kind);
                return std::nullopt;
            }
            const QString path = JoinPath(place.directory, entry);
            if (!entry.startsWith('.') && FileSize(path) > 0 && FileMatchesKeywords(path, keywords))
                results.Add(place.source, path);
        }
    }
    results.Save(kind);
    return hits() > 0;
}

CTextSearchDlg::CTextSearchDlg(const QString& scope0, const QString& scope1, QWidget* parent)
    : QDialog(parent), m_combo(new QComboBox), m_scopes{new QRadioButton(scope0), new QRadioButton(scope1)}
{
    setWindowTitle("资料检索");
    m_combo->setObjectName("search");
    m_combo->setEditable(true);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setMinimumContentsLength(24);
    const Profile user(UserPath("user.ini"));
    for (const QString& entry : ReadIniStringList(user, kHistoryKeys, kHistorySize))
        m_combo->addItem(entry.left(kLongestHistoryEntry));
    m_combo->setCurrentIndex(0);

    auto* scopes = new QGroupBox;
    auto* scopeColumn = new QVBoxLayout(scopes);
    for (int scope = 0; scope < 2; ++scope) {
        m_scopes[scope]->setObjectName(QString("scope%1").arg(scope));
        scopeColumn->addWidget(m_scopes[scope]);
    }
    m_scopes[g_settings.findRadio ? 1 : 0]->setChecked(true);

    auto* hint = new QLabel("选中位置用红色字显示,如果是全部基本资料,输入时用\"+\"表示相与关系.");
    hint->setWordWrap(true);
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel("输入股票代码名称或关键字:"));
    column->addWidget(m_combo);
    column->addWidget(hint);
    column->addWidget(scopes);
    column->addWidget(MakeOkCancel(this));
    setFixedSize(sizeHint());
}

int CTextSearchDlg::Scope() const
{
    return m_scopes[1]->isChecked() ? 1 : 0;
}

void CTextSearchDlg::accept()
{
    const QString text = TrimWhitespace(m_combo->currentText());
    if (text.isEmpty())
        return;
    m_text = text;
    m_keywords = SplitSearchText(text);
    g_settings.findRadio = Scope() == 1;

    QStringList items;
    for (int i = 0; i < m_combo->count(); ++i)
        items << m_combo->itemText(i);
    Profile user(UserPath("user.ini"));
    WriteIniStringList(user, kHistoryKeys, GetComboHistory(items, text.left(kLongestHistoryEntry), kHistorySize));
    // The save may wait for the folder while the events run, which may take the dialog away.
    const QPointer self(this);
    user.Save();
    if (self)
        QDialog::accept();
}

CSearchResultDlg::CSearchResultDlg(SearchKind kind, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_title(new QLabel("无检索结果")), m_list(MakeList({"来源", "文件名称"}, 1))
{
    setWindowTitle("检索结果");
    m_list->header()->setSectionsClickable(false);
    m_list->setColumnWidth(0, 120);
    const std::optional<search_results> results = ReadSearchResults(kind);
    if (results) {
        m_results = *results;
        m_title->setText("\"" + m_results.text + "\" 检索结果");
    }
    const std::vector<info_menu_entry> categories = g_infoMenu;
    const int localCount = int(categories.size());
    int row = 0;
    if (kind == SearchKind::Texts) {
        for (text_search_record& hit : m_results.texts) {
            if (hit.type < 0 || hit.type >= g_companyInfoSourceCount)
                hit.type = 0;
            AddRow(*m_list, {}, {"本地缓存", hit.path.Text()}, row++);
        }
    } else {
        for (news_search_record& hit : m_results.news) {
            // A category below the first is the first; one beyond the local ones, or none there, is the cache.
            hit.category = std::max<int8_t>(hit.category, 0);
            QString source = "本地缓存";
            if (hit.category < localCount)
                source = categories[size_t(hit.category)].caption;
            else
                hit.category = 0;
            AddRow(*m_list, {}, {source, hit.path.Text()}, row++);
        }
    }
    if (row > 0) {
        const int remembered = kind == SearchKind::Texts ? g_lastTextResultRow : g_lastNewsResultRow;
        QTreeWidgetItem* item = m_list->topLevelItem(std::clamp(remembered, 0, row - 1));
        m_list->setCurrentItem(item);
        m_list->scrollToItem(item);
    }
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* column = new QVBoxLayout(this);
    column->addWidget(m_title);
    column->addWidget(m_list);
    column->addWidget(MakeOkClose(this, "查看"));
    resize(520, 380);
}

void CSearchResultDlg::accept()
{
    const QTreeWidgetItem* row = m_list->currentItem();
    if (!row)
        return;
    m_chosen = RowValue(*row);
    (m_kind == SearchKind::Texts ? g_lastTextResultRow : g_lastNewsResultRow) = m_chosen;
    QDialog::accept();
}

CRecentSearchDlg::CRecentSearchDlg(QWidget* parent) : QDialog(parent), m_list(MakeList())
{
    setWindowTitle("最近检索设置");
    m_list->setObjectName("recentSearches");
    const QStringList titles = LoadRecentSearches();
    for (int row = 0; row < titles.size(); ++row)
        AddRow(*m_list, {}, {titles[row]}, kFirstRecentSearchFunction + row);
    m_list->setCurrentItem(m_list->topLevelItem(0));
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_list);
    column->addWidget(MakeOkClose(this, "开始检索"));
    resize(360, 300);
}

void CRecentSearchDlg::accept()
{
    const QTreeWidgetItem* row = m_list->currentItem();
    if (!row)
        return;
    m_result = RowValue(*row);
    QDialog::accept();
}
