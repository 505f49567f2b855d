// The financial-data library of this installation. It serves three records per stock:
//   CW1 主要指标: MGSY, MGJZC, JZCSYL, ZGB, LTGB, JLR, ZYSR (float), BGQ (report period, int), JC (short name, text)
//   CW2 资产负债: ZZC, LDZC, GDZC, WXZC, CQTZ, LDFZ, CQFZ, ZBGJJ, JZC (float)
//   CW3 利润:     ZYSR, ZYLR, YYLR, TZSY, LRZE, SHLR, JLR, WFPLR (float)
// The latest report comes from the stock's base information. Earlier reports come from CwCfg/cwdata.dat, when the
// installation has one: one section a report, "[<market>:<code>:<yyyymm>]", with keys such as "CW2.ZZC=158000".
#pragma once

#include "terminal/info/finance_data.h"

#include <QHash>

class CFinanceRecordLibrary : public FinanceLibrary {
public:
    bool Init(const finance_login& login) override;
    int GetData(const QString& code, int market, int period, int recordId, std::span<char> buffer) override;
    void Uninit() override;
    int GetStructCount() override;
    bool GetStructInfo(int index, int& fieldCount, int& recordId) override;
    bool GetFieldInfo(int recordId, int field, finance_field_desc& desc) override;

    // Of the base information: the year and month that its report covers, 0 without one.
    static int LatestPeriod(const base_information& base);

private:
    // Keyed "<market>:<code>:<yyyymm>", then "CW<id>.<field>" in upper case.
    QHash<QString, QHash<QString, QString>> m_reports;
};
