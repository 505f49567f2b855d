// News and company texts, written from the market's own figures. Lines end in CR LF.
#pragma once

#include "practice/market/market.h"

#include <vector>

namespace practice {

struct Article {
    QString title;
    QString text;
};

struct NewsCategory {
    const char* name;
    bool singleText; // it has no list of titles
};
constexpr NewsCategory kNewsCategories[] = {{"模拟快讯", false}, {"模拟公告", false}, {"练习须知", true}};
std::vector<Article> NewsOf(const Market& market, int category);

constexpr const char* kCompanyTextKinds[] = {"公司资料", "行情回顾"};
// The sections of one kind of text; none for a security without a company.
std::vector<Article> CompanyTextOf(const Market& market, const Security& security, int kind);

} // namespace practice
