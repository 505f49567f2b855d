// What a walk confirmed, set against what the trading centre received.
#pragma once

#include "practice/centre/trading_centre.h"
#include "support/random_walk.h"

#include <QStringList>

// The orders that no accepted confirmation covers, or that go past what it confirmed: each as "code price quantity".
// A confirmation covers orders of its code, and of its side, price and shareholder where it names them, up to its
// quantity in all, so that an order sent twice is caught. Each order goes to the confirmation that fits it best, and
// is left over only when none has room for it, even once the orders before it have moved to others that cover them.
QStringList UnconfirmedOrders(const std::vector<RandomWalk::accepted_prompt>& accepted,
                              const std::vector<practice::CentreRequest>& orders);
// A page that sends what its list shows asks one question for all of it.
bool AsksAboutAList(const QString& question);
// What the user saw when he said yes to such a question, as the confirmations of single orders word it: one for each
// row that goes, read from the list on the screen. Nothing for another question.
std::vector<RandomWalk::accepted_prompt> ListedConfirmations(const QString& question);
// For a failure's log: what was accepted and sent about the codes of the orders left unconfirmed.
std::string ConfirmationsOf(const QStringList& unconfirmed, const std::vector<RandomWalk::accepted_prompt>& accepted,
                            const std::vector<practice::CentreRequest>& orders);

// Whether the trading window shows its lock panel, which takes nothing but the password until it is unlocked.
bool TradingLockShown();
// As its user unlocks it: the password typed into the lock panel, then 确定. Nothing while a box stands over it.
void UnlockTrading(const QString& password);

// The seed and the number of steps, which KQV_WALK_SEED and KQV_WALK_STEPS override for a long run.
uint32_t WalkSeed(uint32_t seed);
int WalkSteps(int steps);
