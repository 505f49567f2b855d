// An empty installation with a user directory, for the tests of the files that lie in them.
#pragma once

#include "platform/files.h"
#include "support/terminal/securities.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"

class SettingsFiles : public testing::Test {
protected:
    SettingsFiles()
    {
        SetUpTerminalDirectories();
        g_today = kTestDate;
    }

    static void PutUserFile(const QString& name, const QByteArray& bytes)
    {
        ASSERT_TRUE(SaveFile(UserPath(name), bytes));
    }
    static void PutUserText(const QString& name, const QString& text) { PutUserFile(name, ToGbk(text)); }
    static void PutHomeText(const QString& name, const QString& text)
    {
        ASSERT_TRUE(SaveFile(HomePath(name), ToGbk(text)));
    }
    static QByteArray UserFile(const QString& name) { return ReadFile(UserPath(name)).value_or("(missing)"); }
};
