// What the inputs of the special order pages share: edits that select their text as they take the focus, and the
// captioned fields in a grid above a batch page's list, which fit a narrow page in two rows.
#pragma once

#include <QStringList>

#include <vector>

class CColorLabel;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QLineEdit;
class QWidget;

void SelectAllOnFocus(QLineEdit& edit);

QComboBox* NamedCombo(const char* name, const QStringList& items = {});
// A form's refusal: the text in its status line, the focus on the input, an edit's text selected.
void ShowFormProblem(CColorLabel& status, QWidget& input, const QString& text);
struct captioned_input {
    QString caption; // right-aligned before the input; empty for none
    QWidget* input;
};
struct batch_page_parts {
    QLabel* amountCaption; // beside the last input, which has no caption of its own
    QPushButton* confirm;
    QPushButton* reset;
    QWidget* list;
};
// A batch page: its inputs three to a row, each in a pair of columns, with the buttons at the right and the list
// below.
void LayOutBatchPage(QWidget& page, const std::vector<captioned_input>& inputs, const batch_page_parts& parts);
