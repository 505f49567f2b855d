// What a walk confirmed, set against what the trading centre received.
#pragma once

#include "practice/centre/trading_centre.h"
#include "support/random_walk.h"

#include <QStringList>

// The orders that no accepted confirmation covers, or that go past what it confirmed: each as "code price quantity".
// A confirmation covers orders of its code, at its price and for its shareholder where it names them, up to its
// quantity in all, so that an order sent twice is caught.
QStringList UnconfirmedOrders(const std::vector<RandomWalk::accepted_prompt>& accepted,
                              const std::vector<practice::CentreRequest>& orders);

// The seed and the number of steps, which KQV_WALK_SEED and KQV_WALK_STEPS override for a long run.
uint32_t WalkSeed(uint32_t seed);
int WalkSteps(int steps);
