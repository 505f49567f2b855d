// How a formula of the catalogue is written down: its record, and a function from the bars to its lines.
#pragma once

#include "libs/formula/calc_output.h"
#include "libs/formula/index_info.h"
#include "libs/formula/series.h"

#include <span>

namespace formula {

// The bars and the parameter values of one computation.
class Input {
public:
    using ShareSource = std::function<std::vector<float>()>;

    Input(std::span<const calc_bar> bars, const ParamValues& params, float lotSize, ShareSource tradableShares);

    Series Open() const;
    Series High() const;
    Series Low() const;
    Series Close() const;
    Series Amount() const;
    // In shares.
    Series Volume() const;
    Series Lots() const { return Volume() / m_lotSize; }
    // The part of the tradable shares that changed hands; 0 where their number is unknown.
    Series Turnover() const;
    Series Constant(float value) const { return Series(m_bars.size(), value); }

    // A parameter, by its position.
    int operator[](int param) const;

    // The bars as they came, for a computation that reads a field in a pass of its own. Where one of them is a filler,
    // the columns above hold the rule.
    std::span<const calc_bar> Bars() const { return m_bars; }
    // An overlaid security has a filler of absurd prices for each bar in which it did not trade.
    static bool IsFiller(const calc_bar& bar)
    {
        constexpr float kAbsurdPrice = 1e30f;
        return !(std::abs(bar.close) < kAbsurdPrice);
    }

private:
    Series Column(auto field) const;

    std::span<const calc_bar> m_bars;
    ParamValues m_params;
    float m_lotSize;
    ShareSource m_tradableShares;
};

// One output line: plain values, or a drawing.
struct Line {
    Line(Series values) { series.push_back(std::move(values)); }
    Line(DrawCode drawing, std::vector<Series> arguments) : code(drawing), series(std::move(arguments)) {}

    DrawCode code = DrawCode::Line;
    std::vector<Series> series;
};

std::vector<Line> Lines(auto&&... lines)
{
    std::vector<Line> all;
    all.reserve(sizeof...(lines));
    (all.emplace_back(std::forward<decltype(lines)>(lines)), ...);
    return all;
}

enum Group { kAverages, kTrend, kSwing, kEnergy, kVolume, kChannel, kChart };
constexpr const char* kIndicatorGroups[] = {"均线型", "趋势型", "超买超卖型", "能量型", "成交量型", "路径型", "图表型"};

// Their ids follow the number of their kind, which stands for the top of the tree.
enum ConditionGroup { kIndicatorSignals = FORMULA_CONDITION + 1, kPriceAction };
constexpr const char* kConditionGroups[] = {"指标条件", "走势特征"};

// The records of PriText.dat.
enum Text { kGoldenCross, kDeathCross };
constexpr const char* kTexts[] = {"金叉", "死叉"};

struct Param {
    const char* name;
    const char* sentence; // "%1" stands for the value
    int defaultValue;
    int minimum = 1;
    int maximum = 250;
    int step = 1;
};

struct Formula {
    const char* name;
    const char* description;
    int group = 0;
    uint32_t style = 0;
    std::vector<Param> params = {};
    std::vector<FormulaLine> lines;
    std::vector<float> axisValues = {};
    std::vector<float> referenceValues = {};
    const char* note;
    std::vector<Line> (*compute)(const Input&);
};

// Scheme files store positions, so a kind's list only ever grows at its end.
std::vector<Formula> ClassicIndicators();
std::vector<Formula> FurtherIndicators();
std::vector<Formula> Conditions();
std::vector<Formula> TradingSystems();
std::vector<Formula> ColorKLines();

} // namespace formula
