// The callboard and urgent notices that a centre sends at login, kept so that it need send each only once.
#pragma once

#include "libs/trade_records/polymer.h"

#include <QString>

#include <optional>

struct trade_notice {
    QString title;
    QString text;
    int endDate = 0; // the last day on which it is shown
};

// What a login answer says of its notice. The container lacks the text when we have told the centre this version.
struct notice_delivery {
    int endDate = 0;
    uint32_t version = 0;
    CPolymer container;
};

class NoticeStore {
public:
    struct Items {
        int title;
        int text;
    };
    static constexpr Items kCallboard{8, 10};
    static constexpr Items kUrgent{11, 13};

    explicit NoticeStore(Items items, CPolymer stored = {});

    // Of the latest notice; 0 without one.
    uint32_t Version() const { return m_version; }
    const CPolymer& Stored() const { return m_stored; }

    // Keeps a new notice, and gives the one to show: the new one, else the latest. Nothing after its end date.
    std::optional<trade_notice> Receive(const notice_delivery& delivery);

private:
    int LatestNumber(int fallback) const;
    CPolymer Latest() const;
    void Store(const notice_delivery& delivery);

    Items m_items;
    CPolymer m_stored;
    uint32_t m_version = 0;
};
