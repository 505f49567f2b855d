#include "terminal/tools/pattern_catalogue.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

// The bars up to the last one of a test, and what the rules ask of them. A bar outside them has no kind and no
// prices, so that no rule holds of it.
class Bars {
public:
    Bars(DayBars bars, int last, const PatternTolerance& tolerance)
        : L(last), m_bars(bars.first(size_t(std::clamp(last + 1, 0, int(bars.size()))))), m_tolerance(tolerance)
    {}

    bool Has(int i) const { return i >= 0 && i < int(m_bars.size()); }
    int16_t Dir(int i) const { return Has(i) ? ClassifyDirection(m_bars, i, m_tolerance) : int16_t(-1); }
    int16_t Body(int i) const { return Has(i) ? ClassifyBodySize(m_bars, i) : int16_t(-1); }
    int16_t Shape(int i) const { return Has(i) ? ClassifyCandle(m_bars, i) : int16_t(-1); }
    float Open(int i) const { return Has(i) ? m_bars[i].open : kNoPrice; }
    float High(int i) const { return Has(i) ? m_bars[i].high : kNoPrice; }
    float Low(int i) const { return Has(i) ? m_bars[i].low : kNoPrice; }
    float Close(int i) const { return Has(i) ? m_bars[i].close : kNoPrice; }
    float Rise(int i) const { return Close(i) - Open(i); }
    float Fall(int i) const { return Open(i) - Close(i); }
    float Top(int i) const { return std::max(Open(i), Close(i)); }
    float Bottom(int i) const { return std::min(Open(i), Close(i)); }
    // Of a bar that is there, a kind other than the one given.
    bool BodyIsNot(int i, int kind) const { return Has(i) && Body(i) != kind; }
    bool HasBothShadows(int i) const { return Has(i) && ::HasBothShadows(m_bars, i); }

    // The searches of the rules, over the five bars up to the last unless they say otherwise.
    int Pair(int type, int need = 1) const { return FindPairRun(m_bars, kWindow, L, type, need, true, m_tolerance); }
    int PairRun(int window, int from, int type, int need, bool consecutive) const
    {
        return FindPairRun(m_bars, window, from, type, need, consecutive, m_tolerance);
    }
    int Candles(int direction, int body, int shape, int need = 1) const
    {
        return FindCandleRun(m_bars, kWindow, L, direction, body, shape, need, true, m_tolerance);
    }
    int CandleRun(int window, int from, int direction, int body, int shape, int need, bool consecutive) const
    {
        return FindCandleRun(m_bars, window, from, direction, body, shape, need, consecutive, m_tolerance);
    }
    bool IsPair(int i, int type) const { return Has(i) && MatchPair(m_bars, i, type, m_tolerance) == type; }

    // When a candidate is refused, the search goes on before it down to the same oldest bar, while `bound` holds.
    template <typename Search, typename Accept, typename Bound>
    int Continued(Search search, Accept accept, Bound bound) const
    {
        for (int window = kWindow, from = L;;) {
            const int o = search(window, from);
            if (o < 0 || !bound(o))
                return -1;
            if (accept(o))
                return o;
            window = o - L + kWindow;
            from = o - 1;
        }
    }
    // When a candidate is refused, the search goes on before it over a window one bar shorter.
    template <typename Search, typename Accept>
    int Shrinking(Search search, Accept accept) const
    {
        for (int window = kWindow, from = L; window > 0; --window) {
            const int o = search(window, from);
            if (o < 0)
                return -1;
            if (accept(o))
                return o;
            if (o == 0)
                return -1;
            from = o - 1;
        }
        return -1;
    }

    const int L;

private:
    static constexpr int kWindow = 5;
    static constexpr float kNoPrice = std::numeric_limits<float>::quiet_NaN();

    DayBars m_bars;
    PatternTolerance m_tolerance;
};

constexpr int kNone = -1;

int If(int o, bool holds)
{
    return o >= 0 && holds ? o : kNone;
}

// 22, 23, 38 and 46: the newer bar of the pair has a body of that size.
int PairWithBody(const Bars& b, int pair, int body)
{
    const int o = b.Pair(pair);
    return If(o, b.Body(o) == body);
}

