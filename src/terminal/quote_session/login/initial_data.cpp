#include "terminal/quote_session/login/initial_data.h"

#include "platform/files.h"
#include "terminal/core/caches/intraday_cache.h"
#include "terminal/core/caches/version_maps.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/files/unzip.h"
#include "terminal/core/securities/base_info.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/stock_groups.h"
#include "terminal/quote_session/login/connect_config.h"

namespace {

constexpr int kFewestSecurities = 100;
constexpr int kBaseInfoBatch = 50;
constexpr int kCapitalChangeBatch = 20;

// By market.
constexpr struct {
    LoginPurpose countPurpose;
    LoginPurpose listPurpose;
    const char* status;
    const char* progressFormat;
    const char* badCount;
} kLists[] = {
    {LoginPurpose::ShenzhenCount, LoginPurpose::ShenzhenList, "传输深圳初始化数据", "传输深圳初始化数据%3d%%",
     "深圳INF数据有问题!"},
    {LoginPurpose::ShanghaiCount, LoginPurpose::ShanghaiList, "传输上海初始化数据", "传输上海初始化数据%3d%%",
     "上海初始化数据有问题!"},
};

} // namespace

void CInitialData::Update(const Versions& versions, std::function<void(Result)> then)
{
    m_versions = versions;
    m_then = std::move(then);
    m_listed = {};
    m_filesComplete = true;
    if (CodeTableNeedsTransfer(MARKET_SZ) || CodeTableNeedsTransfer(MARKET_SH) || !FileExists(BaseTablePath()))
        AskForCount(MARKET_SZ);
    else
        m_then(Result::Done);
}

code_table_header CInitialData::HeaderOf(int market) const
{
    code_table_header header{{}, g_quoteConn->GetPort(), m_versions[market].date, m_versions[market].stamp};
    header.host = g_quoteConn->GetHost();
    return header;
}

bool CInitialData::CodeTableNeedsTransfer(int market) const
{
    const std::optional<code_table_header> ours = ReadCodeTableHeader(market);
    const code_table_header servers = HeaderOf(market);
    return !ours || ours->host != servers.host || ours->port != servers.port || ours->date != servers.date ||
           ours->stamp / 100 != servers.stamp / 100;
}

void CInitialData::AskForCount(int market)
{
    const auto onCount = [this, market] {
        const int count = g_quoteProtocol->ReadSecurityCount();
        if (count >= kFewestSecurities && count <= kMaxStocksPerMarket)
            return AskForListPart(market, count);
        ShowMessageBox(kLists[market].badCount, PromptIcon::Error);
        m_then(Result::Unusable);
    };
    m_talk.ShowStatus(kLists[market].status);
    m_talk.Ask(kLists[market].countPurpose, onCount).RequestSecurityCount(market, g_tradingDate);
}

void CInitialData::AskForListPart(int market, int count)
{
    const auto onPart = [this, market, count] {
        const std::vector<security_list_entry> part = g_quoteProtocol->ReadSecurityListPart();
        if (part.empty())
            return m_then(Result::BadAnswer);
        std::vector<stock_code_record>& records = m_listed[market];
        for (const security_list_entry& entry : part | std::views::take(count - std::ssize(records)))
            records.push_back(ConvertSecurityListEntry(entry, market));

        if (std::ssize(records) < count)
            AskForListPart(market, count);
        else if (market == MARKET_SZ)
            AskForCount(MARKET_SH);
        else
            OnListsComplete();
    };
    const int received = int(m_listed[market].size());
    m_talk.ShowProgress(kLists[market].progressFormat, received, count);
    m_talk.Ask(kLists[market].listPurpose, onPart).RequestSecurityListPart(market, received);
}

void CInitialData::OnListsComplete()
{
    if (g_connectConfig.debugMode) {
        UpdateBaseTable({}, {}); // so that there is one
        return Finish();
    }
    m_updated = m_listed;
    MarkUpToDateStockData(m_updated[MARKET_SZ], m_updated[MARKET_SH]);
    m_baseInfoDue.clear();
    m_capitalChangesDue.clear();
    for (const stock_code_record& record : m_updated | std::views::join) {
        if (record.baseInfoChanges > 0)
            m_baseInfoDue.push_back(record.Id());
        if (record.capitalChanges > 0)
            m_capitalChangesDue.push_back(record.Id());
    }
    UpdateSectorFile();
}

void CInitialData::NoteDownload(CFileDownload::Result result)
{
    if (result == CFileDownload::Result::Damaged || result == CFileDownload::Result::NotWritten)
        m_filesComplete = false;
}

