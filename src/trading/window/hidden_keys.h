// Two words that the support staff have a user type: one opens the day's log, the other frees a window that is stuck.
#pragma once

#include <QString>

class HiddenKeys {
public:
    void OnTyped(QChar character);

private:
    struct Word {
        QStringView text;
        qsizetype typed = 0;

        bool IsCompletedBy(QChar character);
    };

    Word m_openLog{u"wobms"};
    Word m_showState{u"qzvk"};
};
