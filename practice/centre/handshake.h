// The bodies of the answers that open a line. Each leaves out what the digests of its request show the client to have.
#pragma once

#include "platform/bytes.h"
#include "practice/centre/options.h"

#include <optional>

namespace practice::centre {

constexpr int kBranchNumber = 1;

QByteArray ServerInfoAnswer(const CentreOptions& options, uint32_t sessionId, ByteReader request);
// Nothing when the request holds no usable public key.
std::optional<QByteArray> SessionKeyAnswer(const CentreOptions& options, QByteArrayView sessionKey, ByteReader request);
QByteArray LoginInfoAnswer(const CentreOptions& options, ByteReader request);

// Puts a length that passes the body's end into one of those answers.
QByteArray WithBadLength(const CentreOptions& options, int packetCode, QByteArray answer);

} // namespace practice::centre
