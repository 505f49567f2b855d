#include "trading/window/settings/settings_pages.h"

#include "platform/field_caption.h"
#include "platform/field_texts.h"
#include "platform/files.h"
#include "platform/format.h"
#include "trading/controls/edit_helpers.h"
#include "trading/controls/password_confirm_dlg.h"
#include "trading/controls/trade_button.h"
#include "trading/controls/trade_dialog.h"
#include "trading/orders/order_form.h"
#include "trading/session/environment.h"
#include "trading/session/message_box.h"
#include "trading/window/settings/settings_file.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

#include <algorithm>

namespace {

constexpr int kBaseLength = 4;

template <typename Widget, typename... Arguments>
Widget* Named(const char* name, Arguments... arguments)
{
    auto* widget = new Widget(arguments...);
    widget->setObjectName(name);
    return widget;
}

// A text that does not fit stays as typed, and OK refuses it.
QLineEdit* NumberEdit(const char* name, InputClass inputClass, int maxLength)
{
    auto* edit = Named<QLineEdit>(name);
    ValidateEditInput(*edit, inputClass, 0, Misfit::Kept);
    edit->setMaxLength(maxLength);
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance('0') * (maxLength + 4));
    return edit;
}

// What an enabled field holds; a disabled one with a text that does not fit keeps the value in effect.
int64_t WholeNumberOf(const QLineEdit& edit, int64_t inEffect)
{
    return FitsInput(edit) ? ParseInt(edit.text()) : inEffect;
}

double NumberOf(const QLineEdit& edit, double inEffect)
{
    return FitsInput(edit) ? ParseDouble(edit.text()) : inEffect;
}

// "闲置 [  ] 分钟后锁定"
QWidget* Sentence(const QString& before, QWidget* input, const QString& after = {})
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins({});
    layout->addWidget(new QLabel(before));
    layout->addWidget(input);
    layout->addWidget(new QLabel(after), 1);
    return row;
}

QVBoxLayout* Column(QWidget* parent, std::initializer_list<QWidget*> widgets)
{
    auto* column = new QVBoxLayout(parent);
    for (QWidget* widget : widgets)
        column->addWidget(widget);
    return column;
}

QGroupBox* Box(const QString& title, std::initializer_list<QWidget*> widgets)
{
    auto* box = new QGroupBox(title);
    Column(box, widgets);
    return box;
}

void EnableWith(QCheckBox* check, QWidget* dependent)
{
    dependent->setEnabled(check->isChecked());
    QObject::connect(check, &QCheckBox::toggled, dependent, &QWidget::setEnabled);
}

void ExplainWhenTurnedOn(QCheckBox* check, const QString& text)
{
    QObject::connect(check, &QCheckBox::clicked, [text](bool on) {
        if (on)
            TradeMessageBox(text);
    });
}

class CSysParamPage : public CSettingsPage {
public:
    explicit CSysParamPage(trade_settings& shown) : m_shown(shown)
    {
        auto* layout =
            Column(this, {Sentence("闲置", m_lockTime, "分钟后锁定"), Sentence("委托查询超时时间", m_timeout, "秒"),
                          Sentence("行情刷新间隔时间", m_refresh, "秒")});
        for (const Option& option : m_options)
            layout->addWidget(option.check);
        layout->addStretch();
        layout->addWidget(MakeTradeButton("缺省设置", "defaults", this, [this] { RestoreDefaults(); }), 0,
                          Qt::AlignRight);
        (g_shellMode ? m_hideLock : m_linkToQuotes)->hide();
        connect(m_checkPassword, &QCheckBox::clicked, this, [this] { OnCheckPasswordClicked(); });
        Load();
    }

    void Save(trade_settings& settings) const override
    {
        for (const Option& option : m_options)
            settings.*option.value = option.check->isChecked();
        settings.idleLock = std::chrono::minutes(WholeNumberOf(*m_lockTime, settings.idleLock.count()));
        settings.answerTimeout = std::chrono::seconds(WholeNumberOf(*m_timeout, settings.answerTimeout.count()));
        settings.quoteRefresh = std::chrono::seconds(WholeNumberOf(*m_refresh, settings.quoteRefresh.count()));
    }

private:
    struct Option {
        QCheckBox* check;
        bool trade_settings::*value;
    };

