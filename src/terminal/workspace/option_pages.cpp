#include "terminal/workspace/option_pages.h"

#include "platform/prompts.h"
#include "terminal/workspace/frame_events.h"
#include "terminal/workspace/main_window.h"
#include "terminal/workspace/view_registry.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

class CMyPropertySheet : public QDialog {
public:
    CMyPropertySheet(const std::vector<OptionPage*>& pages, int firstPage, bool& taken)
        : QDialog(g_mainWindow), m_pages(pages), m_taken(taken)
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
        // Every page is taken before the first write, which may wait for its folder while the events run: the sheet
        // may be closed or gone when it returns, and the settings are written all the same.
        std::vector<OptionPage::Write> writes;
        for (OptionPage* page : m_pages)
            if (OptionPage::Write write = page->Take())
                writes.push_back(std::move(write));
        m_taken = true;
        const QPointer self(this);
        {
            // One box for the pages that could not be saved: after a folder held elsewhere was waited for once, the
            // others are refused at once.
            const GatheredPrompts oneBox;
            for (const OptionPage::Write& write : writes)
                write();
        }
        if (self)
            QDialog::accept();
    }

private:
    std::vector<OptionPage*> m_pages;
    bool& m_taken;
    QTabWidget* m_tabs = new QTabWidget(this);
};

} // namespace

bool RunOptionSheet(const QString& title, const std::vector<OptionPage*>& pages, int firstPage)
{
    bool taken = false;
    // On the heap: a window that goes away during the wait of a write may take the sheet with it.
    const QPointer sheet(new CMyPropertySheet(pages, firstPage, taken));
    sheet->setWindowTitle(title);
    sheet->exec();
    delete sheet.data();
    return taken;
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
