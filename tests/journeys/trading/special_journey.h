// What the journeys of the special order pages share: waiting for the page, and reading its lists and the centre.
#pragma once

#include "journeys/trading/trading_journey.h"
#include "trading/controls/list/query_list_ctrl.h"
#include "trading/session/trade_session.h"

class SpecialJourney : public TradingJourney {
protected:
    // Until every expected prompt has come and the page is ready again.
    void Idle()
    {
        Settle();
        ASSERT_TRUE(Eventually([this] { return AllAnswered() && Page().IsReady() && !IsRequestBusy(); }));
        Settle();
    }

    static QStringList Column(const QString& list, int column)
    {
        auto& shown = Get<CQueryListCtrl>(list);
        QStringList cells;
        for (int row = 0; row < shown.RowCount(); ++row)
            cells << shown.GetCellText(row, column);
        return cells;
    }

    // That field of every request of the struct, oldest first.
    QStringList Sent(FieldId field, StructId id = StructId::Order)
    {
        QStringList values;
        for (const auto& request : Centre().Requests(id))
            values << request.Text(field);
        return values;
    }

    // Through the title bar's dialog, as the user adds an account; it becomes the current one.
    void LogInThroughTheTitleBar(const QString& account)
    {
        Answer("登录成功!");
        AddAccountInTheDialog(account);
        ASSERT_EQ(CurrentSession().account, account);
        Settle();
    }

    static std::string Prompts() { return PromptTexts().join('\n').toStdString(); }
    static bool Prompted(const QString& text)
    {
        return Eventually([&] { return PromptTexts().join('\n').contains(text); });
    }
};
