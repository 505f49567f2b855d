// The formula calculator: a catalogue of indicators, conditions, trading systems and colour K-lines,
// computed over the bars of one security. Load the bars, then Calc any number of formulas.
#pragma once

#include "libs/formula/calc_output.h"
#include "libs/formula/index_info.h"

#include <functional>
#include <memory>
#include <span>

struct FormulaGroup {
    int id = 0;
    int parentId = 0; // the kind's number for a group at the top
    QString name;
};

class CalcInterface {
public:
    // How much of a security's bar volume makes one lot.
    using LotSizeSource = std::function<float(const QString& code, int market)>;

    // The catalogue with its default parameters.
    CalcInterface();

    // Reads the user's parameters and notes from the directory, and puts PriText.dat there. False when it cannot.
    bool Init(const QString& userDirectory);
    void RegisterDataIO(CalcDataCallback callback) { m_callback = callback; }
    void RegisterLotSizes(LotSizeSource source) { m_lotSizeOf = std::move(source); }
    // Keeps the parameters and notes that differ from the catalogue's.
    bool SaveFormulas() const;

    // Records stay where they are for the calculator's life, and callers write parameter values in place.
    std::span<tag_INDEXINFO> operator[](int kind);
    int GetIndexNum(int kind) const;
    // Names match in any case. Negative, or null, when there is no such formula.
    int GetIndexNo(int kind, const QString& name) const;
    tag_INDEXINFO* GetIndexInfo(int kind, int index);
    tag_INDEXINFO* GetIndexInfo(int kind, const QString& name) { return GetIndexInfo(kind, GetIndexNo(kind, name)); }
    // The record as the catalogue has it, before the user's changes.
    static const tag_INDEXINFO& DefaultsOf(const tag_INDEXINFO& formula);

    // The groups of the indicators.
    static int GetTypeNum();
    static QString GetTypeName(int group);
    // The groups of indicators or conditions; a formula's `group` is one of the ids.
    static std::vector<FormulaGroup> GetTreeInfo(int kind);

    // Bars that a caller keeps beside the calculator, without a copy. The calculator never changes them: a load while
    // someone keeps its bars goes into new ones.
    using KeptBars = std::shared_ptr<const std::vector<calc_bar>>;

    // Each gives the number of bars loaded. `period` is a KLINE_PERIOD and selects the parameter values.
    int InputData(const QString& code, int market, int period, std::span<const calc_bar> bars);
    int InputData(const QString& code, int market, int period, KeptBars bars);
    // The newest `count` bars through the data callback; -1 for all. `mode` may be CALC_TREND_RUNS.
    int InputDataInfo(const QString& code, int market, int period, int count, bool adjust, uintptr_t mode = 0);
    int InputDataInfo(const QString& code, int market, int period, tag_NTime start, tag_NTime end, bool adjust,
                      uintptr_t mode = 0);
    // Oldest first.
    std::span<const calc_bar> Bars() const { return *m_bars; }
    KeptBars KeepBars() const { return m_bars; }
    // Grows with every load, so that a long run can tell whether someone loaded other bars while it let events through.
    uint64_t LoadCount() const { return m_loadCount; }

    // Empty when there is no such formula or no bar.
    CalcOutput Calc(int kind, int index) const;

private:
    struct BarRequest {
        int count;
        tag_NTime start, end;
        bool adjust;
        uintptr_t mode;
    };

    void SelectSecurity(const QString& code, int market, int period);
    int FetchBars(const BarRequest& request);
    // The bars to load into: the present ones unless someone keeps them.
    std::vector<calc_bar>& BarsToLoad();
    std::vector<float> FetchTradableShares() const;

    std::array<std::vector<tag_INDEXINFO>, kFormulaKindCount> m_formulas;
    QString m_userDirectory;
    CalcDataCallback m_callback = nullptr;
    LotSizeSource m_lotSizeOf = [](const QString&, int) { return 100.f; };

    QByteArray m_code;
    int16_t m_market = 0;
    int16_t m_period = 0;
    float m_lotSize = 1;
    std::shared_ptr<std::vector<calc_bar>> m_bars = std::make_shared<std::vector<calc_bar>>();
    uint64_t m_loadCount = 0;
    int m_dayRoom = 0; // the most that a size of all the day bars has come to
};
