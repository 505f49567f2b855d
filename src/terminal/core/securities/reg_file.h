// Reads the tree of named values in which the server delivers block.dat.
#pragma once

#include "platform/gbk.h"

#include <optional>
#include <vector>

// Types 0 to 63 are keys, which may have children; 64 to 127 are values. Types 0 and 64 carry no data.
struct [[gnu::packed]] reg_file_node {
    GbkText<64> name;
    int32_t type;
    uint32_t unused68;
    int32_t dataLength;
    int32_t dataOffset; // within the data area
    int32_t previous;   // the four links are slots, or -1
    int32_t next;
    int32_t parent;
    int32_t firstChild;
    int32_t inUse;
};
static_assert(sizeof(reg_file_node) == 100);

class CRegFile {
public:
    // Nothing when the file is missing, begins with another text, or has a link, offset or length that leads astray.
    static std::optional<CRegFile> Load(const QString& path, const QString& headerText);

    // "A\B\" is the key B, and "A\B" the value B. Nothing when there is no such node or it carries no data.
    std::optional<QByteArray> ReadValue(const QString& path) const;

private:
    enum class NodeClass { Key, Value };

    bool IsSound() const;
    // Both give a slot, or -1.
    int FindPath(const QString& path) const;
    int FindChild(const QString& name, int parent, NodeClass nodeClass) const;
    std::optional<QByteArrayView> DataOf(const reg_file_node& node) const;

    QByteArray m_bytes;
    qsizetype m_dataArea = 0;
    std::vector<reg_file_node> m_nodes; // the root first
};