    void Load()
    {
        for (const Option& option : m_options)
            option.check->setChecked(g_tradeSettings.*option.value);
        m_lockTime->setText(QString::number(g_tradeSettings.idleLock.count()));
        m_timeout->setText(QString::number(g_tradeSettings.answerTimeout.count()));
        m_refresh->setText(QString::number(g_tradeSettings.quoteRefresh.count()));
    }

    void OnCheckPasswordClicked()
    {
        if (m_checkPassword->isChecked())
            return;
        const QPointer self(this);
        m_checkPassword->setChecked(true);
        if (ConfirmTradePassword(ConfirmPurpose::ResetOrderCheck, this) && self)
            m_checkPassword->setChecked(false);
    }

    void RestoreDefaults()
    {
        const QPointer self(this);
        const Button answer = TradeMessageBox({.text = "确定使用缺省值吗?",
                                               .caption = "缺省确认",
                                               .buttons = TradeButtons::OkCancel,
                                               .icon = PromptIcon::Question});
        if (answer != Button::Ok || !self)
            return;
        // The save may wait for the folder while the events run, which may take the dialog away, and with it what
        // it shows: the defaults are written all the same.
        trade_settings shown = m_shown;
        const QString problem = RestoreSystemDefaults(shown) ? QString() : FileErrorText();
        if (self) {
            m_shown = shown;
            Load();
        }
        if (!problem.isEmpty())
            TellSettingsNotSaved(problem);
    }

    trade_settings& m_shown;
    QLineEdit* m_lockTime = NumberEdit("lockTime", InputClass::Digits, 3);
    QLineEdit* m_timeout = NumberEdit("timeout", InputClass::Digits, 3);
    QLineEdit* m_refresh = NumberEdit("quoteRefresh", InputClass::Digits, 3);
    QCheckBox* m_hideLock = Named<QCheckBox>("hideLock", "交易区隐藏时锁定交易");
    QCheckBox* m_checkPassword = Named<QCheckBox>("checkPassword", "每次买卖委托校验密码");
    QCheckBox* m_linkToQuotes = Named<QCheckBox>("linkToQuotes", "委托与行情联动");
    const std::vector<Option> m_options{
        {Named<QCheckBox>("autoConfirm", "输入六位代码后自动确认"), &trade_settings::autoConfirmCode},
        {m_hideLock, &trade_settings::lockWhenHidden},
        {m_checkPassword, &trade_settings::checkOrderPassword},
        {Named<QCheckBox>("cleanAfterOrder", "委托成功后清空填写信息"), &trade_settings::cleanAfterOrder},
        {Named<QCheckBox>("fillPrice", "点击买卖盘价格填写委托"), &trade_settings::fillPriceOnClick},
        {m_linkToQuotes, &trade_settings::linkToQuotes},
        {Named<QCheckBox>("openKeyboard", "登录和修改密码时自动打开密码键盘"), &trade_settings::openSoftKeyboard},
    };
};

class CPriceLimitPage : public CSettingsPage {
public:
    CPriceLimitPage()
    {
        const trade_settings& s = g_tradeSettings;
        m_use->setChecked(s.limitOrders);
        m_buyUp->setText(Format("%.2f", s.buyUpPercent));
        m_sellLow->setText(Format("%.2f", s.sellLowPercent));
        m_maxQuantity->setText(QString::number(s.maxQuantity));

        QGroupBox* prices = Box("委托价格(相对昨收价,0 至 10)",
                                {Sentence("买入上限:", m_buyUp, "%"), Sentence("卖出下限:", m_sellLow, "%")});
        QGroupBox* quantity = Box("单笔委托数量", {Sentence("上限:", m_maxQuantity, "股")});
        Column(this, {m_use, prices, quantity})->addStretch();
        EnableWith(m_use, prices);
        EnableWith(m_use, quantity);
        ExplainWhenTurnedOn(m_use,
                            "您已启用了交易系统中的价量限制功能,\r\n买卖界面委托单的价格和数量将受到设置参数的限制.");
    }

