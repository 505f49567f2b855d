#include "terminal/core/securities/reg_file.h"

#include "platform/files.h"

namespace {

constexpr int kHeaderTextWidth = 64;
constexpr int kMaxSlots = 4096;
constexpr size_t kMaxPendingNodes = 32;
constexpr int kMaxPathParts = 6;
constexpr int kMaxNameWidth = 63;
constexpr int kNoNode = -1;
constexpr int kRoot = 0;
constexpr int kFirstKeyType = 0;
constexpr int kFirstValueType = 64;
constexpr int kTypesInClass = 64;

bool CarriesData(const reg_file_node& node)
{
    return node.type != kFirstKeyType && node.type != kFirstValueType;
}

} // namespace

std::optional<CRegFile> CRegFile::Load(const QString& path, const QString& headerText)
{
    CRegFile file;
    file.m_bytes = ReadFile(path).value_or(QByteArray());
    ByteReader reader(file.m_bytes);
    const QString text = reader.Text(kHeaderTextWidth);
    const int nodeTable = reader.I32();
    file.m_dataArea = reader.I32();
    const int slotCount = reader.I32();
    if (reader.Overran() || text != headerText || slotCount > kMaxSlots)
        return std::nullopt;

    file.m_nodes =
        ParseRecords<reg_file_node>(reader.At(nodeTable).Bytes(slotCount * qsizetype(sizeof(reg_file_node))));
    return file.IsSound() ? std::optional(std::move(file)) : std::nullopt;
}

// Every node that can be reached is reached once, and its data lies within the file.
bool CRegFile::IsSound() const
{
    std::vector<bool> seen(m_nodes.size());
    for (std::vector<int> pending{kRoot}; !pending.empty();) {
        const int slot = pending.back();
        if (pending.size() > kMaxPendingNodes || slot < 0 || slot >= std::ssize(m_nodes) || seen[slot])
            return false;
        pending.pop_back();
        seen[slot] = true;

        const reg_file_node& node = m_nodes[slot];
        if (CarriesData(node) && !DataOf(node))
            return false;
        for (const int link : {node.next, node.firstChild})
            if (link != kNoNode)
                pending.push_back(link);
    }
    return true;
}

std::optional<QByteArrayView> CRegFile::DataOf(const reg_file_node& node) const
{
    ByteReader reader = ByteReader(m_bytes).At(m_dataArea);
    reader.Skip(node.dataOffset);
    const QByteArrayView data = reader.Bytes(node.dataLength);
    return reader.Overran() ? std::nullopt : std::optional(data);
}

std::optional<QByteArray> CRegFile::ReadValue(const QString& path) const
{
    const int slot = FindPath(path);
    if (slot == kNoNode || !CarriesData(m_nodes[slot]))
        return std::nullopt;
    return DataOf(m_nodes[slot]).value_or(QByteArrayView()).toByteArray();
}

int CRegFile::FindPath(const QString& path) const
{
    const QStringList parts = path.split(u'\\', Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.size() > kMaxPathParts)
        return kNoNode;
    int slot = kRoot;
    for (qsizetype i = 0; i < parts.size() && slot != kNoNode; ++i) {
        const bool isValue = i + 1 == parts.size() && !path.endsWith(u'\\');
        slot = FindChild(LeftGbk(parts[i], kMaxNameWidth), slot, isValue ? NodeClass::Value : NodeClass::Key);
    }
    return slot;
}

int CRegFile::FindChild(const QString& name, int parent, NodeClass nodeClass) const
{
    const int firstType = nodeClass == NodeClass::Key ? kFirstKeyType : kFirstValueType;
    for (int slot = m_nodes[parent].firstChild; slot != kNoNode; slot = m_nodes[slot].next) {
        const reg_file_node& node = m_nodes[slot];
        if (node.type >= firstType && node.type < firstType + kTypesInClass && node.name.Text() == name)
            return slot;
    }
    return kNoNode;
}
