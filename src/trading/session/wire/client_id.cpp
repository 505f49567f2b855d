#include "trading/session/wire/client_id.h"

#include "platform/bytes.h"
#include "platform/user_store.h"

#include <QtEndian>

namespace {

bool IsPublic(const QHostAddress& address)
{
    constexpr const char* kPrivate[] = {"0.0.0.0/32", "10/8", "172.16/12", "192.168/16", "169/8", "127/8"};
    const auto contains = [&](const char* subnet) { return address.isInSubnet(QHostAddress::parseSubnet(subnet)); };
    return address.protocol() == QAbstractSocket::IPv4Protocol && (address.toIPv4Address() & 0xFF) != 0xFF &&
           std::ranges::none_of(kPrivate, contains);
}

QByteArray ChooseBytes(const std::vector<network_adapter>& adapters)
{
    using enum QNetworkInterface::InterfaceType;
    for (const network_adapter& adapter : adapters)
        if ((adapter.type == Ethernet || adapter.type == Wifi) && adapter.hardwareAddress.size() == sizeof(ClientId) &&
            adapter.hardwareAddress.count('\0') < adapter.hardwareAddress.size())
            return adapter.hardwareAddress;
    for (const network_adapter& adapter : adapters)
        for (const QHostAddress& address : adapter.addresses)
            if ((adapter.type == Ppp || adapter.type == Slip) && IsPublic(address))
                return ByteWriter().U8(0xFF).U8(0xF0).U32(qToBigEndian(address.toIPv4Address())).Take();
    return ByteWriter().U8(0xFF).U8(0xE0).Bytes(RandomBytes(4)).Take();
}

std::vector<network_adapter> ListAdapters()
{
    std::vector<network_adapter> adapters;
    for (const QNetworkInterface& device : QNetworkInterface::allInterfaces()) {
        adapters.push_back({device.type(), QByteArray::fromHex(device.hardwareAddress().toLatin1())});
        for (const QNetworkAddressEntry& entry : device.addressEntries())
            adapters.back().addresses << entry.ip();
    }
    return adapters;
}

} // namespace

ClientId ChooseClientId(const std::vector<network_adapter>& adapters)
{
    return ByteReader(ChooseBytes(adapters)).Read<ClientId>();
}

ClientId BuildClientId()
{
    static const ClientId id = ChooseClientId(ListAdapters());
    return id;
}
