#include "trading/orders/choice_dlg.h"

#include "trading/session/rules/code_rules.h"

#include <QBoxLayout>
#include <QLabel>

CChoiceDlg::CChoiceDlg(QWidget* parent) : CTradeDialog("请选择", parent)
{
    CTradeButton* shenzhen = MakeButton("深圳股票", "shenzhen", [this] { reject(); });
    CTradeButton* shanghai = MakeButton("上海股票", "shanghai", [this] { accept(); });
    QBoxLayout* column = MakeColumn();
    column->addWidget(new QLabel("客户端无法判断该股票的市场类型,请选择该股票所属市场:"));
    column->addLayout(MakeButtonRow({}, {shenzhen, shanghai}));
    for (CTradeButton* button : {shenzhen, shanghai})
        button->setAutoDefault(true);
    shenzhen->setFocus();
}

std::optional<int> ChooseMarket(QWidget* asker, const QString& code)
{
    if (const int market = GetCodeClass(code); market == kShenzhen || market == kShanghai)
        return market;
    Modal<CChoiceDlg> dialog(asker);
    const bool shanghai = dialog.Run();
    return dialog.Exists() ? std::optional(shanghai ? kShanghai : kShenzhen) : std::nullopt;
}
