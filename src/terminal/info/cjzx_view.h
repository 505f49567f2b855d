// The view "Cjzx" (财经资讯): area 0 of the information client, its columns of financial news, their titles, a
// search over them and the text of the chosen title.
#pragma once

#include "libs/info_client/info_content.h"
#include "terminal/info/info_view.h"

class CInfoArea;

constexpr char kCjzxView[] = "Cjzx";
// UM_CJZX_SHOW: 960-969 run the news functions 701-710, 100000000 + n shows title n of g_cjzxTitles, anything
// below that a function of the information client.
constexpr int kFirstCjzxNewsShortcut = 960;
constexpr int kCjzxNewsShortcuts = 10;
constexpr int kCjzxNewsOffset = 259;
constexpr int kFirstCjzxTitle = 100000000;
// The kind of UM_FRAME_COMMAND (wParam) whose lParam is a function of the information client.
constexpr int kInfoFunctionCommand = 4;

// The titles that the view lists now, for the menus and the trees; at most kMaxInfoTitles.
inline std::vector<ext_info_title> g_cjzxTitles;

class CCjzxView : public CInfoView {
    Q_OBJECT
public:
    CCjzxView();

    CInfoArea& Area() const { return *m_area; }
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;
    // A stock chosen here opens in the analysis view.
    bool ShowStock(StockIndex) override { return false; }
    void ApplyColors() override;

protected:
    void ShowStoredStock() override {}
    QWidget* FocusWidget() const override;

private:
    void OnCjzxShow(MsgParam code);

    CInfoArea* m_area;
};

// Opens the view, or brings it up, and shows the function.
void ShowCjzxFunction(int function);