void CInitialData::UpdateSectorFile()
{
    const login_file file{"block.dat", HqCachePath("block.dat"), LoginPurpose::SectorFileInfo,
                          LoginPurpose::SectorFilePart, "更新概念板块股%3d%%"};
    m_talk.ShowStatus("更新概念板块股...");
    m_talk.Download(file, [this](CFileDownload::Result result) {
        NoteDownload(result);
        g_connectConfig.littleFluxVersion ? RequestNextBaseInfoBatch(0) : UpdatePackage();
    });
}

void CInitialData::UpdatePackage()
{
    const login_file file{"zhb.zip", HqCachePath("zhb.zip"), LoginPurpose::PackageInfo, LoginPurpose::PackagePart,
                          "更新信息文件%3d%%"};
    m_talk.ShowStatus("更新信息文件...");
    m_talk.Download(file, [this, path = file.path](CFileDownload::Result result) {
        NoteDownload(result);
        if (result == CFileDownload::Result::Updated) {
            m_talk.ShowStatus("正在处理信息文件...");
            if (UnzipToFolder(path, HqCachePath({})).complete) {
                RenameFile(HqCachePath(g_groupsFileName), UserPath(g_groupsFileName));
            } else {
                RemoveFile(path); // or it would count as current
                m_filesComplete = false;
            }
        }
        EndPackageRenewal(path);
        RequestNextBaseInfoBatch(0);
    });
}

std::span<const SecurityId> CInitialData::TakeBatch(const char* format, const std::vector<SecurityId>& due, int done,
                                                    int size)
{
    const auto rest = std::span(due).subspan(std::min<size_t>(done, due.size()));
    if (!rest.empty())
        m_talk.ShowProgress(format, done, int(due.size()));
    return rest.first(std::min<size_t>(size, rest.size()));
}

void CInitialData::RequestNextBaseInfoBatch(int done)
{
    const auto onBatch = [this, done] {
        if (g_quoteProtocol->ReadBaseInfo(m_updated[MARKET_SZ], m_updated[MARKET_SH]))
            RequestNextBaseInfoBatch(done + kBaseInfoBatch);
        else
            m_then(Result::BadAnswer);
    };
    if (const auto batch = TakeBatch("更新基本资料库%3d%%", m_baseInfoDue, done, kBaseInfoBatch); !batch.empty()) {
        m_talk.Ask(LoginPurpose::BaseInfo, onBatch).RequestBaseInfo(batch);
        return;
    }
    m_talk.ShowStatus("正在将更新结果存盘...");
    if (UpdateBaseTable(m_updated[MARKET_SZ], m_updated[MARKET_SH]))
        WriteVersionMap(VersionMap::BaseInfo, m_updated[MARKET_SZ], m_updated[MARKET_SH]);
    else
        m_filesComplete = false;
    RequestNextCapitalChangeBatch(0);
}

void CInitialData::RequestNextCapitalChangeBatch(int done)
{
    const auto onBatch = [this, done] {
        if (g_quoteProtocol->ReadCapitalChanges())
            return RequestNextCapitalChangeBatch(done + kCapitalChangeBatch);
        ShowMessageBox("权息资料库不能存盘!");
        m_then(Result::NotSaved);
    };
    if (const auto batch = TakeBatch("更新权息资料库%3d%%", m_capitalChangesDue, done, kCapitalChangeBatch);
        !batch.empty()) {
        m_talk.Ask(LoginPurpose::CapitalChanges, onBatch).RequestCapitalChanges(batch);
        return;
    }
    WriteVersionMap(VersionMap::CapitalChanges, m_updated[MARKET_SZ], m_updated[MARKET_SH]);
    Finish();
}

bool CInitialData::SaveCodeTables() const
{
    ClearHistoryCaches();
    RemoveFile(HqCachePath("bigvol.dat"));
    RemoveFile(UserPath("tmp/clecache.tmp"));
    return std::ranges::all_of(std::array{MARKET_SZ, MARKET_SH}, [this](int market) {
        code_table_header header = HeaderOf(market);
        // Tables of no host serve as well, and the next login then fetches what this one missed.
        if (!m_filesComplete)
            header.host = QString();
        if (!ResetIntradayCaches(market, int(m_listed[market].size())))
            return false;
        if (SaveCodeTable(market, header, m_listed[market]))
            return true;
        ShowMessageBox("不能将TNF数据存盘", PromptIcon::Error);
        return false;
    });
}

void CInitialData::Finish()
{
    if (SaveCodeTables())
        return m_then(Result::Done);
    ShowMessageBox(
        "数据存盘失败!\n请确认运行目录有没有读写权限或磁盘空间是否足够,\n可能病毒将磁盘文件损坏,\n必要时请用数据维护工具清除缓存。",
        PromptIcon::Information);
    m_then(Result::Unusable);
}
