#include "terminal/info/text_download.h"

void TextDownload::Start(int partSize)
{
    m_text.clear();
    m_partSize = partSize;
    m_active = true;
}

TextDownload::Step TextDownload::Take(int announced, QByteArrayView bytes)
{
    // A length word beyond the answer means that the block was cut; the text would have a hole.
    if (announced < 0 || announced > bytes.size()) {
        m_active = false;
        return Step::Damaged;
    }
    m_text += bytes.first(announced);
    if (m_text.size() > kLargestServerText) {
        m_active = false;
        m_text.clear();
        return Step::TooLong;
    }
    if (announced == m_partSize)
        return Step::More;
    m_active = false;
    return Step::Complete;
}
