#include "libs/skin/look.h"

#include "libs/skin/button_space.h"
#include "libs/skin/screen_fit.h"
#include "platform/held_keys.h"
#include "platform/input_method.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHash>
#include <QLibraryInfo>
#include <QPalette>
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

constexpr int kTallestCell = 1000;

// A line is about a sixth higher than its characters. Small cells give up that room, since Chinese cannot be read
// below 12 pixels.
int PixelSizeOfCell(int cellHeight)
{
    constexpr int kSmallestLegible = 12;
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

int ApplicationStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    return QProxyStyle::pixelMetric(metric == PM_ListViewIconSize ? PM_SmallIconSize : metric, option, widget);
}

int ApplicationStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                QStyleHintReturn* result) const
{
    switch (hint) {
    case SH_DialogButtonLayout: return QDialogButtonBox::WinLayout;
    case SH_DialogButtonBox_ButtonsHaveIcons: return false;
    default: return QProxyStyle::styleHint(hint, option, widget, result);
    }
}

void ApplyApplicationLook()
{
    QApplication::setStyle(new ApplicationStyle);
    QApplication::setPalette(LightPalette());
    QApplication::setFont(MakeFont("System", kDialogCellHeight));
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    FollowInputCursor();
    qApp->installEventFilter(new ScreenFit(qApp));
    GuardHeldKeys();
    KeepModifiedSpaceFromButtons();

    auto* translator = new QTranslator(qApp);
    if (translator->load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

QString FamilyOfFace(const QString& face)
{
    // Each question asks fontconfig to substitute the name, half a millisecond for a face that it lacks, and every
    // list, chart and caption asks for one; the installed fonts do not change while the program runs.
    static QHash<QString, QString> families;
    if (const auto known = families.constFind(face); known != families.cend())
        return *known;
    return families.insert(face, QFontDatabase::hasFamily(face) ? face : CjkFamily()).value();
}

// A taller cell never draws smaller, and one pixel more of cell adds at most one of font: the first that reaches the
// size draws it exactly.
int CellHeightOfPixels(int pixelSize)
{
    int cell = 1;
    while (cell < kTallestCell && PixelSizeOfCell(cell) < pixelSize)
        ++cell;
    return cell;
}

QFont MakeFont(const QString& face, int cellHeight, int weight)
{
    QFont font(QStringList{FamilyOfFace(face), CjkFamily()});
    font.setPixelSize(PixelSizeOfCell(cellHeight));
    // A CJK font often has one weight only, and just bold is made up from that.
    font.setBold(weight >= QFont::DemiBold);
    return font;
}
