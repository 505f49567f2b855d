#include "trading/session/files/notice_store.h"

#include "platform/clock.h"
#include "platform/gbk.h"

namespace {

// Of the store, whose other items are the notices, numbered from 1.
constexpr int kLatestNumberItem = 15;
// Of a notice.
constexpr int kEndDateItem = 117;
constexpr int kVersionItem = 118;

constexpr int kMaxNotices = 100;

} // namespace

NoticeStore::NoticeStore(Items items, CPolymer stored)
    : m_items(items), m_stored(std::move(stored)), m_version(uint32_t(Latest().GetData(kVersionItem).toLongLong()))
{}

std::optional<trade_notice> NoticeStore::Receive(const notice_delivery& delivery)
{
    const bool isNew = delivery.container.Has(m_items.text);
    if (isNew)
        m_version = delivery.version;
    if (delivery.endDate < Clock::Today())
        return std::nullopt;
    if (isNew)
        Store(delivery);

    const CPolymer notice = Latest();
    if (!notice.Has(m_items.text))
        return std::nullopt;
    return trade_notice{FromGbk(notice.GetData(m_items.title)), FromGbk(notice.GetData(m_items.text)),
                        delivery.endDate};
}

int NoticeStore::LatestNumber(int fallback) const
{
    return m_stored.Has(kLatestNumberItem) ? m_stored.GetData(kLatestNumberItem).toInt() : fallback;
}

CPolymer NoticeStore::Latest() const
{
    return CPolymer::Create(m_stored.GetData(LatestNumber(1))).value_or(CPolymer());
}

void NoticeStore::Store(const notice_delivery& delivery)
{
    CPolymer notice;
    for (const int item : {m_items.title, m_items.text})
        notice.SetData(item, delivery.container.GetData(item));
    notice.SetData(kEndDateItem, QByteArray::number(delivery.endDate));
    notice.SetData(kVersionItem, QByteArray::number(int32_t(delivery.version)));

    int number = std::max(LatestNumber(0), 0) % kMaxNotices + 1;
    if (number == kLatestNumberItem)
        ++number;
    m_stored.SetData(number, notice.Encode());
    m_stored.SetData(kLatestNumberItem, QByteArray::number(number));
}
