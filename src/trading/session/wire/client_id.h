// The six bytes by which a centre tells this machine from others.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QNetworkInterface>

#include <array>
#include <vector>

using ClientId = std::array<uint8_t, 6>;

struct network_adapter {
    QNetworkInterface::InterfaceType type;
    QByteArray hardwareAddress;
    QList<QHostAddress> addresses;
};

// The first Ethernet address; else FF F0 and a public dial-up address; else FF E0 and four random bytes.
ClientId ChooseClientId(const std::vector<network_adapter>& adapters);
// Chosen from this machine's adapters, once.
ClientId BuildClientId();

inline ClientId g_clientId{};
