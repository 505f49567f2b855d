#include "terminal/units/charts/info_titles_window.h"

#include "terminal/core/settings/user_settings.h"
#include "terminal/core/time/dates.h"
#include "terminal/workspace/main_window.h"

#include <QDialog>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

constexpr char kMineCaption[] = " 信息地雷";
constexpr char kDiaryCaption[] = " 投资日记";

class InfoTitlesWindow : public QDialog {
public:
    explicit InfoTitlesWindow(QWidget* parent) : QDialog(parent)
    {
        m_titles->setObjectName("titles");
        m_text->setObjectName("text");
        m_text->setReadOnly(true);
        m_text->setPlaceholderText("暂无内容");
        auto* splitter = new QSplitter(Qt::Vertical);
        splitter->addWidget(m_titles);
        splitter->addWidget(m_text);
        (new QVBoxLayout(this))->addWidget(splitter);
        connect(m_titles, &QListWidget::currentItemChanged, this, [this](const QListWidgetItem* item) {
            m_text->setPlainText(item ? item->data(Qt::UserRole).toString() : QString());
        });
        resize(560, 420);
    }

    // The one that is open, or null.
    static InfoTitlesWindow* Open() { return s_open && s_open->isVisible() ? s_open.data() : nullptr; }

    static InfoTitlesWindow& Show() { return *(s_open = ShowToolWindow<InfoTitlesWindow>()); }

    void ShowTitles(const QString& caption, const auto& titles, int selected)
    {
        setWindowTitle(caption);
        m_titles->clear();
        const std::vector<QString> texts = INFO_GetTexts(titles);
        for (size_t i = 0; i < texts.size(); ++i)
            (new QListWidgetItem(TextOf(titles[i]), m_titles))->setData(Qt::UserRole, texts[i]);
        m_titles->setCurrentRow(selected);
    }

    // Titles of the same kind only: the caption ends with the kind's name.
    void FollowTitles(const QString& caption, const auto& titles, const char* kind)
    {
        if (!windowTitle().endsWith(kind) || (windowTitle() == caption && Shows(titles)))
            return;
        ShowTitles(caption, titles, -1);
    }

private:
    static QString TextOf(const auto& title) { return FormatDateWithWeekday(title.date) + "  " + title.title.Text(); }

    bool Shows(const auto& titles) const
    {
        if (std::ssize(titles) != m_titles->count())
            return false;
        for (int row = 0; const auto& title : titles)
            if (m_titles->item(row++)->text() != TextOf(title))
                return false;
        return true;
    }

    static inline QPointer<InfoTitlesWindow> s_open;
    QListWidget* m_titles = new QListWidget;
    QPlainTextEdit* m_text = new QPlainTextEdit;
};

} // namespace

void ShowMineInfo(const QString& securityName, std::span<const ext_info_title> titles, int selected)
{
    InfoTitlesWindow::Show().ShowTitles(securityName + kMineCaption, titles, selected);
}

void ShowDiaryInfo(const QString& securityName, std::span<const ext_ggbw_title> titles, int selected)
{
    InfoTitlesWindow::Show().ShowTitles(securityName + kDiaryCaption, titles, selected);
}

void FollowMineInfo(const QString& securityName, std::span<const ext_info_title> titles)
{
    if (InfoTitlesWindow* window = InfoTitlesWindow::Open(); window && g_settings.actTogether)
        window->FollowTitles(securityName + kMineCaption, titles, kMineCaption);
}

void FollowDiaryInfo(const stock_code_record& security)
{
    if (InfoTitlesWindow* window = InfoTitlesWindow::Open(); window && g_settings.actTogether)
        window->FollowTitles(security.Name() + kDiaryCaption, INFO_GetGGBWTitle(security.market, security.Code()),
                             kDiaryCaption);
}
