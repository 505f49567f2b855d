#include "platform/desktop.h"
#include "support/environment.h"
#include "trading/exports/qx.h"

#include <QDir>
#include <QProcess>

namespace {

TEST(TradingLibrary, AHostLoadsItAndSetsItUp)
{
    Module library(BuiltFile("qx.so"));
    ASSERT_TRUE(library.IsLoaded()) << library.Error();

    float version = 0;
    char build[QX_BUILD_SIZE] = {};
    library.Find<decltype(QX_GetVersion)>("QX_GetVersion")(&version, build);
    EXPECT_EQ(version, 5.78f);
    EXPECT_STREQ(build, "20070621.1135");

    const QByteArray home = QFile::encodeName(LayOutInstallation());
    const QByteArray user = home + "用户\\";
    const QByteArray connectCfg = home + "connect.cfg";
    library.Find<decltype(QX_RegisterCallBack)>("QX_RegisterCallBack")(nullptr, nullptr);
    EXPECT_EQ(library.Find<decltype(QX_Init_Environment)>("QX_Init_Environment")("kqv", home, user, connectCfg, 1), 1);
    EXPECT_THAT(QDir(TestDirectory() + "用户").entryList(), testing::IsSupersetOf({"Certi", "notice", "wt_cache"}));
    EXPECT_EQ(library.Find<decltype(QX_Uninit)>("QX_Uninit")(), 1);
}

TEST(TradingLibrary, ExportsNothingButItsInterface)
{
    QProcess nm;
    nm.start("nm", {"--dynamic", "--defined-only", "--format=just-symbols", BuiltFile("qx.so")});
    ASSERT_TRUE(nm.waitForFinished());
    const QByteArrayList symbols = nm.readAllStandardOutput().trimmed().split('\n');
    EXPECT_THAT(symbols, testing::UnorderedElementsAre(
                             "QX_ArrangeWnd", "QX_BeforeHideWT", "QX_CreateAll", "QX_DoLevin", "QX_GetClientInfo",
                             "QX_GetDlg", "QX_GetJyStatus", "QX_GetLoginRet", "QX_GetRightInfo", "QX_GetVersion",
                             "QX_Init_Environment", "QX_Login", "QX_PreTransMsg", "QX_RegisterCallBack", "QX_Uninit"));
}

} // namespace
