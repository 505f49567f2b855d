#include "trading/login/notice_dlg.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "trading/controls/trade_dialog.h"
#include "trading/session/environment.h"
#include "trading/session/settings/trade_settings.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

constexpr char kSection[] = "Other";
constexpr QSize kNoticeSize{520, 360};

struct notice_keys {
    const char* putOff;
    const char* date;
};

notice_keys KeysOf(NoticeKind kind)
{
    constexpr notice_keys keys[] = {
        {"URGENTPERDAY", "URGENTDATE"}, {"CALLBOARDPERDAY", "CALLBOARDDATE"}, {"URLINFOPERDAY", "URLDATE"}};
    return keys[int(kind)];
}

class CNoticeDlg : public CTradeDialog {
public:
    CNoticeDlg(const trade_notice& notice, bool putOff, QWidget* parent) : CNoticeDlg(notice.title, notice.text, parent)
    {
        const int date = notice.endDate;
        auto* endDate =
            new QLabel(Format("此公告在%4d年%d月%d日以后不再提示", date / 10000, date / 100 % 100, date % 100));
        endDate->setObjectName("endDate");
        m_putOff = new QCheckBox("今日不再提示");
        m_putOff->setObjectName("notAgainToday");
        m_putOff->setChecked(putOff);
        CTradeButton* close = MakeOkButton("关 闭");
        m_column->addLayout(MakeButtonRow({endDate}, {m_putOff, close}));
        close->setFocus();
        resize(kNoticeSize);
    }

    CNoticeDlg(const QString& disclosure, const QRect& area, QWidget* parent)
        : CNoticeDlg("风险揭示", disclosure, parent)
    {
        m_column->addLayout(MakeButtonRow({}, {MakeOkButton(), MakeCancelButton()}));
        setGeometry(area);
    }

    bool IsPutOff() const { return m_putOff->isChecked(); }

private:
    CNoticeDlg(const QString& title, const QString& text, QWidget* parent) : CTradeDialog(title, parent)
    {
        setObjectName("notice");
        SetDraggable();
        auto* view = new QPlainTextEdit(text);
        view->setObjectName("text");
        view->setReadOnly(true);
        m_column->addWidget(view, 1);
    }

    QBoxLayout* m_column = new QVBoxLayout(this);
    QCheckBox* m_putOff = nullptr;
};

} // namespace

bool ShouldShowToday(NoticeKind kind)
{
    return !IsPutOff(kind) || TradeSettingsFile().Int(kSection, KeysOf(kind).date) != Clock::Today();
}

bool IsPutOff(NoticeKind kind)
{
    return TradeSettingsFile().Int(kSection, KeysOf(kind).putOff) != 0;
}

void SetPutOff(NoticeKind kind, bool putOff)
{
    // What the file cannot take holds for the run, and the user is told why.
    Profile file = TradeSettingsFile();
    file.SetInt(kSection, KeysOf(kind).putOff, putOff);
    file.SetText(kSection, KeysOf(kind).date, putOff ? QString::number(Clock::Today()) : "");
    if (!SaveTradeSettingsFile(std::move(file)))
        TellSettingsNotSaved(FileErrorText());
}

void ShowNotice(NoticeKind kind, const trade_notice& notice, QWidget* parent)
{
    Modal<CNoticeDlg> dialog(notice, IsPutOff(kind), parent);
    dialog.Run();
    if (dialog.Exists())
        SetPutOff(kind, dialog->IsPutOff());
}

void ShowNoticeOfDay(NoticeKind kind, const trade_notice& notice, QWidget* parent)
{
    if (ShouldShowToday(kind))
        ShowNotice(kind, notice, parent);
}

bool AcceptRiskNotice(const QString& path, const QRect& area, QWidget* parent)
{
    const std::optional<QByteArray> text = ReadFile(path);
    if (!text)
        return true;
    return Modal<CNoticeDlg>(FromGbk(*text) + Clock::Now().date().toString("yyyy年MM月dd日"), area, parent).Run();
}
