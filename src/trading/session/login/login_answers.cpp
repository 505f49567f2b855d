#include "trading/session/login/login_answers.h"

#include "libs/codecs/blowfish.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "trading/session/settings/branch_config.h"
#include "trading/session/settings/trade_settings.h"

namespace {

#pragma pack(push, 1)
struct server_info_head {
    uint32_t sessionId;
    uint16_t branchNo;
    GbkText<10> brokerId;
    uint8_t unused1[3];
    uint8_t services[5];
    uint8_t unused2;
    uint8_t rsaSizeIndex;
    uint8_t cipherAlgorithm;
    uint8_t unused3;
    uint8_t lineFlags;
    uint8_t digestAlgorithm;
    uint8_t centreFlags;
    uint8_t unused4;
    int32_t callboardEndDate;
    uint32_t callboardVersion; // 0: there is no notice
};

struct branch_name {
    uint16_t number;
    GbkText<41> name;
};
#pragma pack(pop)
static_assert(sizeof(server_info_head) == 40);
static_assert(sizeof(branch_name) == 43);

enum LineFlag { kInnerDigest = 0x01, kOuterDigest = 0x02, kSecurityDictionary = 0x04, kTestSystem = 0x08 };
enum CentreFlag { kSecurityService = 0x02, kSingleAccount = 0x10, kLongKeyRequest = 0x40 };

// An item that an answer brings replaces its cached copy; one that it leaves out has not changed.
struct cached_item {
    int answerItem;
    CacheItem cacheItem;
};

constexpr cached_item kServerInfoItems[] = {
    {3, CacheItem::ServerExtra}, {4, CacheItem::ServerData}, {6, CacheItem::ServerKey}, {7, CacheItem::CodeRules}};
constexpr cached_item kBranchNamesItem[] = {{5, CacheItem::BranchNames}};
constexpr cached_item kSessionItems[] = {
    {14, CacheItem::SessionExtra}, {15, CacheItem::LoginDictionary}, {18, CacheItem::SecurityDictionary}};
constexpr cached_item kLoginInfoItems[] = {{16, CacheItem::RemoteSettings},
                                           {17, CacheItem::TradeDictionary},
                                           {18, CacheItem::LoginExtra1},
                                           {19, CacheItem::LoginExtra2},
                                           {20, CacheItem::LoginExtra3}};
constexpr int kRightsItem = 21;
constexpr int kRightsOffset = 40;

constexpr int kSessionContainerOffset = 518;
constexpr int kMaxAccountLength = 32;
constexpr int kMaxFurtherAccounts = 50;
constexpr int kExpiringDays = 3;

void CacheItems(const CPolymer& container, std::span<const cached_item> items, account_caches& caches)
{
    for (const cached_item& item : items)
        if (container.Has(item.answerItem))
            caches.localData.SetData(int(item.cacheItem), container.GetData(item.answerItem));
}

void Decipher(QByteArray& body)
{
    const qsizetype wholeBlocks = body.size() - body.size() % CBlowfish::kBlockSize;
    CBlowfish(g_connectOptions.handshakeKey).DecryptBuffer(std::span(body).first(wholeBlocks));
}

// A length and that many bytes. Nothing when the reader has overrun, here or before.
std::optional<CPolymer> ReadContainer(ByteReader& reader)
{
    const QByteArrayView bytes = reader.Bytes(reader.U32());
    return reader.Overran() ? std::nullopt : CPolymer::Create(bytes);
}

template <typename Record>
std::vector<Record> WholeRecords(const QByteArray& bytes)
{
    return ParseRecords<Record>(bytes.chopped(bytes.size() % sizeof(Record)));
}

// Where the installation lists the branches, the user has chosen one and the centre's word does not count.
void ReadBranch(uint16_t branchNo, const CPolymer& container, trade_account& account)
{
    if (!g_branchConfig.branches.empty())
        return;
    if (g_branchConfig.virtualBranches.empty())
        account.branch_no = branchNo;
    CacheItems(container, kBranchNamesItem, account.caches);
    for (const branch_name& branch : WholeRecords<branch_name>(account.caches.Item(CacheItem::BranchNames)))
        if (branch.number == branchNo)
            account.branchName = branch.name.Text();
}

int ServiceBits(const server_info_head& head)
{
    int bits = 0;
    for (size_t i = 0; i < std::size(head.services); ++i)
        bits |= (head.services[i] != 0) << i;
    return bits;
}

void ReadFurtherAccounts(const CWtCommon& record, trade_account& account)
{
    account.furtherAccounts.clear();
    for (const WtLine& line : record.Lines() | std::views::drop(1) | std::views::take(kMaxFurtherAccounts))
        account.furtherAccounts << LeftGbk(line.GetItemValueFromID(FieldId::Account), kMaxAccountLength);
    if (!account.furtherAccounts.contains(account.fundAccount))
        account.fundAccount = account.furtherAccounts.value(0);
}

} // namespace

