// "股改收益分析": the share-reform plans of the listed companies, what a holder of ten tradable shares receives and
// what it yields, filtered by the state of the plan.
#pragma once

#include <QDialog>

class CInfoList;
class CTextRichEdit;
class QLabel;
class QPushButton;

class CShareReformDlg : public QDialog {
    Q_OBJECT
public:
    explicit CShareReformDlg(QWidget* parent = nullptr);

    int Filter() const { return m_filter; }
    void SetFilter(int filter);
    CInfoList& List() const { return *m_list; }
    QString Title() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FillRows();
    void ShowDetails();
    void ShowFilterMenu();
    void Activate();

    QLabel* m_title;
    QPushButton* m_filterButton;
    CInfoList* m_list;
    CTextRichEdit* m_text;
    int m_filter = 0;
};

// Command 33088: fetches and loads the plans when there are none yet, and shows the window.
void ShowShareReform();
// Online the plans can be fetched; offline only those kept from before can be shown.
bool CanShowShareReform();
