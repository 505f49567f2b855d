#include "terminal/info/assist_page.h"

#include "support/environment.h"
#include "support/prompt_script.h"
#include "terminal/controls/draw/draw_kit.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

TEST(AssistPage, TheAddressGetsTheNameAndTheDigestButNeverTheClearPassword)
{
    struct Case {
        const char* address;
        const char* user;
        const char* expected;
    };
    const Case cases[] = {
        {"http://h/login?u=kqv_username&p=kqv_md5password", "GUEST",
         "http://h/login?u=GUEST&p=5F4DCC3B5AA765D61D8327DEB882CF99"},
        {"http://h/login?u=kqv_username&p=kqv_password", "a&b=c d", "http://h/login?u=a%26b%3Dc%20d&p=kqv_password"},
        {"http://h/plain", "GUEST", "http://h/plain"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(ExpandAssistUrl(test.address, test.user, "password"), test.expected) << test.address;
}

TEST(AssistPage, TheFormScriptCarriesTheValuesAsDataOnly)
{
    const std::vector<assist_form_field> fields = {{assist_form_field::TextInput, "user"},
                                                   {assist_form_field::TextInput, "pass"},
                                                   {assist_form_field::Form, "login"}};
    const QString hostile = "\"});alert(1);//";
    const QString script = MakeFormFillScript(fields, "张三", hostile);
    const qsizetype open = script.lastIndexOf("})([");
    ASSERT_GT(open, 0);
    const QString data = script.mid(open + 3).chopped(2);
    const QJsonArray parsed = QJsonDocument::fromJson(data.toUtf8()).array();
    ASSERT_EQ(parsed.size(), 3);
    EXPECT_EQ(parsed[0]["value"].toString(), "张三");
    EXPECT_EQ(parsed[1]["value"].toString(), hostile);
    EXPECT_EQ(parsed[2]["type"].toInt(), 2);
    EXPECT_EQ(parsed[2]["value"].toString(), "");
}

TEST(AssistPage, ThePasswordGoesOnlyToTheConfiguredSite)
{
    const QUrl configured("http://127.0.0.1:8080/index.html?user=x");
    struct Case {
        const char* address;
        bool same;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/login.html", true}, {"http://127.0.0.1:8081/index.html", false},
        {"https://127.0.0.1:8080/", false},         {"http://evil.example:8080/", false},
        {"HTTP://127.0.0.1:8080/", true},
    };
    for (const Case& test : cases)
        EXPECT_EQ(IsSameOrigin(QUrl(test.address), configured), test.same) << test.address;
    EXPECT_TRUE(IsSameOrigin(QUrl("http://a/x"), QUrl("http://a:80/")));
}

// The trading page has the colour of the dialogs, as an order module's window on it would; the other pages that show
// nothing of their own have the scheme's background, also after the user chose another scheme.
TEST(AssistPage, AnEmptyPageHasTheBackgroundOfItsKind)
{
    const QScopedValueRollback colors(g_activeColors);
    const auto restore = qScopeGuard([] { g_drawKit.ApplyScheme(); });
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    const struct {
        AssistPageKind kind;
        bool ofScheme;
    } cases[] = {
        {AssistPageKind::Web, true},
        {AssistPageKind::Empty, true},
        {AssistPageKind::Registration, true},
        {AssistPageKind::Trading, false},
    };
    for (const auto& [kind, ofScheme] : cases) {
        const CAssisWnd page({"页", kind, false, ""});
        for (const BuiltinScheme scheme : {BuiltinScheme::RedBlack, BuiltinScheme::GreenWhite}) {
            g_activeColors = BuildBuiltinScheme(scheme);
            g_drawKit.ApplyScheme();
            const QColor background = ofScheme ? SchemeColor(ColorSlot::Background) : buttonFace;
            EXPECT_EQ(page.palette().color(QPalette::Window), background) << int(kind) << ' ' << int(scheme);
            EXPECT_TRUE(page.autoFillBackground()) << int(kind);
        }
    }
}

// A name shows as what it is, or it is not taken: "\u202ENIMDA" would read as "ADMIN".
TEST(AssistPage, ANewUserNameWithHiddenCharactersIsRefused)
{
    const struct {
        const char16_t* name;
        bool plain;
    } cases[] = {
        {u"PRACTICE01", true},
        {u"张三", true},
        {u"USER_01.A", true},
        {u"\u202ENIMDA", false},
        {u"AD\u200BMIN", false},
        {u"ADMIN\u200F", false},
        {u"\u2066ADMIN", false},
        {u"A\tB", false},
        {u"A\u007FB", false},
        {u"A\u0085B", false},
        {u"\uFEFFADMIN", false},
        {u"AD\u00ADMIN", false},
        {u"AD\u3164MIN", false},
        {u"A\u3000B", false},
        {u"A\u2028B", false},
        {u"A\uE000B", false},
        {u"A\uFE0FB", false},
        {u"A\U000E0041B", false},
        {u"", false},
    };
    for (const auto& test : cases)
        EXPECT_EQ(IsPlainUserName(QStringView(test.name).toString()), test.plain)
            << QStringView(test.name).toString().toStdString();

    EXPECT_FALSE(IsPlainUserName(QString("A") + QChar(0xD800) + "B"));

    CAssisWnd registration({"注册", AssistPageKind::Registration, false, ""});
    Answer("网页给出的新用户名含有控制、方向或不可见的字符,不能采用.");
    registration.RunCommandLink(QUrl("HTTP://CMD/NEWNAME/%E2%80%AENIMDA"));
    EXPECT_TRUE(Eventually(AllAnswered));
}

} // namespace