// 18 and 43: a cross with both shadows beyond the gap of the pair, down (4) or up (3).
int CrossBeyondGap(const Bars& b, int gapPair)
{
    const int o = b.Pair(gapPair);
    return If(o, b.Dir(o) == kFlat && b.HasBothShadows(o));
}

// 19, 20, 44 and 45: a small body with that long shadow beyond the gap of the pair.
int ShapeBeyondGap(const Bars& b, int gapPair, int shape)
{
    const int o = b.Pair(gapPair);
    return If(o, b.Body(o) == kSmallBody && b.Shape(o) == shape);
}

// 8 and 9: a large candle that leaps away from a small one of the other direction.
int LeapingCandle(const Bars& b, int direction, int before)
{
    return b.Shrinking(
        [&](int window, int from) { return b.CandleRun(window, from, direction, kLargeBody, 0, 1, true); },
        [&](int o) {
            return o > 0 && o < b.L && b.Body(o - 1) == kSmallBody && b.Dir(o - 1) == before &&
                   (direction == kRising ? b.Close(o) < b.Open(o - 1) : b.Close(o) > b.Open(o - 1));
        });
}

// 29 and 30: a small body of that shape inside a falling bar, rising or falling.
int InsideShape(const Bars& b, int shape)
{
    const auto search = [&](int type) {
        return b.Continued([&](int window, int from) { return b.PairRun(window, from, type, 1, true); },
                           [&](int o) { return b.Body(o) == kSmallBody && b.Shape(o) == shape; },
                           [](int) { return true; });
    };
    const int falling = search(32), rising = search(31);
    return rising >= 0 ? rising : falling;
}

// 35 and 104: a second strike of two pairs of one kind after one of the other.
int SecondStrike(const Bars& b, int twice, int then)
{
    const int a = b.PairRun(15, b.L, twice, 2, true);
    if (a < 0 || !b.IsPair(a + 2, then) || b.PairRun(a - b.L + 15, a - 3, then, 1, false) < 0)
        return kNone;
    return a + 2;
}

// 62 and 132: a small, a large and a small body of one direction.
int Thinking(const Bars& b, int direction)
{
    for (int i = b.L; i > b.L - 5 && i > 1; --i) {
        if (b.Dir(i) == direction && b.Dir(i - 1) == direction && b.Dir(i - 2) == direction &&
            b.Body(i) == kSmallBody && b.Body(i - 1) == kLargeBody && b.Body(i - 2) == kSmallBody)
            return i;
    }
    return kNone;
}

int NoneSmall(const Bars& b, int o)
{
    return If(o,
              o >= 2 && b.BodyIsNot(o - 2, kSmallBody) && b.BodyIsNot(o - 1, kSmallBody) && b.BodyIsNot(o, kSmallBody));
}

