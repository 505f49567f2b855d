#include "platform/web_pane.h"

#include "support/environment.h"

TEST(WebPaneNavigation, OnlyWebAddressesAreFollowedAndTheHostIsAskedAboutThose)
{
    WebPane pane;
    pane.Navigate(QUrl("http://127.0.0.1/index.html"));
    std::vector<QUrl> asked;
    pane.onNavigate = [&](const QUrl& address) {
        asked.push_back(address);
        return !address.path().contains("refused");
    };
    const std::pair<const char*, bool> cases[] = {
        {"https://127.0.0.1/a", true}, {"http://127.0.0.1/refused", false}, {"file:///etc/passwd", false},
        {"ftp://127.0.0.1/x", false},  {"javascript:alert(1)", false},      {"mailto:a@b.c", false},
    };
    for (const auto& [address, followed] : cases)
        EXPECT_EQ(pane.AcceptNavigation(QUrl(address)), followed) << address;
    EXPECT_EQ(asked.size(), 2U);

    // From a local page, local files may follow.
    pane.Navigate(QUrl::fromLocalFile(TestDirectory() + "advert.htm"));
    EXPECT_TRUE(pane.AcceptNavigation(QUrl::fromLocalFile(TestDirectory() + "second.htm")));
}
