#include "platform/clock.h"
#include "support/terminal/installed.h"
#include "terminal/quote_session/login/connect_config.h"
#include "terminal/quote_session/users/user_host_client.h"

namespace {

using practice::Fault;

class UserHost : public InstalledTest {
protected:
    UserHost() { Users().Users()["li"] = {.password = "pw", .account = m_account.account, .level = 12, .kind = 3}; }
    practice::UserServer& Users() { return Servers().Users(); }

    const trade_account m_account{"1", 8, "10000001", "135790"};
    CUserHostClient m_client;
};

TEST_F(UserHost, EveryRequestHasItsSizeAndAccountsTravelEnciphered)
{
    std::swap(g_connectConfig.userHost, g_connectConfig.backupUserHost);
    EXPECT_FALSE(m_client.Login({"li", "wrong"}));
    EXPECT_EQ(m_client.GetStatus(), "用户名或密码错误");
    EXPECT_FALSE(g_userHostLoggedIn);
    EXPECT_TRUE(m_client.Login({"li", "pw"}));
    EXPECT_EQ(std::tuple(g_userHostLoggedIn, g_userLevel, g_userKind), std::tuple(true, 1, 0));

    EXPECT_EQ(m_client.ListAccountUsers(m_account), QStringList("li"));
    EXPECT_TRUE(m_client.SelectUser("li"));
    const QString key = m_client.VerifyAccount(m_account).value();
    using enum CUserHostClient::Registration;
    EXPECT_EQ(m_client.RegisterUser(RegistrationWay::NewName, "1", key, {"wang", "a"}, false), AccountHasUser);
    EXPECT_EQ(m_client.RegisterUser(RegistrationWay::NewName, "1", key, {"wang", "a"}, true), Done);
    EXPECT_TRUE(m_client.ChangePassword({"wang", "a"}, "b"));
    EXPECT_TRUE(m_client.DeleteUser({"wang", "b"}));
    EXPECT_FALSE(Users().Users().contains("wang"));

    for (const auto& [code, size] :
         {std::pair(8, 262), {9, 2}, {9000, 82}, {9009, 68}, {9030, 68}, {9011, 95}, {9020, 116}, {9021, 180}}) {
        const practice::ReceivedRequest request = Users().Received(code).at(0);
        EXPECT_EQ(request.body.size(), size) << code;
        EXPECT_EQ(ByteReader(request.header).At(8).U16(), size) << code;
        EXPECT_EQ(request.header[0], size == 68 ? 0x20 : 0) << code;
    }
}

TEST_F(UserHost, BrokenAnswersGiveTheirTextAndTheNextRequestWorks)
{
    for (const auto& [fault, code, status] : {std::tuple(Fault::Drop, 8, "安全代理初始化失败!"),
                                              {Fault::Garble, 9, "安全代理初始化失败!"},
                                              {Fault::DropHalfway, 9030, "接收用户验证数据失败!"},
                                              {Fault::Garble, 9030, "接收用户验证数据失败!"}}) {
        Users().Inject(fault, code);
        EXPECT_EQ(m_client.ListAccountUsers(m_account), std::nullopt);
        EXPECT_EQ(m_client.GetStatus(), status);
    }
    Users().Inject(Fault::Split, practice::TcpServer::kAnyCode, 3);
    EXPECT_TRUE(m_client.ListAccountUsers(m_account));

    Users().Inject(Fault::Silence, 9000);
    QTimer time;
    time.callOnTimeout([] { Clock::Advance(std::chrono::seconds(5)); });
    time.start(1);
    EXPECT_FALSE(m_client.Login({"li", "pw"}));
    EXPECT_EQ(m_client.GetStatus(), "接收用户验证数据失败!");
    Users().Stop();
    EXPECT_FALSE(m_client.Login({"li", "pw"}));
    EXPECT_EQ(m_client.GetStatus(), "不能连接到用户管理主站!");
}

} // namespace