std::optional<server_info> ParseServerInfo(QByteArray body, trade_account& account)
{
    Decipher(body);
    ByteReader reader(body);
    const auto head = reader.Read<server_info_head>();
    const std::optional<CPolymer> container = ReadContainer(reader);
    if (!container)
        return std::nullopt;

    if (account.session_id == 0)
        account.session_id = head.sessionId;
    account.brokerId = head.brokerId.Text();
    account.security.centreHasService = head.centreFlags & kSecurityService;
    account.security.servicesOffered = ServiceBits(head);
    CacheItems(*container, kServerInfoItems, account.caches);
    account.codeRules = WholeRecords<code_prefix_rule>(account.caches.Item(CacheItem::CodeRules));
    ReadBranch(head.branchNo, *container, account);

    server_info info{
        .cipher = {head.rsaSizeIndex, head.cipherAlgorithm, head.digestAlgorithm, bool(head.lineFlags & kInnerDigest),
                   bool(head.lineFlags & kOuterDigest)},
        .keyRequest = {bool(head.lineFlags & kSecurityDictionary), bool(head.centreFlags & kLongKeyRequest)},
        .testSystem = bool(head.lineFlags & kTestSystem),
        .singleAccountOnly = bool(head.centreFlags & kSingleAccount),
    };
    if (head.callboardVersion != 0)
        info.callboard = account.caches.callboard.Receive({head.callboardEndDate, head.callboardVersion, *container});
    return info;
}

LoginProblem ParseSessionAnswer(QByteArray body, trade_account& account, CSessionCrypto& crypto, Dictionaries import)
{
    Decipher(body);
    ByteReader reader(body);
    ByteReader keyField = reader.Sub(kSessionContainerOffset);
    const QByteArrayView wrappedKey = keyField.Bytes(keyField.U16());
    const std::optional<CPolymer> container = ReadContainer(reader);
    if (keyField.Overran() || !container || !crypto.InstallSessionKey(wrappedKey))
        return kDamagedAnswerText;
    if (import == Dictionaries::Keep)
        return std::nullopt;

    CacheItems(*container, kSessionItems, account.caches);
    if (!account.tradeDict.ImportCommon(account.caches.Item(CacheItem::LoginDictionary)))
        return "导入交易数据字典失败!";
    if (import == Dictionaries::TradingAndSecurity &&
        !account.securityDict.ImportCommon(account.caches.Item(CacheItem::SecurityDictionary)))
        return "导入安全数据字典失败!";
    account.dict_build = account.tradeDict.GetBuildNo();
    account.security_dict_build = account.securityDict.GetBuildNo();
    return std::nullopt;
}

LoginProblem ParseLoginAnswer(const CWtCommon& record, trade_account& account)
{
    const WtLine& line = record.FirstLine();
    const QString name = line.GetItemValueFromID(FieldId::Account);
    if (!IsSafeFileName(name) || GbkWidth(name) > kMaxAccountLength)
        return "交易中心返回的帐号不合法!";

    const bool hasType = !line.GetItemValueFromID(FieldId::AccountType).isEmpty();
    account.account = name;
    account.serverAccountType = hasType ? AccountType(line.Int(FieldId::AccountType)) : AccountType::None;
    account.loginToken = line.GetItemValueFromID(FieldId::LoginToken);
    account.clientName = line.GetItemValueFromID(FieldId::ClientName);
    account.customerName = LeftGbk(line.GetItemValueFromID(FieldId::CustomerName), 19);
    account.loginValue = line.Int(FieldId::LoginValue);
    account.loginOption = line.Int(FieldId::LoginOption);
    account.fundFlag = line.Int(FieldId::FundFlag);
    account.fundBusiness = line.Int(FieldId::FundBusiness) != 0;
    account.futuresBusiness = line.Int(FieldId::FuturesBusiness) != 0;
    account.futuresOnly = line.Int(FieldId::FuturesBusiness) == 1;
    account.creditAccount = line.Int(FieldId::CreditAccount) != 0;
    account.maxQuantityAllowed = line.Int(FieldId::MaxQuantityAllowed) == 1;
    ReadFurtherAccounts(record, account);
    return std::nullopt;
}

void ParseSecurityInfo(const CWtCommon& record, security_state& security)
{
    const WtLine& line = record.FirstLine();
    const int level = line.Int(FieldId::SecurityLevel);
    security.mustApply = line.Int(FieldId::MustApply) != 0;
    security.requiredLevel = security.mustApply ? level : 0;
    security.certificateReady = line.Int(FieldId::CertificateReady) == 0;
    security.registered = line.Int(FieldId::HasCertificate) == 1;
    security.certificateUpdate = line.Int(FieldId::CertificateUpdate) != 0;
    security.expiryWarning = line.Int(FieldId::ExpiryWarning) != 0;
    security.daysLeft = line.Int(FieldId::DaysLeft);

    // Without the duty to apply, the level field holds the services in force.
    const bool certificateInForce = !security.mustApply && (level & int(SecurityMode::Certificate));
    security.certificateExpiring = certificateInForce && security.daysLeft < kExpiringDays;
    security.mustApply |= security.certificateExpiring;
}

LoginProblem ParseLoginInfo(const QByteArray& body, trade_account& account)
{
    ByteReader reader(body);
    const int32_t urgentEndDate = reader.I32();
    const uint32_t urgentVersion = reader.U32();
    const std::optional<CPolymer> container = ReadContainer(reader);
    if (!container)
        return kDamagedAnswerText;

    if (urgentVersion != 0)
        g_urgentNotice = account.caches.urgentNotices.Receive({urgentEndDate, urgentVersion, *container});
    CacheItems(*container, kLoginInfoItems, account.caches);
    account.rights = ByteReader(container->GetData(kRightsItem)).At(kRightsOffset).U8();
    if (!account.tradeDict.ImportCommon(account.caches.Item(CacheItem::TradeDictionary)))
        return "导入数据字典失败!";
    return std::nullopt;
}
