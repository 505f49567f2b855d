// Journeys through the order pages: a page opened on a code, orders typed, and what the centre received.
#pragma once

#include "journeys/trading/trading_journey.h"
#include "platform/clock.h"
#include "trading/pages/page_table.h"

#include <QLineEdit>

class OrderJourney : public TradingJourney {
protected:
    void Open(PageId id, const QString& code)
    {
        OpenPage(id, "委托");
        Idle();
        TypeKeys(code);
        Idle();
    }

    void Idle()
    {
        Settle();
        ASSERT_TRUE(Eventually([this] { return AllAnswered() && Page().IsReady() && !IsRequestBusy(); }));
        Settle();
    }

    void Order(const QString& quantity)
    {
        Type("quantity", quantity);
        Press(Qt::Key_Return);
        Idle();
    }

    QStringList Sent(FieldId field)
    {
        QStringList values;
        for (const auto& request : Centre().Requests(StructId::Order))
            values << request.Text(field);
        return values;
    }

    // Each gets the page's message, and nothing is sent. Within `root` for a page with more than one form.
    void RefuseDoubtfulInputs(QWidget* root = nullptr)
    {
        for (const auto& [price, quantity, prompt] : std::vector<std::array<QString, 3>>{{"", "100", "请输入交易价格!"},
                                                                                         {"0", "100", "价格无效"},
                                                                                         {"10.123", "100", "价格无效"},
                                                                                         {"10", "", "请输入交易数量!"},
                                                                                         {"10", "0", "数量无效"}}) {
            Get<QLineEdit>("price", root).setText(price);
            Get<QLineEdit>("quantity", root).setText(quantity);
            Answer(prompt);
            Click("submit", root);
            Idle();
        }
    }

    static QString Price() { return Get<QLineEdit>("price").text(); }

    practice::centre::Customer& CustomerOf(const QString& account)
    {
        const auto found = std::ranges::find_if(Centre().Customers(),
                                                [&](const auto& customer) { return customer.Account() == account; });
        EXPECT_NE(found, Centre().Customers().end()) << account.toStdString();
        return *found;
    }
    static std::string Prompts() { return PromptTexts().join('\n').toStdString(); }

    // Once a fault has closed the line, until it is made again.
    void AwaitNewLine()
    {
        Clock::Advance(g_serverOptions.reconnectInterval);
        ASSERT_TRUE(Eventually([] { return MainSession().IsLoggedIn() && MainSession().IsIdle(); }));
        Idle();
    }

    // The real confirmation of that caption, with the trading password that the settings want after it. The script
    // answers the boxes that follow, the contract number among them.
    struct confirmation_with_password {
        WhenShown confirmation, password;
    };
    static std::unique_ptr<confirmation_with_password> ConfirmWithTradePassword(const QString& caption)
    {
        g_tradeSettings.checkOrderPassword = true;
        SetPromptHandler({});
        return std::unique_ptr<confirmation_with_password>(new confirmation_with_password{
            WhenShown(caption, [](QWidget& box) { ClickButton("确定", &box); }), WhenShown("密码确认", [](QWidget&) {
                StartPromptScript();
                Answer("证券系统返回的合同号:");
                TypeKeys(kPracticePassword);
                Press(Qt::Key_Return);
            })});
    }
};
