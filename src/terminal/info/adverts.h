// The firm's adverts: two lines under the company texts and the finance page, up to five buttons beside the main
// menu (hq_cache/neednote.dat), and the pop-up adverts that come from time to time (hq_cache/needad.dat).
#pragma once

#include "platform/gbk.h"

#include <QDialog>
#include <QRandomGenerator>

#include <cstdint>
#include <optional>
#include <vector>

inline QString g_f10AdvertText1;
inline QString g_f10AdvertText2;

struct advert_button {
    QString text;
    QString url;                // a web address, or a file URL of hq_cache
    uint32_t colour = 0x0000ff; // 0x00BBGGRR
    int dialogWidth = 500;
    int dialogHeight = 200;
};
inline std::vector<advert_button> g_advertButtons;

struct popup_advert {
    QString name;
    QString content;
    QString url;
    uint32_t backColour1 = 0;
    uint32_t backColour2 = 0;
    uint32_t textBackColour = 0;
    uint32_t textColour = 0;
    int staySeconds = 20;
    int lastDate = 20080101;
    int width = 320;
    int height = 220;
    int style = 0;
};

struct popup_advert_table {
    std::vector<popup_advert> adverts; // those not yet out of date
    int minMinutes = 0;
    int maxMinutes = 0;
    int stamp = 0; // GUID of [AdHead]
};
inline popup_advert_table g_popupAds;

// Reads [F10] ADSTR1 and ADSTR2 and the buttons of [VITAL]; a missing file gives none.
void LoadAdvertButtons();
void LoadPopupAds();
// "RGB(r,g,b)" as 0x00BBGGRR; nothing without its two commas.
std::optional<uint32_t> ParseRgbText(QStringView text);
// Opened in the user's browser; other addresses are files shown in CAdvertDlg.
bool IsWebAdvertAddress(const QString& address);
// What a click on a button or an advert does.
void OpenAdvert(const QString& address, const QString& title, QSize size);

// Between the shortest and the longest pause, the shortest when they are equal.
int NextPopupMinutes(const popup_advert_table& table, QRandomGenerator& random);

// A local advert page in the terminal's browser pane.
class CAdvertDlg : public QDialog {
    Q_OBJECT
public:
    CAdvertDlg(const QString& title, const QString& address, QSize size, QWidget* parent = nullptr);
};

// Puts the buttons at the right of the main window's menu bar, and shows the pop-up adverts in turn for as long as
// the window lives.
void ShowAdvertsOn(QWidget* mainWindow);
