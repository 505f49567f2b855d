// The view "Grid" without a main frame, and what a user reads in it.
#pragma once

#include "support/prompt_script.h"
#include "support/ui.h"
#include "terminal/grid/commands.h"
#include "terminal/grid/quotes/grid_view.h"
#include "terminal/grid/quotes/hq_grid_unit.h"
#include "terminal/workspace/view_registry.h"

#include <QTest>

// Added to a fixture that has the securities.
template <typename Market>
class WithQuoteList : public Market {
protected:
    WithQuoteList() { RegisterGridCommands(g_commands); }
    ~WithQuoteList() override { g_viewRegistry.RemoveAll(); }

    // In front, in place of the one opened before.
    void Open(ListId list = {})
    {
        m_view = static_cast<CGridView*>(g_viewRegistry.AddView(kGridView));
        m_view->setParent(&m_window);
        m_view->setGeometry(0, 0, 1200, 500);
        m_view->show();
        ShowAndActivate(m_window);
        g_viewRegistry.SetActive(m_view);
        Grid().setFocus();
        Grid().SetListKind(list);
    }

    CHqGridUnit& Grid() const { return m_view->Grid(); }

    int ColumnOf(const QString& caption) const
    {
        const auto found = std::ranges::find(Grid().Columns(), caption, &GridColumn::caption);
        if (found == Grid().Columns().end())
            throw std::runtime_error("No column " + caption.toStdString());
        return int(found - Grid().Columns().begin());
    }

    // Of all rows.
    QStringList Texts(const QString& caption) const
    {
        QStringList texts;
        for (const GridRow& row : Grid().Rows())
            texts << Grid().GetCell(row, ColumnOf(caption)).text.trimmed();
        return texts;
    }

    void ClickCaption(const QString& caption) const
    {
        QTest::mouseClick(&Grid(), Qt::LeftButton, {}, Grid().CaptionRect(ColumnOf(caption)).center());
    }

    QWidget m_window;
    CGridView* m_view = nullptr;
};
