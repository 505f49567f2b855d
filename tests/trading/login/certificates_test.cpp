#include "libs/codecs/blowfish.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "support/environment.h"
#include "support/trading/trading_fixture.h"
#include "support/ui.h"
#include "trading/login/security/cert_manage_dlg.h"
#include "trading/login/security/certificate_file.h"
#include "trading/login/security/security_rules.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QTreeWidget>

using testing::ElementsAre;

namespace {

class Certificates : public TradingFixture {
protected:
    Certificates()
    {
        owner.brokerId = "kqv";
        owner.branch_no = 7;
        owner.account = kFirstAccount;
        owner.customerName = "张三";
    }

    // Its data is the mark, repeated.
    QString Write(const QString& name, int startDate = 20240101, char mark = 'x')
    {
        const WtLine answer = WtLine()
                                  .SetItemValue(FieldId::HasCertificate, 1)
                                  .SetItemValue(FieldId::CertificateIssuer, "模拟交易中心")
                                  .SetItemValue(FieldId::CertificateStart, startDate)
                                  .SetItemValue(FieldId::CertificateEnd, startDate + 10000)
                                  .SetItemValue(FieldId::CertificateBits, 1024)
                                  .SetItemBinaryValue(FieldId::CertificateData, QByteArray(260, mark));
        EXPECT_TRUE(WriteCertificateFile(CertificateDir() + name, MakeCertificate(owner, answer).value(), password));
        return CertificateDir() + name;
    }

