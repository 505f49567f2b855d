// What a quote server tells its clients and how it treats them. Tests change it at will.
#pragma once

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>

namespace practice {

struct Upgrade {
    float version = 0;
    bool compulsory = false;
    QString title;
    QString text;
};

struct UrgentNotice {
    QString title;
    QString source;
    QString text;
};

struct QuoteSettings {
    enum Feature : uint8_t {
        SmallBoard = 0x02,
        FundLists = 0x04,
        SecondProtocol = 0x08,
        ServerWarnings = 0x20,
        PeriodGrid = 0x40,
    };

    // Refusals. A text that is not empty refuses with that text.
    QString userRefusal;
    bool refusesService = false;
    QString versionRefusal;
    bool demandsVerification = false;
    QStringList servedBranches; // with the demand; empty for all

    uint8_t features = SmallBoard | FundLists | SecondProtocol | ServerWarnings | PeriodGrid;
    bool grantsDeepQuotes = true;
    bool dataIsStale = false;
    bool offersCompanySections = true;
    bool offersLargeTextBlocks = true;
    bool wantsLongNoticeRequest = false;
    int loadPercent = 20;

    // Raise one to make clients fetch that data again. They look at the last two only with new lists.
    int listRevision = 0;
    int baseInfoRevision = 0;
    int capitalRevision = 0;
    int advertRevision = 0;

    QString name = "模拟行情主站";
    QString webPage; // that clients open after their login
    QString statusNotice = "模拟行情:所有价格与资料均为虚构,仅供练习.";
    QString statusLink;
    std::optional<Upgrade> upgrade;
    // Raise the number with a new notice, and clients that are logged in fetch it.
    std::optional<UrgentNotice> urgentNotice;
    int urgentNoticeNumber = 0;

    // GBK bytes that stand in for a code's company text in every kind: whole, and as its one section.
    std::map<QString, QByteArray> companyTexts;

    bool Has(Feature feature) const { return features & feature; }
};

} // namespace practice