    void Save(trade_settings& settings) const override
    {
        settings.limitOrders = m_use->isChecked();
        settings.buyUpPercent = float(NumberOf(*m_buyUp, settings.buyUpPercent));
        settings.sellLowPercent = float(NumberOf(*m_sellLow, settings.sellLowPercent));
        settings.maxQuantity = int(WholeNumberOf(*m_maxQuantity, settings.maxQuantity));
    }

private:
    QCheckBox* m_use = Named<QCheckBox>("limitOrders", "启用价量限制");
    QLineEdit* m_buyUp = NumberEdit("buyUp", InputClass::Decimal, 7);
    QLineEdit* m_sellLow = NumberEdit("sellLow", InputClass::Decimal, 7);
    QLineEdit* m_maxQuantity = NumberEdit("maxQuantity", InputClass::Digits, 10);
};

class CAutoStrategyPage : public CSettingsPage {
public:
    CAutoStrategyPage()
    {
        m_trace->setChecked(g_tradeSettings.traceQuotes);
        ExplainWhenTurnedOn(m_trace,
                            "您已启用了交易系统中的委托价格自动跟盘功能,\r\n买卖界面的委托价将跟随行情刷新而变动,\r\n"
                            "买卖时请留意委托价格,以免造成损失.");
        auto* splitting = new QGroupBox("自动分仓");
        new QFormLayout(splitting);
        AddSplitting(*splitting, {"stock", "股票", "万股", kMaxStockBase, &trade_settings::stockSplitting});
        AddSplitting(*splitting, {"repo", "回购", "万张", kMaxRepoBase, &trade_settings::repoSplitting});
        AddSplitting(*splitting, {"bond", "债券", "万张", kMaxBondBase, &trade_settings::bondSplitting});
        Column(this,
               {Box("委托价格", {m_trace, Sentence("买入缺省价:", m_buyPrice), Sentence("卖出缺省价:", m_sellPrice)}),
                splitting})
            ->addStretch();
    }

    void Save(trade_settings& settings) const override
    {
        settings.traceQuotes = m_trace->isChecked();
        settings.buyPriceIndex = m_buyPrice->currentIndex();
        settings.sellPriceIndex = m_sellPrice->currentIndex();
        for (const Splitting& row : m_splittings)
            settings.*row.value = {
                row.use->isChecked(),
                int(std::clamp<int64_t>(WholeNumberOf(*row.base, (settings.*row.value).baseVolume), 1, row.maximum))};
    }

private:
    struct Splitting {
        const char* name;
        const char* kind;
        const char* unit;
        int maximum;
        order_splitting trade_settings::*value;
        QCheckBox* use = nullptr;
        QLineEdit* base = nullptr;
    };

    static QComboBox* PriceChoice(const char* name, int index, int fallback)
    {
        auto* combo = Named<QComboBox>(name);
        combo->addItems({"卖五", "卖四", "卖三", "卖二", "卖一", "买一", "买二", "买三", "买四", "买五", "现价", "空"});
        combo->setMaxVisibleItems(combo->count());
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : fallback);
        return combo;
    }

    void AddSplitting(QGroupBox& box, Splitting row)
    {
        const order_splitting& value = g_tradeSettings.*row.value;
        row.use = new QCheckBox(Format("启用%s自动分仓", row.kind));
        row.use->setObjectName(Format("%sSplitting", row.name));
        row.use->setChecked(value.enabled);
        row.base = NumberEdit("", InputClass::Digits, kBaseLength);
        row.base->setObjectName(Format("%sBase", row.name));
        row.base->setText(QString::number(std::clamp(value.baseVolume, 1, row.maximum)));
        SetRange(row.base, 1, row.maximum);
        QLineEdit* base = row.base;
        const int maximum = row.maximum;
        auto* input = new QWidget;
        auto* pair = new QHBoxLayout(input);
        pair->setContentsMargins({});
        pair->setSpacing(0);
        pair->addWidget(base);
        pair->addWidget(MakeSpinButtons(*base, [base, maximum](int steps) {
            if (FitsInput(*base))
                base->setText(QString::number(std::clamp<int64_t>(ParseInt(base->text()) + steps, 1, maximum)));
        }));
        QWidget* sentence = Sentence(Format("%s基量:", row.kind), input, row.unit);
        EnableWith(row.use, sentence);
        static_cast<QFormLayout*>(box.layout())->addRow(row.use, sentence);
        m_splittings.push_back(row);
    }

    QCheckBox* m_trace = Named<QCheckBox>("traceQuotes", "启用自动跟盘");
    QComboBox* m_buyPrice = PriceChoice("buyPrice", g_tradeSettings.buyPriceIndex, 4);
    QComboBox* m_sellPrice = PriceChoice("sellPrice", g_tradeSettings.sellPriceIndex, 5);
    std::vector<Splitting> m_splittings;
};

