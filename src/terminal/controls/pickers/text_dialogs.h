// Small dialogs that ask for a text: one of a list, a security's note, and a text for the chart.
#pragma once

#include "terminal/controls/widgets/keeping_spin_box.h"
#include "terminal/core/securities/records.h"

#include <QDialog>

class CColorButton;
class QListWidget;
class QPlainTextEdit;

class CPickStringDlg : public QDialog {
public:
    CPickStringDlg(const QString& prompt, const QStringList& entries, int selected = 0, QWidget* parent = nullptr);

    int SelectedIndex() const;
    void accept() override;

private:
    QListWidget* m_list;
};

// On OK the caller stores Text() with SetStockMarkText. "删除标记" clears the mark itself, and ends as Cancel does.
class CMarkTextDlg : public QDialog {
public:
    explicit CMarkTextDlg(stock_code_record* record, QWidget* parent = nullptr);

    QString Text() const;
    void accept() override;

private:
    QPlainTextEdit* m_text;
};

// The size and the colour start as they were last chosen, and are remembered in the settings.
class CTextToolDlg : public QDialog {
public:
    enum class Purpose { Add, Edit };

    explicit CTextToolDlg(Purpose purpose = Purpose::Add, const QString& text = {}, QWidget* parent = nullptr);

    QString Text() const;
    QColor Color() const;
    int FontSize() const;
    void accept() override;

private:
    void ChooseColor();

    QPlainTextEdit* m_text;
    CColorButton* m_color;
    KeepingSpinBox* m_size;
};
