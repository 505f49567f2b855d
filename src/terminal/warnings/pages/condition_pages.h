// The pages that list the price warnings and the formula warnings. Their edits hold at once, even after Cancel.
#pragma once

#include "terminal/core/securities/markets.h"
#include "terminal/workspace/option_pages.h"

#include <map>

class QTreeWidget;

// The list with its four buttons. A row's value is its position in the table that the page edits.
class CAbsWarnPage : public OptionPage {
public:
    Write Take() override { return {}; }

protected:
    // `subject` completes the captions of the buttons.
    CAbsWarnPage(QTreeWidget* list, const QString& subject, const QString& hint, const QString& clearQuestion);

    virtual void FillList() = 0;
    virtual void Add() = 0;
    virtual void Modify(int position) = 0;
    // The positions come from the highest down.
    virtual void Remove(int position) = 0;
    void Refill(int selectedPosition = -1);

    QTreeWidget* m_list;

private:
    void ModifySelected();
    void RemoveSelected();
};

class CPriceWarnPage : public CAbsWarnPage {
public:
    CPriceWarnPage();

private:
    void FillList() override;
    void Add() override;
    void Modify(int position) override;
    void Remove(int position) override;
};

class CFormulaWarnPage : public CAbsWarnPage {
public:
    CFormulaWarnPage();
    Write Take() override;

private:
    void FillList() override;
    void Add() override;
    void Modify(int position) override;
    void Remove(int position) override;

    std::map<int, bool> m_ticks; // by slot; they hold only on OK
};

// Adds an entry without prices. False when the list is full.
bool AddPriceWarning(StockIndex stock);
