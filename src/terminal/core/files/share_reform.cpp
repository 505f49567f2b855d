#include "terminal/core/files/share_reform.h"

#include "libs/codecs/blowfish.h"
#include "platform/files.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/settings/program_settings.h"

#include <algorithm>
#include <new>

namespace {

// The file's whole units. The block that holds the file's last byte is left as stored, even when it is complete.
std::optional<QByteArray> ReadDeciphered(const QString& name, qsizetype unit)
{
    auto bytes = ReadFile(HqCachePath(name));
    if (!bytes || bytes->isEmpty())
        return bytes;
    const qsizetype used = bytes->size() / unit * unit;
    const qsizetype blocks = std::min(bytes->size() - 1, used) / CBlowfish::kBlockSize;
    bytes->truncate(used);
    CBlowfish(g_dataFileKeys.shareReform).DecryptBuffer(std::span(*bytes).first(blocks * CBlowfish::kBlockSize));
    return bytes;
}

} // namespace

bool LoadShareReformData()
{
    try {
        const auto table = ReadDeciphered("gqgg.dat", sizeof(share_reform_record));
        const auto text = ReadDeciphered("gqgg.tdt", 1);
        if (!table || !text)
            return false;
        g_shareReformTable = ParseRecords<share_reform_record>(*table);
        g_shareReformText = FromGbk(*text);
        return true;
    } catch (const std::bad_alloc&) {
        ShowMessageBox("内存申请错", PromptIcon::None);
        return false;
    }
}
