#include "trading/window/settings/trade_settings_dlg.h"

#include "libs/skin/color_label.h"
#include "platform/files.h"
#include "trading/controls/trade_dialog.h"
#include "trading/window/settings/settings_file.h"
#include "trading/window/settings/settings_pages.h"

#include <QDialog>
#include <QGridLayout>
#include <QListWidget>
#include <QStackedWidget>

namespace {

constexpr int kListWidth = 96;
constexpr int kEntryHeight = 26;

class CTradeSettingsDlg : public CTradeDialog {
public:
    CTradeSettingsDlg(const trade_settings& shown, const std::vector<function_entry>& functions, QWidget* parent)
        : CTradeDialog("交易系统设置", parent), m_shown(shown)
    {
        m_list->setObjectName("settingsPages");
        m_list->setFixedWidth(kListWidth);
        AddPage(" 系统参数 ", "系统参数", MakeSysParamPage(m_shown));
        AddPage(" 价量限制 ", "价量限制", MakePriceLimitPage());
        AddPage(" 自动策略 ", "自动策略", MakeAutoStrategyPage());
        AddPage(" 界面风格 ", "显示风格(部分设置重启后生效)", MakeTreeStylePage(functions));

        auto* caption = new CCaptionStatic;
        connect(m_list, &QListWidget::currentRowChanged, this, [=, this](int row) {
            m_stack->setCurrentIndex(row);
            caption->setText(m_captions.value(row));
        });
        m_list->setCurrentRow(0);

        auto* grid = new QGridLayout(this);
        grid->addWidget(m_list, 0, 0, 2, 1);
        grid->addWidget(caption, 0, 1);
        grid->addWidget(m_stack, 1, 1);
        grid->addLayout(MakeButtonRow({}, {MakeOkButton(), MakeCancelButton()}), 2, 0, 1, 2);
        grid->setRowStretch(1, 1);
        grid->setSizeConstraint(QLayout::SetFixedSize);
    }

    void accept() override
    {
        for (size_t i = 0; i < m_pages.size(); ++i)
            if (!m_pages[i]->TakesFields()) {
                m_list->setCurrentRow(int(i));
                return m_pages[i]->RefuseFields();
            }
        CTradeDialog::accept();
    }

    // The values that the pages showed, with the defaults that were written meanwhile.
    const trade_settings& Shown() const { return m_shown; }

    trade_settings Settings() const
    {
        trade_settings settings = m_shown;
        for (const CSettingsPage* page : m_pages)
            page->Save(settings);
        return settings;
    }

private:
    void AddPage(const QString& entry, const QString& caption, CSettingsPage* page)
    {
        (new QListWidgetItem(entry, m_list))->setSizeHint({0, kEntryHeight});
        m_captions << caption;
        m_pages.push_back(page);
        m_stack->addWidget(page);
    }

    trade_settings m_shown;
    QListWidget* m_list = new QListWidget;
    QStackedWidget* m_stack = new QStackedWidget;
    QStringList m_captions;
    std::vector<CSettingsPage*> m_pages;
};

} // namespace

void RunTradeSettingsDlg(const std::vector<function_entry>& functions, QWidget* parent)
{
    // The pages show what the file holds now, which the other program of the installation may have changed.
    const trade_settings shown = StoredTradeSettings();
    Modal<CTradeSettingsDlg> dialog(shown, functions, parent);
    if (dialog.Run() && !SaveTradeSettings(dialog->Shown(), dialog->Settings()))
        TellSettingsNotSaved(FileErrorText());
}
