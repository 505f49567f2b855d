#include "trading/login/security/security_entry.h"

#include "platform/field_caption.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "trading/controls/code_digit.h"
#include "trading/controls/edit_helpers.h"
#include "trading/controls/safe_edit.h"
#include "trading/session/environment.h"
#include "trading/session/settings/trade_settings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>

namespace {

constexpr QSize kDigitCell{15, 22};
constexpr QColor kCodeBackground{192, 192, 192};

} // namespace

CVerifyCodePicture::CVerifyCodePicture(QWidget* parent) : QWidget(parent)
{
    setFixedSize(kDigits * kDigitCell.width(), kDigitCell.height());
}

void CVerifyCodePicture::Renew()
{
    m_code.clear();
    QPainter painter(&m_strokes);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.4));
    for (int i = 0; i < kDigits; ++i) {
        const int digit = QRandomGenerator::system()->bounded(10);
        m_code += QString::number(digit);
        DrawCodeDigit(painter, QRect({i * kDigitCell.width(), 0}, kDigitCell), digit);
    }
    update();
}

void CVerifyCodePicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kCodeBackground);
    painter.drawPicture(0, 0, m_strokes);
}

CSecurityEntry::CSecurityEntry(QWidget* dialog, CSafeEdit* secret, QWidget* manageButton)
    : m_mode(new QComboBox(dialog)), m_code(new QLineEdit(dialog)), m_secret(secret),
      m_picture(new CVerifyCodePicture(dialog)), m_manageButton(manageButton)
{
    m_mode->setObjectName("securityMode");
    m_picture->setObjectName("verifyPicture");
    m_code->setObjectName("verifyCode");
    m_code->setMaxLength(CVerifyCodePicture::kDigits);
    SwitchImeOff(*m_code);

    const Profile broker(BranchConfigPath());
    m_mode->addItem("KorvaneSSL", int(SecurityMode::VerificationCode));
    if (broker.Int("SECURE", "AuthPass"))
        m_mode->addItem("认证口令", int(SecurityMode::PassPhrase));
    if (broker.Int("SECURE", "KQVCA"))
        m_mode->addItem("CA证书", int(SecurityMode::Certificate));
    m_mode->setVisible(m_mode->count() > 1 || broker.Int("SECURE", "AqfsCombo", 1));
    if (const int last = TradeSettingsFile().Int("other", "LASTSECURE"); last > 0 && last < m_mode->count())
        m_mode->setCurrentIndex(last);

    connect(m_mode, &QComboBox::activated, this, &CSecurityEntry::ApplyMode);
    ApplyMode();
}

void CSecurityEntry::AddRow(QGridLayout& grid, int row) const
{
    auto* inputs = new QHBoxLayout;
    inputs->setSpacing(2);
    inputs->addWidget(m_mode);
    for (QLineEdit* edit : {m_code, static_cast<QLineEdit*>(m_secret)}) {
        edit->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        inputs->addWidget(edit, 1);
    }
    grid.addWidget(new QLabel(m_mode->isHidden() ? "验 证 码:" : "安全方式:"), row, 0, Qt::AlignRight);
    grid.addLayout(inputs, row, 1);
    grid.addWidget(m_picture, row, 2, Qt::AlignHCenter);
    grid.addWidget(m_manageButton, row, 2);
    grid.setRowMinimumHeight(row, m_manageButton->sizeHint().height());
}

SecurityMode CSecurityEntry::Mode() const
{
    return SecurityMode(m_mode->currentData().toInt());
}

std::optional<input_problem> CSecurityEntry::Check()
{
    if (Mode() != SecurityMode::VerificationCode) {
        // The secret's caption is the mode chosen before it.
        if (!m_secret->IsEmpty())
            return m_secret->Fits() ? std::nullopt
                                    : std::optional(input_problem{
                                          m_secret, NamedRefusal(m_mode->currentText(), m_secret->RefusalText())});
        return input_problem{m_secret, Mode() == SecurityMode::PassPhrase ? "请输入认证口令!" : "请输入证书密码!"};
    }
    if (m_code->text().isEmpty())
        return input_problem{m_code, "请输入验证码!"};
    if (m_code->text() == m_picture->Code())
        return std::nullopt;
    RenewCode();
    return input_problem{m_code, "验证码不匹配,请重新输入!"};
}

void CSecurityEntry::RenewCode()
{
    m_picture->Renew();
    m_code->clear();
}

void CSecurityEntry::RememberMode(SecurityMode mode) const
{
    // Kept for the run when the file cannot take it. The user hears of it unless he was told already that the
    // settings are kept for the run: those of the account, saved earlier in the same login, fail in the same way.
    const bool told = HasUnsavedTradeSettings();
    Profile file = TradeSettingsFile();
    file.SetInt("other", "LASTSECURE", m_mode->findData(int(mode)));
    if (!SaveTradeSettingsFile(std::move(file)) && !told)
        TellSettingsNotSaved(FileErrorText());
}

void CSecurityEntry::ApplyMode()
{
    const bool byCode = Mode() == SecurityMode::VerificationCode;
    m_code->setVisible(byCode);
    m_picture->setVisible(byCode);
    m_secret->setVisible(!byCode);
    m_manageButton->setVisible(Mode() == SecurityMode::Certificate);
    m_secret->Clear();
    RenewCode();
    (byCode ? m_code : m_secret)->setFocus();
}
