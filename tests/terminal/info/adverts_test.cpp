#include "terminal/info/adverts.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "support/terminal/securities.h"
#include "support/ui.h"
#include "terminal/core/common/directories.h"

#include <QLabel>

using namespace testing;

using Adverts = SecuritiesTest;

TEST(AdvertColours, RgbTextsAndTheirFaults)
{
    EXPECT_EQ(ParseRgbText(u"RGB(220,234,245)"), 220U | 234U << 8 | 245U << 16);
    EXPECT_EQ(ParseRgbText(u" RGB( 1, 2, 300 )"), 1U | 2U << 8 | (300U & 0xFF) << 16);
    EXPECT_EQ(ParseRgbText(u"RGB(1,2)"), std::nullopt);
    EXPECT_EQ(ParseRgbText(u"blue"), std::nullopt);
}

TEST_F(Adverts, ButtonsAreWebPagesOrFilesOfTheCacheAndNothingElse)
{
    SaveFile(HqCachePath("neednote.dat"),
             ToGbk(u"[F10]\r\nADSTR1=第一行\r\n[VITAL]\r\nADVERT_BUTTON_NUM=7\r\n"
                   "ADVERT_BUTTON_TXT01=网上开户\r\nADVERT_BUTTON_URL01=http://127.0.0.1/open\r\n"
                   "ADVERT_BUTTON_TXT02=新品\r\nADVERT_BUTTON_URL02=promo.htm\r\nADVERT_BUTTON_TXTCOR02=0x00ff00\r\n"
                   "ADVERT_BUTTON_TXT03=越界\r\nADVERT_BUTTON_URL03=..\\..\\secret.htm\r\n"
                   "ADVERT_BUTTON_TXTCOR03=ff0000\r\nADVERT_BUTTON_TXT04=四\r\nADVERT_BUTTON_TXTCOR04=0x12345678\r\n"
                   "ADVERT_BUTTON_TXT05=五\r\nADVERT_BUTTON_TXTCOR05=zz\r\nADVERT_BUTTON_TXT06=六\r\n"));
    LoadAdvertButtons();
    EXPECT_EQ(g_f10AdvertText1, "第一行");
    ASSERT_EQ(g_advertButtons.size(), 5U);
    EXPECT_EQ(g_advertButtons[0].url, "http://127.0.0.1/open");
    EXPECT_EQ(g_advertButtons[0].colour, 0x0000ffU);
    EXPECT_EQ(g_advertButtons[1].url, QUrl::fromLocalFile(HqCachePath("promo.htm")).toString());
    EXPECT_EQ(g_advertButtons[1].colour, 0x00ff00U);
    EXPECT_EQ(g_advertButtons[2].url, "");
    // The colour is hexadecimal with or without its prefix, of eight characters at most.
    EXPECT_EQ(g_advertButtons[2].colour, 0xff0000U);
    EXPECT_EQ(g_advertButtons[3].colour, 0x123456U);
    EXPECT_EQ(g_advertButtons[4].colour, 0U);

    // Only an address that starts so goes to the browser; one that merely contains it is nothing.
    EXPECT_TRUE(IsWebAdvertAddress("HTTPS://127.0.0.1/a"));
    EXPECT_FALSE(IsWebAdvertAddress("file:///tmp/x?http://127.0.0.1"));
    OpenAdvert("file:///etc/passwd?http://127.0.0.1/", "x", {100, 100});
    OpenAdvert("javascript:http://x", "x", {100, 100});
    EXPECT_TRUE(DesktopRequests().empty());
}

TEST_F(Adverts, PopupsOutOfDateAreDroppedAndAMalformedColourTakesItsDefault)
{
    SaveFile(HqCachePath("needad.dat"),
             ToGbk(u"[AdHead]\r\nAdNum=3\r\nAdMinRandPopTime=0\r\nAdMaxRandPopTime=5\r\nGUID=7\r\n"
                   "[Ad1]\r\nAdName=一\r\nAdContent=甲<br>乙\r\nAdFontRGB=RGB(1,2,3)\r\nAdLastTime=20240612\r\n"
                   "[Ad2]\r\nAdName=二\r\nAdLastTime=20240611\r\n"
                   "[Ad3]\r\nAdName=三\r\nAdFontRGB=bad\r\nAdStaySeconds=0\r\nAdLastTime=20991231\r\n"));
    LoadPopupAds();
    ASSERT_EQ(g_popupAds.adverts.size(), 2U);
    EXPECT_EQ(g_popupAds.minMinutes, 1);
    EXPECT_EQ(g_popupAds.maxMinutes, 5);
    EXPECT_EQ(g_popupAds.stamp, 7);
    EXPECT_EQ(g_popupAds.adverts[0].content, "甲\r\n乙");
    EXPECT_EQ(g_popupAds.adverts[0].textColour, 0x030201U);
    EXPECT_EQ(g_popupAds.adverts[1].name, "三");
    EXPECT_EQ(g_popupAds.adverts[1].textColour, 0U); // RGB(0,0,0), not the first advert's
    EXPECT_EQ(g_popupAds.adverts[1].staySeconds, 1);
    EXPECT_EQ(g_popupAds.adverts[1].backColour1, 220U | 234U << 8 | 245U << 16);

    QRandomGenerator random(1);
    for (int i = 0; i < 20; ++i) {
        const int minutes = NextPopupMinutes(g_popupAds, random);
        EXPECT_TRUE(minutes >= 1 && minutes < 5) << minutes;
    }
    g_popupAds.maxMinutes = 1;
    EXPECT_EQ(NextPopupMinutes(g_popupAds, random), 1);
}

// The server's name for a pop-up is shown as it is written, markup and all.
TEST_F(Adverts, APopupsNameShowsItsMarkupAsCharacters)
{
    const QString name = "<b style=\"font-size:40px\">通知</b>";
    SaveFile(HqCachePath("needad.dat"), ToGbk("[AdHead]\r\nAdNum=1\r\nAdMinRandPopTime=2\r\nAdMaxRandPopTime=2\r\n"
                                              "[Ad1]\r\nAdName=" +
                                              name + "\r\nAdContent=正文\r\nAdLastTime=20991231\r\n"));
    LoadPopupAds();
    QWidget frame;
    ShowAdvertsOn(&frame);
    Clock::Advance(std::chrono::minutes(2));
    ASSERT_TRUE(Eventually([] { return FindWidget("popupTitle"); }));
    const auto& title = Get<QLabel>("popupTitle");
    EXPECT_EQ(title.text(), name);
    EXPECT_GE(title.sizeHint().width(), title.fontMetrics().horizontalAdvance(name));
    title.window()->close();
}
