// The view "News" (公告消息): the categories of announcements and news, the titles of the chosen one and the text of
// the chosen title. Local categories are read from the folders that a feed fills; the quote server's categories
// are fetched on demand and kept in info_cache, from where they are read again offline.
#pragma once

#include "terminal/info/info_view.h"
#include "terminal/info/news_lists.h"
#include "terminal/info/text_download.h"
#include "terminal/info/text_search.h"
#include "terminal/workspace/request_owner.h"

#include <QHash>

class CTextPane;
class QTreeWidget;

constexpr char kNewsView[] = "News";
constexpr int kFirstNewsFunction = 701;

class CNewsView : public CInfoView {
    Q_OBJECT
public:
    enum Purpose { kTextPart = 102, kTextLength = 103, kTitlePage = 104, kHarbourList = 166, kHarbourText = 167 };

    CNewsView();

    // Rows 0 to N - 1 are the categories, then the information harbour and the search results.
    int HarbourRow() const { return int(m_categories.size()); }
    int ResultsRow() const { return HarbourRow() + 1; }
    int CurrentCategory() const { return m_category; }
    void ChooseCategory(int row);
    void ChooseTitle(int row);
    int TitleCount() const;
    CTextPane& Text() const { return *m_text; }
    // The text's right-click menu.
    void FillMenu(QMenu& menu);
    bool IsFullWindow() const { return m_fullWindow; }
    void SetFullWindow(bool on);
    void ApplyColors() override;

    void SearchTexts();
    void ShowSearchResults();

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;
    // A stock chosen here opens in the analysis view.
    bool ShowStock(StockIndex) override { return false; }

protected:
    void ShowStoredStock() override {}
    MsgResult OnQuoteAnswer(MsgParam channel) override;
    QWidget* FocusWidget() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int LocalCount() const { return int(g_infoMenu.size()); }
    const info_menu_entry* CategoryAt(int index) const;
    void BindCommands();
    void LayOut();
    QSize ListsSize() const;
    void LoadCategory();
    void ShowTitles(const std::vector<news_title>& titles, int icon);
    void ShowSelectedTitle();
    void ShowUrgentNotice();
    void ShowLocalFile(int category, const QString& path);
    void ShowBytes(const QByteArray& bytes);
    void ListSearchResults();
    void LoadServerTitles(int server);
    void OnDamagedAnswer(int purpose);
    void OnTitlePage();
    void LoadServerText(int item);
    void OnTextLength(int length);
    void OnTextPart();
    void OnHarbourList();
    void OnHarbourText();
    void ShowHarbourItem(const QString& file, const QString& line);
    int Server() const { return m_category - LocalCount(); }
    QString ServerTextPath(int item) const;
    bool HandleKey(const QKeyEvent& key);

    std::vector<info_menu_entry> m_categories;
    QTreeWidget* m_categoryList;
    QTreeWidget* m_titleList;
    CTextPane* m_text;
    RequestOwner m_requests{this, SerialOwner::NewsView};

    int m_category = -1;
    int m_title = -1;
    bool m_fullWindow = false;
    std::vector<QString> m_titleFiles;
    QStringList m_serverTitles;
    int m_pages = 0;
    int m_item = -1;
    TextDownload m_download;
    std::vector<news_search_record> m_hits;
    QStringList m_harbourLines;
    QHash<QString, QString> m_harbourTexts; // by the whole line
    QString m_askedHarbourLine;
};
