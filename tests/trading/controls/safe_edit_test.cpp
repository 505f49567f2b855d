#include "platform/bytes.h"
#include "support/ui.h"
#include "trading/controls/safe_edit.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

namespace {

class SafeEdit : public testing::Test {
protected:
    SafeEdit()
    {
        SeedMemoryCipher();
        ShowAndActivate(edit);
    }

    QByteArray Secret() const { return UnsealedPassword(edit.GetSealedText()).Bytes().toByteArray(); }

    CSafeEdit edit;
};

TEST_F(SafeEdit, EditsLikeAnyOtherButShowsAndGivesAwayNothing)
{
    TypeKeys("1XY2");
    Press(Qt::Key_Left);
    Press(Qt::Key_Left, Qt::ShiftModifier);
    Press(Qt::Key_Left, Qt::ShiftModifier);
    QApplication::clipboard()->setText("a中b\tc");
    QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_Paste, QString(), {});
    EXPECT_EQ(Secret(), "1abc2");
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Delete);
    Press(Qt::Key_Delete);
    edit.InsertChar('!');
    EXPECT_TRUE(edit.MatchesSealed(SealPasswordCopy("1ab!")));
    EXPECT_FALSE(edit.MatchesSealed(SealPasswordCopy("1ab")));

    EXPECT_EQ(edit.property("text").toString(), "    ");
    EXPECT_EQ(edit.displayText(), "****");
    EXPECT_FALSE(BytesOf(edit.GetSealedText()).toByteArray().contains("1ab!"));
    EXPECT_FALSE(edit.testAttribute(Qt::WA_InputMethodEnabled));

    // Cut, copy and undo are only letters here.
    QApplication::clipboard()->setText("before");
    Press(Qt::Key_A, Qt::ControlModifier);
    for (const Qt::Key key : {Qt::Key_X, Qt::Key_C, Qt::Key_Z})
        Press(key, Qt::ControlModifier);
    QInputMethodEvent composed;
    composed.setCommitString("中");
    QApplication::sendEvent(&edit, &composed);
    EXPECT_EQ(Secret(), "xcz");
    EXPECT_EQ(edit.displayText(), "***");
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
}

// A character outside the password's class is kept, never dropped to make another password: the page refuses it.
TEST_F(SafeEdit, KeepsToItsLimits)
{
    const std::tuple<password_rule, const char*, bool, const char*> cases[] = {
        {{1, 3}, "1a-", false, "请只输入数字。"},
        {{1, 8}, "1234", true, "请只输入数字。"},
        {{2, 8}, "1a-2b34", false, "请只输入字母。"},
        {{-1, 4}, "1a-2", true, "请输入有效的内容。"}};
    for (const auto& [rule, kept, fits, refusal] : cases) {
        const size_t before = DesktopRequests().size();
        edit.Clear();
        edit.SetLimits(rule);
        TypeKeys(fits && rule.type == 1 ? "1234" : "1a-2b34");
        EXPECT_EQ(Secret(), kept);
        EXPECT_EQ(edit.Fits(), fits) << kept;
        EXPECT_EQ(edit.RefusalText(), refusal);
        EXPECT_EQ(DesktopRequests().size(), before);
    }

    edit.setReadOnly(true);
    Press(Qt::Key_Backspace);
    EXPECT_EQ(edit.Length(), 4);

    edit.setReadOnly(false);
    edit.SetLimits(1000, CharClass::Any);
    TypeKeys(QString(60, 'x'));
    EXPECT_EQ(Secret().size(), sealed_password::kMaxLength);
}

TEST_F(SafeEdit, ItsMenuDeletesAndSelects)
{
    TypeKeys("abc");
    QContextMenuEvent request(QContextMenuEvent::Keyboard, {}, {});
    QApplication::sendEvent(&edit, &request);
    const QList<QAction*> items = edit.findChild<QMenu*>()->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_FALSE(items[0]->isEnabled());
    items[2]->trigger();
    EXPECT_TRUE(edit.MatchesSealed({}));
}

} // namespace
