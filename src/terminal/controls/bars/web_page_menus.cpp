#include "terminal/controls/bars/web_page_menus.h"

#include <QMenu>
#include <QMenuBar>

void InsertWebPageMenus(QMenuBar& bar, QAction* before, const std::function<void(const web_page&)>& open)
{
    for (const web_page_list& list : g_webPageLists) {
        if (list.pages.empty())
            continue;
        auto* menu = new QMenu(list.title, &bar);
        for (const web_page& page : list.pages) {
            if (page.url.isEmpty())
                menu->addSeparator();
            else
                menu->addAction(page.caption, menu, [open, page] { open(page); });
        }
        bar.insertMenu(before, menu);
    }
}
