// The centre behind its line: it knows the customers, checks who is asking, and hands each request to its desk.
#pragma once

#include "practice/centre/business/call.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>

namespace practice::centre {

// Who is on a line.
struct Visitor {
    Customer* customer = nullptr; // null until a login succeeds
    bool provenAtLogin = false;   // gave the pass phrase with the login itself
};

class BackOffice {
public:
    using Script = std::function<CWtCommon(const WtLine& request)>;

    BackOffice(const Exchanges& exchanges, const CentreOptions& options);

    std::deque<Customer>& Customers() { return m_customers; }
    // From now on the script answers that struct, after the usual checks and with the usual paging.
    void SetScript(StructId id, Script script) { m_scripts[id] = std::move(script); }

    CWtCommon LogIn(Visitor& visitor, const WtLine& request);
    // `securityService` tells that the request is one of the security dictionary.
    CWtCommon Serve(const Visitor& visitor, StructId id, bool securityService, uint32_t sessionId,
                    const WtLine& request);
    // Fills the orders that the quotes have reached.
    void CatchUp();

private:
    Customer* FindCustomer(int accountType, const QString& account);
    bool IsProven(const Visitor& visitor, uint32_t sessionId) const;
    CWtCommon Dispatch(StructId id, bool securityService, const Call& call) const;
    CWtCommon Page(const CWtCommon& whole, int position) const;

    struct list_cursor {
        StructId list{};
        int next = 0; // the first line not yet sent
    };
    std::optional<list_cursor> TakeCursor(uint32_t sessionId) const;

    const Exchanges& m_exchanges;
    const CentreOptions& m_options;
    std::deque<Customer> m_customers; // visitors point into it
    std::map<StructId, Script> m_scripts;
    mutable std::map<uint32_t, list_cursor> m_cursors; // by the line's session
    int m_lastContract = 1000;
};

} // namespace practice::centre