int Test(int id, const Bars& b)
{
    const int L = b.L;
    switch (id) {
    case 4:
    case 68: return b.Pair(18, 2);
    case 5:
    case 69: return b.Pair(19, 2);
    case 6:
    case 11:
    case 73:
    case 77: return b.Candles(0, kSmallBody, kLongLowerShadow);
    case 7:
    case 10:
    case 72: return b.Candles(0, kSmallBody, kLongUpperShadow);
    case 8: return LeapingCandle(b, kRising, kFalling);
    case 9:
    case 71: return LeapingCandle(b, kFalling, kRising);
    case 12: return If(b.Candles(kRising, kLargeBody, 0), b.Candles(kRising, kLargeBody, 0) == L);
    case 13: return If(L, b.Candles(kRising, kLargeBody, 0) == L && b.PairRun(5, L, 2, 3, false) == L - 1);
    case 14: return If(L, b.Candles(kRising, kSmallBody, 0, 3) == L);
    case 16: return NoneSmall(b, b.Pair(2, 3));
    case 17: {
        const int o = b.Pair(4, 2);
        return If(o, o > 0 && b.Body(o) == kLargeBody && b.Body(o - 1) == kLargeBody && b.Body(o - 2) == kLargeBody);
    }
    case 18: return CrossBeyondGap(b, 4);
    case 19: return ShapeBeyondGap(b, 4, kLongLowerShadow);
    case 20: return ShapeBeyondGap(b, 4, kLongUpperShadow);
    case 21: {
        const int o = b.Pair(4);
        return If(o, b.Close(o) > b.Low(o - 1));
    }
    case 22: return PairWithBody(b, 38, kLargeBody);
    case 23: return PairWithBody(b, 2, kLargeBody);
    case 24:
    case 48:
    case 94: return b.Pair(22);
    case 25:
    case 93:
    case 118: return b.Pair(24);
    case 26:
    case 121: return b.Pair(31);
    case 27:
    case 123: return b.Pair(32);
    case 28: return b.Pair(33);
    case 29: return InsideShape(b, kLongUpperShadow);
    case 30: return InsideShape(b, kLongLowerShadow);
    case 31:
    case 53: return b.Pair(9);
    case 32:
    case 63:
    case 102: return b.Pair(35);
    case 33: {
        const int o = b.Pair(10);
        return If(o, o > 0 && b.Body(o - 1) == kLargeBody);
    }
    case 34: return b.Candles(kFalling, kSmallBody, kLongLowerShadow, 2);
    case 35: return SecondStrike(b, 1, 2);

    case 38: return PairWithBody(b, 3, kLargeBody);
    case 39: {
        const int o = b.Pair(3);
        return If(o, b.Candles(kFlat, kSmallBody, kNoShadows) == o);
    }
    case 40: return b.Pair(3, 2);
    case 41: {
        const int o = b.Pair(3);
        return If(o, b.Pair(1) == o + 1);
    }
    case 42: {
        const int o = b.Candles(kRising, 0, 0, 3);
        return If(o, o > 2 && b.Rise(o - 2) + 0.0001F < b.Rise(o - 1) && b.Rise(o - 1) + 0.0001F < b.Rise(o));
    }
    case 43: return CrossBeyondGap(b, 3);
    case 44: return ShapeBeyondGap(b, 3, kLongLowerShadow);
    case 45: return ShapeBeyondGap(b, 3, kLongUpperShadow);
    case 46: return PairWithBody(b, 5, kSmallBody);
    case 47:
    case 135: return b.Pair(16);
    case 49: return b.Pair(12);
    case 50: return b.Pair(10);
    case 51:
    case 97: return b.Pair(29);
    case 54:
    case 98: return b.Pair(28);
    case 55:
    case 124: return b.Pair(18);
    case 56: return b.Pair(2);
    case 57: {
        const int o = b.Pair(1, 2);
        return If(o, o > 0 && o < L && b.Dir(o + 1) == kFalling && b.Open(o - 2) > b.Close(o + 1)) >= 0 ? o + 1 : kNone;
    }
    case 58: {
        const int o = b.Pair(2, 2);
        const bool holds =
            o > 2 && o < L && b.Dir(o - 3) == kRising && b.Dir(o + 1) == kRising && b.Open(o - 2) < b.Close(o + 1);
        return If(o, holds) >= 0 ? o + 1 : kNone;
    }
    case 59: {
        const int o = b.Pair(1, 2);
        return If(o, b.Pair(11) == o + 1) >= 0 ? o + 1 : kNone;
    }
    case 60:
        return b.Continued(
            [&](int window, int from) { return b.PairRun(window, from, 1, 1, true); },
            [&](int o) { return b.PairRun(o - L + 5, o - 1, 2, 2, true) == o - 2 && b.Close(o) > b.Open(o - 4); },
            [](int o) { return o > 3; });
    case 61: {
        const int o = b.Candles(kRising, 0, 0, 3);
        return If(o, b.Rise(o - 2) > b.Rise(o - 1) && b.Rise(o - 1) > b.Rise(o));
    }
    case 62: return Thinking(b, kRising);
    case 64: return b.Pair(21);
    case 65:
    case 117: return b.Pair(15);

    case 70: {
        const int o = b.Pair(2);
        return If(o, b.Candles(kRising, kLargeBody, 0) == o + 1 && b.Close(o) > b.Open(o - 2));
    }
    case 74: {
        const int o = b.Pair(2);
        return If(o, o > 3 && b.PairRun(5, o - 2, 2, 1, true) == o - 3 && b.Dir(o - 2) == kRising);
    }
    case 75: {
        int window = 5;
        return b.Shrinking(
            [&](int shrunk, int from) {
                window = shrunk;
                return b.PairRun(shrunk, from, 16, 1, true);
            },
            [&](int o) { return b.PairRun(window, o + 1, 2, 1, true) == o + 1; });
    }
    case 78: return b.Candles(kFalling, kLargeBody, 0);
    case 79:
    case 81: return b.Pair(2, 2);
    case 80: {
        const int o = b.Candles(kFalling, kLargeBody, 0);
        return If(o, o > 5 && b.Bottom(o - 6) > b.Close(o));
    }
    case 82: {
        const int o = b.Pair(2, 2);
        const int p = o >= 0 ? b.PairRun(5, o, 1, 2, true) : kNone;
        return If(o, o > 10 && p > o - 10 && p < o);
    }
    case 84: return NoneSmall(b, b.Pair(1, 3));
    case 85: return b.Pair(3, 3);
    case 86: {
        const int o = b.Pair(3);
        const bool holds = b.Pair(4) == o + 2 && b.Body(o + 1) == kSmallBody && b.Has(o + 1) &&
                           b.Shape(o + 1) != kLowerShadowOnly && b.Shape(o + 1) != kUpperShadowOnly;
        return If(o, holds);
    }
    case 87: {
        const int o = b.Pair(7);
        return If(o, o < L && b.Dir(o) == kRising && b.Body(o) == kSmallBody && b.Shape(o) == kLongUpperShadow &&
                         b.Close(o + 1) < b.Close(o));
    }
    case 88: {
        const int o = b.CandleRun(5, L, kFalling, kSmallBody, kLongLowerShadow, 1, false);
        return If(o, o > 0 && o < L && b.Dir(o - 1) == kRising && b.Dir(o + 1) == kFalling &&
                         b.Close(o - 1) < b.Close(o) && b.Open(o + 1) < b.Close(o));
    }
    case 89: {
        const int o =
            b.Shrinking([&](int window, int from) { return b.CandleRun(window, from, kRising, 0, 0, 1, true); },
                        [&](int o) {
                            return o < L && b.BodyIsNot(o, kSmallBody) && b.Dir(o + 1) == kRising &&
                                   b.Open(o + 1) > b.Close(o) && b.Close(o + 1) < b.High(o);
                        });
        return o >= 0 ? o + 1 : kNone;
    }
    case 90: {
        const int o = b.Continued(
            [&](int window, int from) { return b.CandleRun(window, from, kFalling, kLargeBody, 0, 1, true); },
            [&](int o) {
                return o < L && b.Dir(o - 1) == kRising && b.Dir(o + 1) == kRising && b.Open(o) > b.Close(o - 1) &&
                       b.Close(o) > b.Close(o - 1) - 0.2F * b.Rise(o - 1) && b.Close(o + 1) < b.Close(o);
            },
            [](int o) { return o > 0; });
        return o >= 0 ? o + 1 : kNone;
    }
    case 91: {
        const int o = b.Continued(
            [&](int window, int from) { return b.CandleRun(window, from, kRising, kLargeBody, 0, 1, true); },
            [&](int o) {
                return o < L && b.Dir(o - 1) == kRising && b.Top(o - 1) < b.Open(o) && b.Top(o + 1) < b.Open(o);
            },
            [](int o) { return o > 0; });
        return o >= 0 ? o + 1 : kNone;
    }
    case 92:
        return b.Continued([&](int window, int from) { return b.PairRun(window, from, 2, 1, true); },
                           [&](int o) { return b.Top(o - 2) < b.Close(o - 1); }, [](int o) { return o > 1; });
    case 95:
    case 134: return b.Pair(25);
    case 96: {
        const auto test = [&](int o) {
            return If(o, o > 0 && b.Body(o - 1) == kSmallBody && b.Shape(o - 1) == kLongLowerShadow);
        };
        const int engulfing = test(b.Pair(25));
        return engulfing >= 0 ? engulfing : test(b.Pair(24));
    }
    case 99: return b.Pair(30);
    case 100: {
        const int o = b.Pair(29);
        return If(o, b.Shape(o) == kLongLowerShadow);
    }
    case 101:
    case 122: return b.Pair(8);
    case 103:
    case 120: return b.Pair(11);
    case 104: return SecondStrike(b, 2, 1);

    case 108: {
        const int o = b.Pair(4);
        const int large = b.CandleRun(5, L, kFalling, kLargeBody, 0, 1, false);
        return If(o, o > 0 && (large < 0 || large < o - 1));
    }
    case 109: {
        const int o = b.Pair(4);
        return If(o, b.Dir(o) == kFlat && b.Shape(o) == kNoShadows);
    }
    case 110: return b.Pair(4, 2);
    case 111: {
        const int o = b.Continued([&](int window, int from) { return b.PairRun(window, from, 4, 1, true); },
                                  [&](int o) {
                                      return b.Close(o - 2) < b.Open(o - 1) && b.Open(o - 1) < b.Open(o - 2) &&
                                             b.Close(o - 1) < b.Close(o - 2) && b.Close(o) < b.Open(o + 1) &&
                                             b.Open(o + 1) < b.Open(o) && b.Close(o + 1) < b.Close(o);
                                  },
                                  [&](int o) { return o > 1 && o < L; });
        return o >= 0 ? o + 1 : kNone;
    }
    case 112: {
        const int o = b.Candles(kFalling, 0, 0, 3);
        return If(o, o > 1 && b.Fall(o - 2) < b.Fall(o - 1) && b.Fall(o - 1) < b.Fall(o));
    }
    case 113:
        for (int i = L; i > L - 5 && i > 1; --i) {
            if (b.Bottom(i - 2) > b.Top(i - 1) && b.Bottom(i - 1) > b.Top(i) && b.HasBothShadows(i) &&
                b.HasBothShadows(i - 1) && b.Body(i) == kSmallBody && b.Body(i - 1) == kSmallBody)
                return i;
        }
        return kNone;
    case 114: {
        const int o = b.Pair(4);
        return If(o, b.Shape(o) == kUpperHeavy);
    }
    case 115: {
        const int o = b.Pair(4);
        return If(o, b.Shape(o) == kLongLowerShadow);
    }
    case 116: return b.Pair(6);
    case 119: return b.Pair(13);
    case 125: return b.Pair(19);
    case 126: return If(L, b.Pair(1) == L);
    case 127: {
        const int o = b.Pair(2, 2);
        return If(o, o < L && b.Dir(o + 1) == kRising && b.Open(o - 2) < b.Close(o + 1)) >= 0 ? o + 1 : kNone;
    }
    case 128: {
        const int o = b.Pair(1, 2);
        const bool holds =
            o > 2 && o < L && b.Dir(o - 3) == kFalling && b.Dir(o + 1) == kFalling && b.Open(o - 2) > b.Close(o + 1);
        return If(o, holds) >= 0 ? o + 1 : kNone;
    }
    case 129: {
        const int o = b.Pair(4);
        return If(o, o < L && b.Pair(10) == o + 1);
    }
    case 130: {
        const int cut = b.Pair(9);
        return cut >= 0 ? cut : b.Pair(6);
    }
    case 131: {
        const int o = b.Candles(kFalling, 0, 0, 3);
        return If(o, b.Fall(o - 2) > b.Fall(o - 1) && b.Fall(o - 1) > b.Fall(o));
    }
    case 132: return Thinking(b, kFalling);
    case 133: return b.Pair(36);
    }
    return kNone;
}

