#include "trading/special/special_inputs.h"

#include "libs/skin/color_label.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

class FocusSelector : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* edit = static_cast<QLineEdit*>(watched);
        if (event->type() != QEvent::FocusIn)
            return false;
        // After the click that gave the focus, which would otherwise place the caret; at once for keys, so that
        // what is typed next replaces the text and is never itself selected.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
            QTimer::singleShot(0, edit, [edit, text = edit->text()] {
                if (edit->text() == text)
                    edit->selectAll();
            });
        else
            edit->selectAll();
        return false;
    }
};

} // namespace

void SelectAllOnFocus(QLineEdit& edit)
{
    edit.installEventFilter(new FocusSelector(&edit));
}

QComboBox* NamedCombo(const char* name, const QStringList& items)
{
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    combo->addItems(items);
    return combo;
}

namespace {

// The grid's columns 6 and on stay for the page's buttons.
void AddCaptionedRows(QGridLayout& grid, const std::vector<captioned_input>& inputs);

} // namespace

void LayOutBatchPage(QWidget& page, const std::vector<captioned_input>& inputs, const batch_page_parts& parts)
{
    constexpr int kMargin = 4;
    auto* grid = new QGridLayout;
    AddCaptionedRows(*grid, inputs);
    parts.amountCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(parts.amountCaption, 1, 4);
    grid->addWidget(parts.confirm, 0, 6);
    grid->addWidget(parts.reset, 1, 6);
    grid->setColumnStretch(7, 1);
    auto* column = new QVBoxLayout(&page);
    column->setContentsMargins(kMargin, kMargin, kMargin, 2);
    column->addLayout(grid);
    column->addWidget(parts.list, 1);
}

namespace {

void AddCaptionedRows(QGridLayout& grid, const std::vector<captioned_input>& inputs)
{
    constexpr int kPerRow = 3;
    for (int at = 0; at < int(inputs.size()); ++at) {
        const int row = at / kPerRow;
        const int column = at % kPerRow * 2;
        if (!inputs[at].caption.isEmpty()) {
            auto* label = new QLabel(inputs[at].caption);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid.addWidget(label, row, column);
        }
        grid.addWidget(inputs[at].input, row, column + 1);
    }
}

} // namespace

void ShowFormProblem(CColorLabel& status, QWidget& input, const QString& text)
{
    status.SetText(text);
    input.setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(&input))
        edit->selectAll();
}
