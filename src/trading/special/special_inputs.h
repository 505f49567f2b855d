// What the inputs of the special order pages share: edits that select their text as they take the focus, and the
// captioned fields in a grid above a batch page's list, which fit a narrow page in two rows.
#pragma once

#include <QStringList>

#include <vector>

class CColorLabel;
class QComboBox;
class QGridLayout;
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
// Three to a row, each in a pair of columns: the grid's columns 6 and on stay for the page's buttons.
void AddCaptionedRows(QGridLayout& grid, const std::vector<captioned_input>& inputs);
