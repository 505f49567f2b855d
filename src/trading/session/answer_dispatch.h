// Where each packet of a session's line goes: to the user, the login, the account's lists, or the waiting page.
#pragma once

class CTradeSession;
struct answer_packet;

void HandleAnswer(CTradeSession& session, const answer_packet& packet);
