// What the practice centre tells a client about itself at login.
#pragma once

#include "libs/trade_records/dictionary.h"
#include "platform/profile.h"

namespace practice::centre {

const CWtDict& TradeDictionary();
const CWtDict& SecurityDictionary();
// Adds the request and its answer.
void AddRequest(CWtDict& dictionary, StructId id, const std::vector<FieldId>& columns = {});

// The content of remotewt.dat: the function list and the switches of the pages.
Profile DefaultRemoteSettings();

} // namespace practice::centre
