#include "terminal/core/formula/indicator_titles.h"

#include "terminal/core/settings/user_settings.h"

QStringList DescribeOftenUsedIndicators()
{
    const std::vector<IndicatorTitle> indicators = g_listIndicators();
    QStringList texts;
    for (const QString& name : g_settings.OftenUsedIndicators()) {
        const auto found = std::ranges::find(indicators, name, &IndicatorTitle::name);
        texts << (found == indicators.end() ? "未知指标" : found->name + found->description);
    }
    return texts;
}