struct Entry {
    int16_t id;
    const char* name;
    int16_t trend, category;
};

// clang-format off
constexpr Entry kLowEntry[] = {
    {4, "低档多条并列阳线", 2, 0},
    {5, "低档多条并列阴线", 2, 0},
    {6, "低档横盘中剑形线", 10, 0},
    {7, "低档横盘中弓形线", 10, 0},
    {8, "低档横盘下跳大阳线", 10, 0},
    {9, "低档横盘上跳大阴线", 10, 0},
    {10, "低档横盘末期弓形线", 26, 1},
    {11, "低档横盘该期剑形线", 26, 1},
    {12, "低档横盘末大阳突破", 26, 1},
    {13, "小幅盘落后大阳向上", 34, 1},
    {14, "低档横盘末期红三兵", 10, 1},
    {16, "低档急跌三大阴", 32, 2},
    {17, "三空阴线", 32, 2},
    {18, "低档急跌下跳十字星", 32, 2},
    {19, "低档急跌下跳剑形线", 32, 2},
    {20, "低档急跌下跳弓形线", 32, 2},
    {21, "低档急跌后尽头阴线", 32, 2},
    {22, "低档急跌后独阳线", 32, 2},
    {23, "低档急跌后独阴线", 32, 2},
    {24, "低档急跌后阳包阴", 32, 2},
    {25, "低档急跌后包容阴线", 32, 2},
    {26, "低档急跌后阴孕阳", 32, 2},
    {27, "低档急跌后阴孕阴", 32, 2},
    {28, "低档急跌阴孕十字星", 32, 2},
    {29, "低档急跌阴孕弓形线", 32, 2},
    {30, "低档急跌阴孕剑形线", 32, 2},
    {31, "低档急跌后切入线", 32, 2},
    {32, "低档急跌后阴夹阳", 32, 2},
    {33, "低档急跌后上拉线", 32, 2},
    {34, "低档急跌连拉剑形线", 32, 2},
    {35, "低档二次狙击性阳线", 2, 2},
};
constexpr Entry kHighEntry[] = {
    {38, "上档盘整后大阳突破", 1, 3},
    {39, "跳高一字线后不补缺", 1, 3},
    {40, "二次高开阳线", 1, 3},
    {41, "跳空攀援线", 1, 3},
    {42, "渐大三连阳", 5, 3},
    {43, "上升中跳高十字星", 5, 3},
    {44, "上升中跳高剑形线", 5, 3},
    {45, "上升中跳高弓形线", 5, 3},
    {46, "上升中小压迫线", 5, 3},
    {47, "上升中伪阴线", 5, 3},
    {48, "上升中阳包阴", 5, 3},
    {49, "上升中归顺线", 5, 3},
    {50, "上升中上拉线", 5, 3},
    {51, "上升中阳孕阴", 5, 3},
    {53, "上升中切入线", 5, 4},
    {54, "上升中阳孕阳", 5, 4},
    {55, "上升中并阳线", 5, 4},
    {56, "上升中滑行线", 5, 4},
    {57, "上升三连击", 5, 4},
    {58, "上升三法", 5, 4},
    {59, "上升跳空三法", 5, 4},
    {60, "超越覆盖压迫线", 5, 4},
    {61, "上升中途受阻红三兵", 5, 4},
    {62, "上升中途思考红三兵", 5, 4},
    {63, "上升中途阴夹阳", 5, 4},
    {64, "上升中途阳包阳", 5, 4},
    {65, "上升中途伪阳线", 5, 4},
};
constexpr Entry kHighExit[] = {
    {68, "高档多条并列阳线", 1, 5},
    {69, "高档多根并列阴线", 1, 5},
    {70, "反击滑行线", 1, 5},
    {71, "高档横盘上跳大阴线", 1, 5},
    {72, "高档横盘中弓形线", 1, 5},
    {73, "高档横盘中剑形线", 1, 5},
    {74, "滑行线接滑行线", 1, 5},
    {75, "见顶三鸦", 1, 5},
    {77, "高档盘整末剑形线", 25, 6},
    {78, "高档盘整末大阴", 25, 6},
    {79, "高档盘整末黑三兵", 25, 6},
    {80, "小幅盘升后大阴", 1, 6},
    {81, "暴跌三鸦", 1, 6},
    {82, "炮楼顶", 1, 6},
    {84, "高档急升三大阳", 27, 7},
    {85, "三空阳线", 27, 7},
    {86, "高档弃十字星", 1, 7},
    {87, "高档弃弓形线", 1, 7},
    {88, "高档弃吊劲线", 27, 7},
    {89, "高档尽头阳线", 1, 7},
    {90, "绝顶独阴线", 1, 7},
    {91, "绝顶独阳线", 1, 7},
    {92, "高档跳空滑行线", 1, 7},
    {93, "高档阴包阳", 1, 7},
    {94, "高档最后包容阳线", 1, 7},
    {95, "高档阴包阴", 1, 7},
    {96, "高档阴包剑形线", 1, 7},
    {97, "高档阳孕阴", 1, 7},
    {98, "高档阳孕阳", 1, 7},
    {99, "高档阳孕十字星", 1, 7},
    {100, "高档阳孕吊颈线", 1, 7},
    {101, "高档覆盖线", 1, 7},
    {102, "高档阳夹阴", 1, 7},
    {103, "高档下拖线", 1, 7},
    {104, "高档二次狙击阴线", 1, 7},
};
constexpr Entry kLowExit[] = {
    {108, "下档盘整大阴突破", 10, 8},
    {109, "跳水一字线后不补缺", 10, 8},
    {110, "二次跳空阴线", 6, 8},
    {111, "跳空滑行线", 6, 8},
    {112, "渐大三连阴", 6, 8},
    {113, "下跌中跳水十字星", 6, 8},
    {114, "下跌中跳水弓形线", 6, 8},
    {115, "下跌中跳水剑形线", 6, 8},
    {116, "下跌中小奉承线", 6, 8},
    {117, "下跌中伪阳线", 6, 8},
    {118, "下跌中阴包阳", 6, 8},
    {119, "下跌中反叛线", 6, 8},
    {120, "下跌中下拖线", 6, 8},
    {121, "下跌中阴孕阳", 6, 8},
    {122, "下跌中覆盖线", 6, 9},
    {123, "下跌中阴孕阴", 6, 9},
    {124, "下跌中并阳线", 6, 9},
    {125, "下跌中并阴线", 6, 9},
    {126, "下跌中攀援线", 6, 9},
    {127, "下降三连击", 6, 9},
    {128, "下降三法", 6, 9},
    {129, "下降跳空三法", 6, 9},
    {130, "超越切入奉承线", 6, 9},
    {131, "下跌中受阻黑三兵", 6, 9},
    {132, "下跌中思考黑三兵", 6, 9},
    {133, "下跌中阳夹阴", 6, 9},
    {134, "下跌中阴包阴", 6, 9},
    {135, "下跌中伪阴线", 6, 9},
};
// clang-format on

