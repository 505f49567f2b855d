// The part of a login that renews the code tables and what depends on them: sectors, the information package, base
// information and capital changes.
#pragma once

#include "terminal/quote_session/login/login_talk.h"

#include <array>

// The tables are written last. So a login that breaks off leaves the old ones, and the next does every step again.
class CInitialData {
public:
    enum class Result {
        Done,
        BadAnswer,
        NotSaved, // the user has been told
        Unusable, // likewise, and trying again will not help
    };
    using Versions = std::array<code_list_version, 2>;

    explicit CInitialData(CLoginTalk& talk) : m_talk(talk) {}

    // Ends at once when the local tables are of these versions and of the connected host.
    void Update(const Versions& versions, std::function<void(Result)> then);

private:
    using Tables = std::array<std::vector<stock_code_record>, 2>;

    code_table_header HeaderOf(int market) const;
    bool CodeTableNeedsTransfer(int market) const;
    void AskForCount(int market);
    void AskForListPart(int market, int count);
    void OnListsComplete();
    void UpdateSectorFile();
    void UpdatePackage();
    void RequestNextBaseInfoBatch(int done);
    void RequestNextCapitalChangeBatch(int done);
    std::span<const SecurityId> TakeBatch(const char* format, const std::vector<SecurityId>& due, int done, int size);
    void NoteDownload(CFileDownload::Result result);
    bool SaveCodeTables() const;
    void Finish();

    CLoginTalk& m_talk;
    std::function<void(Result)> m_then;
    Versions m_versions;
    Tables m_listed;  // as the server lists them, for the code tables
    Tables m_updated; // with their base information, and marked where ours is current
    std::vector<SecurityId> m_baseInfoDue;
    std::vector<SecurityId> m_capitalChangesDue;
    bool m_filesComplete = true;
};
