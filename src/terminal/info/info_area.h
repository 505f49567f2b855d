// One area of the information client in a window: the columns of the area, the titles of the chosen column (or of
// a search) and the text of the chosen title. The financial-news view holds area 0, the assist bar's information
// pages areas 1 to 3. What the host cannot give now is shown as it was last read, with a line that says why, and is
// asked again once the host can be asked (the login, a reconnect).
#pragma once

#include "libs/info_client/info_content.h"

#include <QWidget>

#include <functional>

class CTextPane;
class QLabel;
class QLineEdit;
class QTabBar;
class QTreeWidget;

class CInfoArea : public QWidget {
    Q_OBJECT
public:
    // The search field is offered in area 0 only.
    explicit CInfoArea(int area, QWidget* parent = nullptr);

    int Area() const { return m_area; }
    // A column's function, kInfoStartFunction for the first one, or a recent search (kFirstRecentSearchFunction + n).
    void ShowFunction(int function);
    // The text under one title.
    void ShowTitle(const ext_info_title& title);
    void Search(const QString& text);

    const std::vector<ext_info_title>& Titles() const { return m_titles; }
    CTextPane& Text() const { return *m_text; }
    QString Problem() const;
    void ApplyColors();

    // Where the keyboard spirit opens when the user types into the lists.
    std::function<QWidget*()> spiritAnchor;

signals:
    // A new list of titles is shown.
    void TitlesShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnAnswer(const info_query& query, const info_answer& answer);
    void AskAgain();
    void ShowColumns(const std::vector<info_column>& columns);
    void ShowTitles(std::vector<ext_info_title> titles, bool again);
    void AskTitles(info_query query);
    void ChooseTitle(int row);
    void SetProblem(const QString& problem);

    int m_area;
    QTabBar* m_columns;
    QLineEdit* m_search = nullptr;
    QTreeWidget* m_list;
    CTextPane* m_text;
    QLabel* m_problem;
    std::vector<info_column> m_columnList;
    std::vector<ext_info_title> m_titles;
    int m_pendingFunction = 0; // until the columns are there
    bool m_columnsAsked = false;
    // What is shown came without the host (kept, or only a reason): asked again when it comes online.
    bool m_columnsWithoutHost = false;
    bool m_titlesWithoutHost = false;
    bool m_textWithoutHost = false;
    info_query m_titleQuery{.kind = info_query::Kind::Titles};
    info_query m_shownTitles{.kind = info_query::Kind::Titles}; // what the list shows
    info_query m_textQuery{.kind = info_query::Kind::Text};
};
