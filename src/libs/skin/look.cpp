#include "libs/skin/look.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QPalette>
#include <QStyle>
#include <QTranslator>

#include <algorithm>

namespace {

constexpr int kDialogCellHeight = 15;

const QString& CjkFamily()
{
    static const QString family = [] {
        for (const char* name : {"Noto Sans CJK SC", "Source Han Sans SC", "Microsoft YaHei", "WenQuanYi Micro Hei"})
            if (QFontDatabase::hasFamily(name))
                return QString(name);
        return QFontDatabase::families(QFontDatabase::SimplifiedChinese).value(0, QFont().defaultFamily());
    }();
    return family;
}

// A line is about a sixth higher than its characters. Small cells give up that room, since Chinese cannot be read
// below 12 pixels.
int PixelSizeOfCell(int cellHeight)
{
    constexpr int kSmallestLegible = 12;
    constexpr int kTallestCell = 1000;
    cellHeight = std::clamp(cellHeight, 1, kTallestCell);
    return std::max(std::min(cellHeight, kSmallestLegible), qRound(cellHeight / 1.16));
}

QPalette LightPalette()
{
    QPalette palette(QColor(0xF0F0F0));
    palette.setColor(QPalette::AlternateBase, QColor(0xF5F7FA));
    palette.setColor(QPalette::Highlight, QColor(0x2F6FB8));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, QColor(0x909090));
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(0xF0F0F0));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(0x9A9A9A));
    return palette;
}

} // namespace

void ApplyApplicationLook()
{
    QApplication::setStyle("Fusion");
    QApplication::setPalette(LightPalette());
    QApplication::setFont(MakeFont("System", kDialogCellHeight));
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));

    auto* translator = new QTranslator(qApp);
    if (translator->load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

QString FamilyOfFace(const QString& face)
{
    return QFontDatabase::hasFamily(face) ? face : CjkFamily();
}

QFont MakeFont(const QString& face, int cellHeight, int weight)
{
    QFont font(QStringList{FamilyOfFace(face), CjkFamily()});
    font.setPixelSize(PixelSizeOfCell(cellHeight));
    font.setWeight(weight > 0 ? QFont::Weight(std::min<int>(weight, QFont::Black)) : QFont::Normal);
    return font;
}
