#include "terminal/app/dialogs/help.h"

#include "platform/desktop.h"
#include "terminal/app/app_commands.h"
#include "terminal/controls/widgets/scroll_text.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/quote_session/login/connect_config.h"
#include "terminal/workspace/launching.h"
#include "terminal/workspace/main_window.h"
#include "terminal/workspace/menus.h"
#include "terminal/workspace/view_registry.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>

namespace {

using KeyRows = std::vector<std::pair<QString, QString>>;

const KeyRows kTypedExamples = {
    {"600000 或 PFYX", "按代码或名称的拼音首字母找证券"},
    {"1 … 9", "各类证券的报价"},
    {"61 … 69", "涨幅排名"},
    {"81 … 89", "综合排名"},
    {"01 / 02", "成交明细 / 分价表"},
    {"91 … 99", "Ｋ线周期"},
    {"MACD、KDJ …", "切换指标"},
    {"JRHY、SHBK …", "行业、地区等板块"},
};

const KeyRows kCommonKeys = {
    {"Enter", "查看选中的证券"},
    {"Esc", "退出光标,或返回上一画面"},
    {"PageUp / PageDown", "翻页,或切换到上、下一只证券"},
    {"↑ / ↓", "移动选中行,或缩放Ｋ线"},
    {"← / →", "滚动栏目,或移动光标"},
};

// As radar_rules.cpp has them, by priority.
const KeyRows kRadarRules = {
    {"连续大量", "设定的分钟内,大量成交多于设定的次数"},
    {"停板预警", "现价到达或离开涨停价、跌停价"},
    {"价幅突破 / 跌破", "涨幅或跌幅越过设定的比率"},
    {"量比突破", "量比越过设定的倍数"},
    {"巨额成交", "最新一笔的金额达到门限值"},
    {"大量成交", "最新一笔达到流通盘的设定份额"},
    {"单笔异涨 / 异跌", "现价比上一次行情变动达到设定的比率"},
    {"低开长阳 / 高开长阴", "低开后上涨,或高开后下跌,达到昨收价的4%"},
    {"有大买盘 / 大卖盘", "五档买盘或卖盘之和越过流通盘的0.8%"},
    {"今日新高 / 新低", "最高价或最低价被刷新"},
};

KeyRows CommandKeys()
{
    KeyRows rows;
    for (const auto& [id, command] : g_commands.All())
        if (const QString key = CommandKeyText(command); !key.isEmpty() && !key.startsWith('.'))
            rows.emplace_back(key, command.text);
    const auto order = [](const auto& row) { return std::tuple(row.first.count('+'), row.first.size(), row.first); };
    std::ranges::sort(rows, {}, order);
    return rows;
}

QString Section(const QString& title, const KeyRows& rows)
{
    QString html = "<h3>" + title + "</h3><table cellpadding='2'>";
    for (const auto& [key, meaning] : rows)
        html +=
            "<tr><td width='170'><b>" + key.toHtmlEscaped() + "</b></td><td>" + meaning.toHtmlEscaped() + "</td></tr>";
    return html + "</table>";
}

class CHelpDlg : public QDialog {
public:
    explicit CHelpDlg(QWidget* parent) : QDialog(parent)
    {
        setWindowTitle("帮助说明书");
        auto* page = new QTextBrowser;
        page->setObjectName("page");
        page->setHtml(Section("键盘精灵:在任何画面直接输入,再按 Enter", kTypedExamples) +
                      Section("常用按键", kCommonKeys) + Section("快捷键", CommandKeys()) +
                      Section("市场雷达的信号", kRadarRules));
        (new QVBoxLayout(this))->addWidget(page);
        resize(520, 600);
    }
};

class CAboutDlg : public QDialog {
public:
    CAboutDlg() : QDialog(g_mainWindow)
    {
        setWindowTitle("关于");
        auto* emblem = new QLabel;
        emblem->setPixmap(QIcon(":/terminal/icons/terminal.svg").pixmap(56));
        auto* text = new QLabel(g_programTitle + "\n版本 V" + g_connectConfig.mainVersion + '\n' + g_brandName);
        text->setTextFormat(Qt::PlainText);
        auto* team = new CScrollTextDlg;
        team->setMinimumSize(team->sizeHint());

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        QPushButton* showTeam = buttons->addButton("协作团队", QDialogButtonBox::ActionRole);
        showTeam->setCheckable(true);
        connect(showTeam, &QPushButton::toggled, team, &QWidget::setVisible);
        if (!g_connectConfig.aboutUrl.isEmpty())
            connect(buttons->addButton("详细介绍", QDialogButtonBox::ActionRole), &QPushButton::clicked, this,
                    [] { OpenConfiguredPage(g_connectConfig.aboutUrl); });

        auto* head = new QHBoxLayout;
        head->setSpacing(14);
        head->addWidget(emblem);
        head->addWidget(text, 1);
        auto* column = new QVBoxLayout(this);
        column->setSizeConstraint(QLayout::SetFixedSize);
        column->addLayout(head);
        column->addWidget(team);
        column->addWidget(buttons);
        team->hide();
    }
};

} // namespace

void OpenHelp()
{
    if (g_connectConfig.helpUrl.isEmpty())
        ShowToolWindow<CHelpDlg>();
    else
        OpenConfiguredPage(g_connectConfig.helpUrl);
}

void OpenConfiguredPage(const QString& address)
{
    const QString page = ExpandStockUrl(address, g_stockTable->GetRecord(GetActiveViewStock()));
    if (!OpenWebAddress(page.contains("://") ? page : "http://" + page))
        ShowMessageBox("不能打开网页:\n" + page);
}

void RegisterHelpCommands(CommandRegistry& commands)
{
    const auto addPage = [&](int id, const QString& text, const QString& address,
                             std::vector<FunctionCode> codes = {}) {
        const auto open = [=] { OpenConfiguredPage(address); };
        if (!text.isEmpty() && !address.isEmpty())
            commands.Add({.id = id, .text = text, .functions = std::move(codes), .action = {open}});
    };
    const connect_config& config = g_connectConfig;
    addPage(CMD_VISIT_WEBSITE, config.corp.isEmpty() ? "访问网站" : config.corp, config.corpWeb);
    addPage(CMD_FORUM, "用户论坛", config.forumUrl, {{FunctionGroup::Frame, 937}});
    addPage(CMD_HELP_SITE, config.helpWebStr, config.helpWebUrl);
    addPage(CMD_CONTACT_SITE, config.emailStr, config.emailUrl);
    addPage(CMD_NEWS_SITE, config.addZxStr, config.addZxUrl);

    commands.Add({.id = CMD_HELP,
                  .text = "帮助说明书",
                  .key = Qt::Key_F1,
                  .icon = "help",
                  .functions = {{FunctionGroup::Frame, 936}},
                  .action = {OpenHelp}});
    commands.Add({.id = CMD_ABOUT, .text = "关于", .action = {[] { CAboutDlg().exec(); }}});
}
