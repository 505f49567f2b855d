// Finds a code's position in one market's list in constant time.
#pragma once

#include <QHash>
#include <QString>

class CodeIndex {
public:
    // Of two equal codes the first holds.
    void Add(const QString& code, int position)
    {
        if (!m_exact.contains(code))
            m_exact.insert(code, position);
        if (const QString upper = code.toUpper(); !m_upperCase.contains(upper))
            m_upperCase.insert(upper, position);
    }

    // Both give -1 for an unknown code.
    int Find(const QString& code) const { return m_exact.value(code, -1); }
    int FindInAnyCase(const QString& code) const { return m_upperCase.value(code.toUpper(), -1); }

private:
    QHash<QString, int> m_exact;
    QHash<QString, int> m_upperCase;
};
