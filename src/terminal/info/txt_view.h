// The view "Txt" (个股资料): a security's company information, one of the server's text sources or the finance page.
//
// A text comes whole, in blocks that are saved under RemoteSZ or RemoteSH and read from there offline; or, in
// segmented mode, one category at a time. The user pages through the categories with Space and Backspace or the
// tabs, through the sources with Tab, and through the stocks with Ctrl+PageUp and Ctrl+PageDown.
#pragma once

#include "terminal/info/company_text.h"
#include "terminal/info/info_view.h"
#include "terminal/quote_session/protocol/text_answers.h"
#include "terminal/workspace/request_owner.h"

#include <QPointer>

class CTextPane;
class QPushButton;
class WebPane;

constexpr char kTxtView[] = "Txt";
constexpr int kFinancePage = -1;

// The source to show: kFinancePage or 0 to g_companyInfoSourceCount - 1. Kept in user.ini as CurrentJBM.
int CurrentInfoType();
void SetCurrentInfoType(int type);

class CTxtView : public CInfoView {
    Q_OBJECT
public:
    enum Purpose { kBlock = 100, kLength = 101, kIndex = 150, kCategories = 155, kCategoryText = 156 };
    static constexpr int kMaxCategories = 40;

    CTxtView();
    ~CTxtView() override;

    void SetStockList(const StockList& stocks) override;
    // The list came from a quote list that the server sorts: its pages are fetched as the user pages through it.
    void SetSortedPages(const grid_list_descriptor& pages);
    StockList GetStockList() const override { return m_stockList; }
    void ApplyColors() override;

    int Type() const { return m_type; }
    // Another source, or the finance page, for the stock shown.
    void ShowType(int type);
    int CategoryCount() const { return int(m_titles.size()); }
    // The categories of the stock shown have come, or its whole text's index.
    bool CategoriesArrived() const { return m_categoriesReceived; }
    int CurrentCategory() const { return m_category; }
    void ShowCategory(int category);
    // The stock shown, by Ctrl+PageUp (-1) and Ctrl+PageDown (+1).
    void ShowNeighbour(int direction);
    StockIndex Neighbour(int direction) const { return direction < 0 ? m_previous : m_next; }
    CTextPane& Text() const { return *m_text; }
    // Where the header band ends: its rule lies 7 pixels above this.
    int TextTop() const { return m_textTop; }
    // The boxes of the header band that a click acts on, as last painted; empty where there is none.
    std::vector<QRect> HeaderBoxes() const { return {m_previousRect, m_nextRect, m_typeRect, m_secondTypeRect}; }
    bool IsSegmented() const;

    void SearchTexts();
    void ShowSearchResults();
    // The text's right-click menu.
    void FillMenu(QMenu& menu);

protected:
    void ShowStoredStock() override;
    MsgResult OnQuoteAnswer(MsgParam channel) override;
    QWidget* FocusWidget() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool HasTabs() const;
    header_room HeaderRoom() const;
    void BindCommands();
    void LayoutControls();
    void LoadTypeText();
    void ShowSavedText(const QByteArray& bytes);
    void ShowProblem(const QString& text);
    void RefuseText(const QString& reason);
    // The reason above the text that is shown.
    void ShowAboveText(const QString& reason);
    void OnDamagedAnswer(int purpose);
    void OnTextLength(int length);
    void StartDownload();
    void OnBlock();
    void OnCategoryText();
    void OnCategories(std::vector<QString> titles);
    void RequestIndex();
    void UpdateNeighbours();
    bool HandleKey(const QKeyEvent& key);
    QString ShownPath() const;
    void ClearTabs();

    CTextPane* m_text;
    std::vector<QPushButton*> m_tabs;
    QPointer<WebPane> m_band;
    bool m_bandPerStock = false;
    QString m_bandAddress;
    RequestOwner m_requests{this, SerialOwner::TxtView};

    QString m_code;
    int m_market = kAnyMarket;
    int m_type;
    bool m_categoriesReceived = false;
    std::vector<QString> m_titles;
    std::vector<company_info_category> m_categories; // segmented mode
    std::vector<int> m_positions;                    // whole-text mode: the character where each category starts
    int m_category = 0;
    TextDownload m_download;
    QByteArray m_shownBytes; // of the whole text, as far as it is shown
    int m_textTop = 0;
    int m_secondRowRight = 0;

    StockList m_stockList;
    // Of a list that the server sorts: the page that steps back, and the one that steps forward, turn.
    std::optional<grid_list_descriptor> m_backwardPages, m_forwardPages;
    StockIndex m_previous = kNoStock;
    StockIndex m_next = kNoStock;
    QRect m_previousRect, m_nextRect, m_typeRect, m_secondTypeRect;
};