    trade_account owner;
    const sealed_password password = SealPasswordCopy("lark88");
};

TEST_F(Certificates, TheFileHasAnOpenAndALockedCopy)
{
    const QString path = Write("a.p12");
    const QByteArray bytes = ReadFile(path).value();
    ASSERT_EQ(bytes.size(), 814);
    QByteArray open = bytes.first(400);
    CBlowfish("OPALWIND_HARROWSET_MUVEQ").DecryptBuffer(open);
    EXPECT_EQ(ByteReader(open).At(17).Text(20), kFirstAccount);
    EXPECT_EQ(ByteReader(open).At(91).I32(), 20240101);
    // What the login sends is kept under the password alone.
    EXPECT_EQ(open.mid(107, 260), QByteArray(260, '\0'));
    EXPECT_EQ(QByteArray(CheckCertificateFile(path, password)->data, 260), QByteArray(260, 'x'));

    const sealed_password other = SealPasswordCopy("lark89");
    EXPECT_EQ(ChangeCertificatePassword(path, other, other), "证书校验失败.");
    {
        FullDisk full(500);
        const QString problem = ChangeCertificatePassword(path, password, other);
        EXPECT_NE(problem, "");
        EXPECT_NE(problem, "证书校验失败.");
    }
    {
        const HeldFolder held(QFileInfo(path).absolutePath());
        EXPECT_EQ(ChangeCertificatePassword(path, password, other), "另一个程序正在写入这个文件夹");
    }
    EXPECT_EQ(ReadFile(path), bytes);
    ASSERT_EQ(ChangeCertificatePassword(path, password, other), "");
    EXPECT_EQ(ReadFile(path)->first(407), bytes.first(407));
    EXPECT_TRUE(CheckCertificateFile(path, other) && !CheckCertificateFile(path, password));

    owner.customerName = "李四";
    const QByteArray spliced = bytes.first(407) + ReadFile(Write("b.p12"))->last(407);
    for (const QByteArray& damaged : {bytes.chopped(1), QByteArray(bytes + '\0'), spliced}) {
        SaveFile(path, damaged);
        EXPECT_FALSE(CheckCertificateFile(path, password));
    }
}

TEST_F(Certificates, TheLoginTakesTheAccountsLatest)
{
    owner.branch_no = 8;
    Write("0.p12", 20250101, 'o');
    owner.branch_no = 7;
    EXPECT_EQ(FindLoginCertificate(owner, password).problem, "本地证书没有找到!");
    Write("10000001.p12", 20230101, 'a');
    Write("b.p12", 20240101, 'b');
    Write("c.p12", 20240101, 'c');
    EXPECT_EQ(FindLoginCertificate(owner, password).data, QByteArray(260, 'b'));

    DeleteSessionCertificate(owner);
    for (const int size : {813, 815})
        SaveFile(CertificateDir() + Format("%d.p12", size), QByteArray(size, 'x'));
    EXPECT_THAT(ListCertificates(CertificateDir()), ElementsAre("0.p12", "10000001.p12", "c.p12"));
}

TEST_F(Certificates, AreExportedDeletedAndImportedByTheirWholeNames)
{
    Write("a.p12");
    Write("a.b.p12");
    SaveFile(CertificateDir() + "noise.p12", "noise");
    const QString folder = TestDirectory() + "stick/";
    EnsureDirectory(folder + "a.p12"); // stands in the copy's way
    SetIni(TradeSettingsPath(), "OTHER", "CERTI", "a.b.p12");
    CCertManageDlg manager(nullptr);
    ShowAndActivate(manager);
    EXPECT_EQ(Get<QComboBox>("certificate").currentText(), "a.b.p12");
    Screenshot(manager, "trade_cert_manager");

    const auto checkAll = [](QWidget& window) {
        Click("checkAll");
        Screenshot(window, "trade_cert_select");
        Click("ok");
    };
    const auto chooseFolder = [&](QWidget& window) {
        dynamic_cast<QFileDialog&>(window).setDirectory(folder);
        dynamic_cast<QDialog&>(window).accept();
    };
    {
        WhenShown select("证书列表", checkAll), browse("请选择证书导出目录", chooseFolder);
        Answer("导出过程有异常，成功1次，失败1次");
        Click("export", &manager);
    }
    {
        WhenShown select("证书列表", [](QWidget&) {
            Get<QTreeWidget>("list").findItems("a.b.p12", Qt::MatchExactly).at(0)->setCheckState(0, Qt::Checked);
            Click("ok");
        });
        Answer("确实要删除证书:a.b吗?");
        Answer("成功删除1个证书!");
        Click("delete", &manager);
    }
    // A file of the wrong size is never listed.
    EXPECT_THAT(ListCertificates(CertificateDir()), ElementsAre("a.p12"));
    EXPECT_EQ(Profile(TradeSettingsPath()).Text("OTHER", "CERTI"), "");

    WhenShown browse("请选择欲导入证书所在的目录", chooseFolder), select("证书列表", checkAll);
    Answer("成功导入1个证书!");
    Click("import", &manager);
    EXPECT_TRUE(CheckCertificateFile(CertificateDir() + "a.b.p12", password));
    manager.reject();
    EXPECT_EQ(Profile(TradeSettingsPath()).Text("OTHER", "CERTI"), "a.p12");
}

TEST_F(Certificates, APasswordChangeNeedsTheOldOneAndTheNewOneTwice)
{
    const QString path = Write("a.p12");
    CCertManageDlg manager(nullptr);
    ShowAndActivate(manager);
    WhenShown change("修改证书密码", [&](QWidget& window) {
        const auto submit = [](const QStringList& texts) {
            Get("oldPassword").setFocus();
            for (const QString& text : texts) {
                Press(Qt::Key_A, Qt::ControlModifier);
                TypeKeys(text);
                Press(Qt::Key_Return);
            }
            return Get<QLabel>("status").text();
        };
        EXPECT_EQ(submit({"", "", ""}), "请输入旧密码!");
        EXPECT_EQ(submit({"lark88", "wren", "wran"}), "两次输入的新密码不一致!");
        EXPECT_EQ(submit({"lark00", "wren", "wren"}), "证书校验失败.");
        {
            // A file that cannot be written blames no password.
            const HeldFolder held(QFileInfo(path).absolutePath());
            EXPECT_EQ(submit({"lark88", "wren", "wren"}), "另一个程序正在写入这个文件夹");
        }
        Screenshot(window, "trade_cert_change");
        Answer("密码已修改");
        EXPECT_EQ(submit({"lark88", "wren", "wren"}), "就绪.");
        Click("cancel");
    });
    Click("changePassword");
    EXPECT_TRUE(CheckCertificateFile(path, SealPasswordCopy("wren")));
}

// The manager's 返回 and 删除证书 save the remembered certificate, and wait for a folder that another program holds a
// moment: the events of the wait may delete the manager, and the choice is saved all the same.
TEST_F(Certificates, TheRememberedCertificateIsSavedWhateverBecomesOfTheManagerDuringTheWait)
{
    for (const bool deleting : {false, true}) {
        SCOPED_TRACE(deleting ? "删除证书" : "返回");
        Write("a.p12");
        Write("b.p12");
        SetIni(TradeSettingsPath(), "OTHER", "CERTI", "b.p12");
        auto* manager = new CCertManageDlg(nullptr);
        const QPointer alive(manager);
        ShowAndActivate(*manager);
        {
            HeldFolder held(QFileInfo(TradeSettingsPath()).absolutePath(), HeldFolder::Hold::AMoment);
            held.DuringWait([&] { delete manager; });
            if (deleting) {
                const WhenShown select("证书列表", [](QWidget&) {
                    Get<QTreeWidget>("list").findItems("b.p12", Qt::MatchExactly).at(0)->setCheckState(0, Qt::Checked);
                    Click("ok");
                });
                Answer("确实要删除证书:b吗?");
                Answer("成功删除1个证书!");
                Click("delete", manager);
            } else {
                Get<QComboBox>("certificate", manager).setCurrentText("a.p12");
                manager->reject();
            }
            EXPECT_EQ(held.Waits(), 1);
        }
        EXPECT_FALSE(alive);
        EXPECT_TRUE(AllAnswered());
        EXPECT_EQ(Profile(TradeSettingsPath()).Text("OTHER", "CERTI"), deleting ? "" : "a.p12");
    }
}

// A choice of 返回 that the file cannot take says why, and the manager opens on it again in this run.
TEST_F(Certificates, ARememberedCertificateThatCannotBeSavedSaysWhyAndHoldsForTheRun)
{
    Write("a.p12");
    Write("b.p12");
    {
        CCertManageDlg manager(nullptr);
        ShowAndActivate(manager);
        Get<QComboBox>("certificate").setCurrentText("b.p12");
        const HeldFolder held(QFileInfo(TradeSettingsPath()).absolutePath());
        Answer("设置文件写入失败,这些设置只在本次运行中有效!\n另一个程序正在写入这个文件夹");
        manager.reject();
        EXPECT_EQ(held.Waits(), 1);
    }
    EXPECT_TRUE(AllAnswered());
    CCertManageDlg again(nullptr);
    ShowAndActivate(again);
    EXPECT_EQ(Get<QComboBox>("certificate").currentText(), "b.p12");
}

TEST(SecurityRules, OnlyAHigherServiceThatIsOfferedCanBeAppliedFor)
{
    const struct {
        security_services services;
        bool passPhrase, certificate;
    } cases[] = {{{7, 1}, true, true},   {{7, 3}, false, true}, {{7, 5}, false, false}, {{3, 1}, true, false},
                 {{3, 3}, false, false}, {{5, 1}, false, true}, {{1, 1}, false, false}};
    for (const auto& [services, passPhrase, certificate] : cases) {
        SCOPED_TRACE(services.offered * 10 + services.inForce);
        EXPECT_EQ(services.CanApplyFor(SecurityMode::PassPhrase), passPhrase);
        EXPECT_EQ(services.CanApplyFor(SecurityMode::Certificate), certificate);
        EXPECT_EQ(services.CanApplyHigher(), passPhrase || certificate);
    }
}

} // namespace
