#include "terminal/units/charts/info_titles_window.h"

#include "terminal/core/time/dates.h"
#include "terminal/workspace/main_window.h"

#include <QDialog>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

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

    void ShowTitles(const QString& caption, const auto& titles, int selected)
    {
        setWindowTitle(caption);
        m_titles->clear();
        for (const auto& title : titles) {
            auto* item = new QListWidgetItem(FormatDateWithWeekday(title.date) + "  " + title.title.Text(), m_titles);
            item->setData(Qt::UserRole, INFO_GetText(title));
        }
        m_titles->setCurrentRow(selected);
    }

private:
    QListWidget* m_titles = new QListWidget;
    QPlainTextEdit* m_text = new QPlainTextEdit;
};

} // namespace

void ShowMineInfo(const QString& securityName, std::span<const ext_info_title> titles, int selected)
{
    ShowToolWindow<InfoTitlesWindow>()->ShowTitles(securityName + " 信息地雷", titles, selected);
}

void ShowDiaryInfo(const QString& securityName, std::span<const ext_ggbw_title> titles, int selected)
{
    ShowToolWindow<InfoTitlesWindow>()->ShowTitles(securityName + " 投资日记", titles, selected);
}
