#include "trading/services/agreement_view.h"
#include "trading/services/bank_page.h"
#include "trading/services/web_user_bind_view.h"
#include "trading/session/settings/trade_settings.h"

#include <gtest/gtest.h>

namespace {

TEST(AgreementNames, OnlyAListWithACommaNamesAgreements)
{
    const struct {
        const char* setting;
        QStringList names;
    } cases[] = {
        {"", {}},
        {"创业板", {}},
        {"创业板,", {"创业板"}},
        {"创业板,风险警示", {"创业板", "风险警示"}},
        {"创业板,,风险警示", {"创业板"}},
    };
    for (const auto& [setting, names] : cases)
        EXPECT_EQ(AgreementNames(setting), names) << setting;
}

TEST(BankPasswords, TheBankModeNamesThePasswordsOrNothing)
{
    EXPECT_FALSE(PasswordsOfMode(-1));
    EXPECT_FALSE(PasswordsOfMode(4));
    const auto both = PasswordsOfMode(3);
    ASSERT_TRUE(both);
    EXPECT_TRUE(both->fund && both->bank);
    EXPECT_TRUE(PasswordsOfMode(1)->fund && !PasswordsOfMode(1)->bank);
    EXPECT_TRUE(!PasswordsOfMode(2)->fund && PasswordsOfMode(2)->bank);
    EXPECT_TRUE(!PasswordsOfMode(0)->fund && !PasswordsOfMode(0)->bank);
}

TEST(WebBinding, TheNameIsEscapedAndTheRestGoesAsItIs)
{
    const website_binding site{"http://site/check?", "WEBUSER", "WEBPASS", "WEBUID", "WEBYYB"};
    EXPECT_EQ(WebBindingAddress(site, "a&b=c d", "QUJD+/=", 12, "10000001"),
              "http://site/check?WEBUSER=a%26b%3Dc%20d&WEBPASS=QUJD+/=&WEBYYB=12&WEBUID=10000001");
}

} // namespace
