#include "terminal/workspace/option_pages.h"

#include "platform/prompts.h"
#include "terminal/workspace/frame_events.h"
#include "terminal/workspace/main_window.h"
#include "terminal/workspace/view_registry.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

class CMyPropertySheet : public QDialog {
public:
    CMyPropertySheet(const std::vector<OptionPage*>& pages, int firstPage) : QDialog(g_mainWindow), m_pages(pages)
    {
        m_tabs->setObjectName("pages");
        for (OptionPage* page : pages)
            m_tabs->addTab(page, page->windowTitle());
        m_tabs->setCurrentIndex(firstPage);

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        auto* column = new QVBoxLayout(this);
        column->addWidget(m_tabs);
        column->addWidget(buttons);
    }

    void accept() override
    {
        if (const auto refused = std::ranges::find_if_not(m_pages, &OptionPage::Validate); refused != m_pages.end())
            return m_tabs->setCurrentWidget(*refused);
        {
            // One box for the pages that could not be saved: after a folder held elsewhere was waited for once, the
            // others are refused at once.
            const GatheredPrompts oneBox;
            std::ranges::for_each(m_pages, &OptionPage::Apply);
        }
        QDialog::accept();
    }

private:
    std::vector<OptionPage*> m_pages;
    QTabWidget* m_tabs = new QTabWidget(this);
};

} // namespace

bool RunOptionSheet(const QString& title, const std::vector<OptionPage*>& pages, int firstPage)
{
    CMyPropertySheet sheet(pages, firstPage);
    sheet.setWindowTitle(title);
    return sheet.exec() == QDialog::Accepted;
}

bool RunSystemOptions(const QString& firstPageName)
{
    std::vector<OptionPage*> pages;
    int firstPage = 0;
    for (const auto& makePage : g_optionPages) {
        pages.push_back(makePage());
        if (!firstPageName.isEmpty() && pages.back()->objectName() == firstPageName)
            firstPage = int(pages.size()) - 1;
    }
    if (!RunOptionSheet("系统设置", pages, firstPage))
        return false;
    emit FrameEvents::Instance().OptionsApplied();
    std::ranges::for_each(g_viewRegistry.Views(), &CTerminalView::ApplyColors);
    return true;
}