std::vector<pattern_entry> MakeTable(std::span<const Entry> entries)
{
    std::vector<pattern_entry> table;
    for (const Entry& entry : entries) {
        pattern_entry& row = table.emplace_back(pattern_entry{{}, entry.id, entry.trend, entry.category});
        row.name = QString(entry.name);
    }
    table.push_back({});
    return table;
}

const std::array<std::vector<pattern_entry>, 4>& Tables()
{
    static const std::array tables{MakeTable(kLowEntry), MakeTable(kHighEntry), MakeTable(kHighExit),
                                   MakeTable(kLowExit)};
    return tables;
}

constexpr int kFewestBars = 15;

} // namespace

const std::vector<pattern_entry>& PatternTable(PatternGroup group)
{
    return Tables()[size_t(group)];
}

const pattern_entry* FindPattern(int id)
{
    for (const std::vector<pattern_entry>& table : Tables()) {
        for (const pattern_entry& entry : table) {
            if (entry.id == id && !entry.name.IsEmpty())
                return &entry;
        }
    }
    return nullptr;
}

int TestPattern(int id, DayBars bars, int last, const PatternTolerance& tolerance)
{
    if (last < 0 || last >= int(bars.size()))
        return kNone;
    const int hit = Test(id, Bars(bars, last, tolerance));
    return hit >= 0 && hit <= last ? hit : kNone;
}

std::vector<int16_t> DetectPatterns(CalcInterface& calculator, const stock_code_record& record, DayBars bars, int last,
                                    const PatternTolerance& tolerance)
{
    if (int(bars.size()) < kFewestBars || last < kFewestBars - 1 || last >= int(bars.size()))
        return {};
    const std::optional<TrendFacts> trend = AnalyseTrend(calculator, record, bars, tolerance);
    std::vector<std::pair<int, int16_t>> hits; // bar, id
    for (const std::vector<pattern_entry>& table : Tables()) {
        for (const pattern_entry& entry : table) {
            if (entry.name.IsEmpty() || !trend || !HoldsTrendCondition(*trend, entry.trend))
                continue;
            const int bar = TestPattern(entry.id, bars, last, tolerance);
            if (bar < 0)
                continue;
            // Newest first; on one bar in catalogue order.
            const auto before = std::ranges::find_if(hits, [bar](const auto& hit) { return hit.first < bar; });
            hits.insert(before, {bar, entry.id});
        }
    }
    if (hits.empty() || hits.front().first != last)
        return {};
    std::vector<int16_t> ids;
    for (const auto& hit : hits)
        ids.push_back(hit.second);
    return ids;
}
