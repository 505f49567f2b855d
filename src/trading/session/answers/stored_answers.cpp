#include "trading/session/answers/stored_answers.h"

#include "platform/numbers.h"

namespace {

constexpr int kLineShift = 16;
constexpr size_t kMaxPages = 1 << kLineShift;

} // namespace

void CStoredAnswers::Append(CWtCommon page)
{
    if (m_pages.size() == kMaxPages)
        return;
    m_receivedLines = Saturate<int>(int64_t(m_receivedLines) + page.GetLineCount());
    m_pages.push_back(std::move(page));
}

bool CStoredAnswers::HasMoreToFetch() const
{
    if (m_pages.empty() || m_pages.size() == kMaxPages || m_pages.back().GetLineCount() == 0)
        return false;
    return m_pages.back().GetReturnNo() == CWtCommon::kMoreLines || m_receivedLines < TotalLines();
}

const WtLine* CStoredAnswers::OpenStoredAnswer(RowIndex index) const
{
    const size_t page = index % kMaxPages;
    const int line = int(index >> kLineShift);
    if (page >= m_pages.size() || line < 1 || line > m_pages[page].GetLineCount())
        return nullptr;
    return &m_pages[page].Line(line);
}

std::vector<CStoredAnswers::Row> CStoredAnswers::Rows() const
{
    std::vector<Row> rows;
    rows.reserve(size_t(m_receivedLines));
    for (RowIndex page = 0; page < m_pages.size(); ++page) {
        for (RowIndex number = 1; const WtLine& line : m_pages[page].Lines())
            rows.push_back({number++ << kLineShift | page, line});
    }
    return rows;
}
