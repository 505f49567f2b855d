// How the practice trading centre behaves. A change holds from the next request on.
#pragma once

#include "libs/crypto/hash.h"
#include "libs/crypto/session_cipher.h"
#include "libs/trade_records/record.h"
#include "practice/centre/business/dictionaries.h"

#include <QString>

namespace practice::centre {

struct CentreNotice {
    QString title;
    QString text; // empty for no notice
    int endDate = 0;
    uint32_t version = 1; // a client that already has this version is not sent the text again
};

struct CentreOptions {
    // The line. A connection keeps the cipher and the digests that it was told at its start.
    QByteArray handshakeKey = "qrmu614^928=!";
    int rsaSizeIndex = 4;
    int cipherAlgorithm = TSession::PacketAes128;
    int digestAlgorithm = THash::Sha1;
    bool innerDigest = false;
    bool outerDigest = false;
    bool compress = true;

    // The answer to a probe
    uint32_t load = 10;
    uint32_t capacity = 100;
    int32_t delay = 0; // milliseconds; -1 says that no more clients are taken

    // The login
    QString brokerId = "kqv";
    bool testSystem = false;
    bool reducedInterface = false;
    bool codeRules = true;
    CentreNotice callboard;
    CentreNotice urgent;
    QString loginNotice;
    WtLine loginFields; // set over those of the login answer
    CWtDict dictionary = TradeDictionary();
    bool sendDictionary = true; // with the login information
    Profile remoteSettings = DefaultRemoteSettings();

    // The security service
    bool securityService = true;
    bool reviewCertificates = false; // an application waits until SecurityState::underReview is cleared

    // Queries
    int pageLines = 200;
    bool askBeforeNextPage = false; // a page that is not the last has return number 2
};

} // namespace practice::centre
