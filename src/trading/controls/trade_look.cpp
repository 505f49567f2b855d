#include "trading/controls/trade_look.h"

#include "libs/skin/gdi_util.h"
#include "trading/session/environment.h"
#include "trading/session/settings/trade_settings.h"

#include <QPainter>
#include <QWidget>

namespace {

constexpr int kBandHeight = 18;
constexpr QColor kFrameColor = FromColorRef(0xA2A2A2);

} // namespace

QColor TradeSkinColor(const QString& key, int index)
{
    const int stored = CGdiUtil::GetSkinValue(g_resourceLibrary + "IDR_COLOR.txt", key, index);
    return stored != 0 ? FromColorRef(uint32_t(stored)) : CGdiUtil::GetSkinColor(key, index);
}

void ApplyTradeColors(QWidget& widget)
{
    QPalette colors = widget.palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colors.setColor(group, QPalette::WindowText, g_tradeColors.text);
        colors.setColor(group, QPalette::Text, g_tradeColors.text);
        colors.setColor(group, QPalette::Base, g_tradeColors.editBackground);
        colors.setColor(group, QPalette::Highlight, g_tradeColors.selectionBackground);
        colors.setColor(group, QPalette::HighlightedText, g_tradeColors.selectionText);
    }
    widget.setPalette(colors);
}

void PaintTradeBackground(QWidget& widget)
{
    QPainter painter(&widget);
    const QColor edge = TradeSkinColor("WTBKCOLOR", 0);
    const QColor light = TradeSkinColor("WTBKCOLOR", 1);
    CGdiUtil::GradientRect(painter, {0, 0, widget.width(), kBandHeight}, edge, light, Qt::Vertical);
    CGdiUtil::GradientRect(painter, widget.rect().adjusted(0, kBandHeight, 0, 0), light, edge, Qt::Vertical);
    CGdiUtil::DrawFrame(painter, widget.rect(), kFrameColor);
}