class CTreeStylePage : public CSettingsPage {
public:
    explicit CTreeStylePage(std::vector<function_entry> functions) : m_choices(std::move(functions))
    {
        auto* drawers = Named<QRadioButton>("drawerStyle", "抽屉式风格");
        (ReadStoredTreeStyle() != 0 ? m_tabs : drawers)->setChecked(true);
        m_follow->setChecked(g_tradeSettings.followFunctionGroup);

        m_choices.insert(m_choices.begin(), {FolderId::Stocks, {}, {}, PageId::Blank});
        for (const function_entry& choice : m_choices) {
            m_startPage->addItem(choice.page == PageId::Blank ? "空界面" : choice.folderName + "--" + choice.text);
            if (int(choice.page) == g_tradeSettings.startPage && int(choice.folder) == g_tradeSettings.startTab)
                m_startPage->setCurrentIndex(m_startPage->count() - 1);
        }
        m_shownStartPage = m_startPage->currentIndex();
        m_startPage->setDisabled(g_tradeSettings.startPageFixed);
        Column(this, {Box("功能树", {m_tabs, drawers}), m_follow, Sentence("初始界面:", m_startPage)})->addStretch();
    }

    void Save(trade_settings& settings) const override
    {
        settings.treeStyle = m_tabs->isChecked();
        settings.followFunctionGroup = m_follow->isChecked();
        // "空界面" stands for a start page that the file lacks too: only a choice of the user's is written.
        if (settings.startPageFixed || m_startPage->currentIndex() == m_shownStartPage)
            return;
        const function_entry& choice = m_choices[m_startPage->currentIndex()];
        settings.startPage = int(choice.page);
        settings.startTab = int(choice.folder);
        settings.startPageName = choice.text;
    }

private:
    std::vector<function_entry> m_choices;
    QRadioButton* m_tabs = Named<QRadioButton>("tabStyle", "标签页风格");
    QCheckBox* m_follow = Named<QCheckBox>("followFolder", "功能组切换时,联动委托功能");
    QComboBox* m_startPage = Named<QComboBox>("startPage");
    int m_shownStartPage = 0;
};

} // namespace

bool CSettingsPage::TakesFields() const
{
    return !FirstRefused();
}

void CSettingsPage::RefuseFields() const
{
    QLineEdit* edit = FirstRefused();
    if (!edit)
        return;
    if (const range* limits = RangeOf(edit)) {
        // A whole number out of the range fits the edit's rule, so the range is refused here.
        const QPointer field(edit);
        RefuseInput(edit, CaptionedRefusal(*edit, WholeNumberRangeText(limits->low, limits->high)),
                    PromptIcon::Warning);
        if (field)
            field->selectAll();
        return;
    }
    RefuseMisfit(*edit);
}

void CSettingsPage::SetRange(QLineEdit* edit, int low, int high)
{
    m_ranges.push_back({edit, low, high});
}

QLineEdit* CSettingsPage::FirstRefused() const
{
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        if (!edit->isEnabled() || edit->isReadOnly())
            continue;
        if (!FitsInput(*edit))
            return edit;
        if (const range* limits = RangeOf(edit)) {
            bool whole = false;
            const int value = edit->text().toInt(&whole);
            if (!whole || value < limits->low || value > limits->high)
                return edit;
        }
    }
    return nullptr;
}

const CSettingsPage::range* CSettingsPage::RangeOf(const QLineEdit* edit) const
{
    const auto found = std::ranges::find(m_ranges, edit, &range::edit);
    return found == m_ranges.end() ? nullptr : &*found;
}

CSettingsPage* MakeSysParamPage(trade_settings& shown)
{
    return new CSysParamPage(shown);
}

CSettingsPage* MakePriceLimitPage()
{
    return new CPriceLimitPage;
}

CSettingsPage* MakeAutoStrategyPage()
{
    return new CAutoStrategyPage;
}

CSettingsPage* MakeTreeStylePage(std::vector<function_entry> functions)
{
    return new CTreeStylePage(std::move(functions));
}
