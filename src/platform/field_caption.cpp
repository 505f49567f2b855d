#include "platform/field_caption.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// The layout that holds the widget, itself or within one of its layouts.
QLayout* LayoutHolding(QLayout& layout, const QWidget& widget)
{
    if (layout.indexOf(&widget) >= 0)
        return &layout;
    for (int index = 0; index < layout.count(); ++index)
        if (QLayout* inner = layout.itemAt(index)->layout())
            if (QLayout* found = LayoutHolding(*inner, widget))
                return found;
    return nullptr;
}

QLayout* ContainerOf(const QWidget& widget)
{
    QWidget* parent = widget.parentWidget();
    return parent && parent->layout() ? LayoutHolding(*parent->layout(), widget) : nullptr;
}

// Where the field stands in a row: the label that the row's form gives it, or the label or check box just before it
// in a grid's row or a row of widgets. A field that leads a row of its own (a field with its spin buttons, say) takes
// the caption of that row.
const QWidget* LabelBefore(const QWidget& field)
{
    QLayout* container = ContainerOf(field);
    int index = container ? container->indexOf(&field) : -1;
    while (container && index >= 0) {
        QLayoutItem* item = container->itemAt(index);
        if (auto* form = qobject_cast<QFormLayout*>(container))
            return item->widget() ? form->labelForField(item->widget()) : form->labelForField(item->layout());
        const auto* box = qobject_cast<QBoxLayout*>(container);
        const bool inRow =
            box && (box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft);
        auto* grid = qobject_cast<QGridLayout*>(container);
        if (!inRow && !grid)
            return nullptr;
        int row = 0, column = index, rowSpan = 0, columnSpan = 0;
        if (grid)
            grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        if (column > 0) {
            const QLayoutItem* before = grid ? grid->itemAtPosition(row, column - 1) : container->itemAt(index - 1);
            return before ? before->widget() : nullptr;
        }
        if (!inRow)
            return nullptr;
        // First in its row: the row's own place decides.
        if (auto* outer = qobject_cast<QLayout*>(container->parent())) {
            index = outer->indexOf(container);
            container = outer;
        } else if (QWidget* holder = container->parentWidget(); holder && !holder->isWindow()) {
            container = ContainerOf(*holder);
            index = container ? container->indexOf(holder) : -1;
        } else {
            container = nullptr;
        }
    }
    return nullptr;
}

// The box whose own edit the widget is, or the widget itself.
const QWidget& BoxOf(const QWidget& edit)
{
    const QWidget* parent = edit.parentWidget();
    if (const auto* combo = qobject_cast<const QComboBox*>(parent); combo && combo->lineEdit() == &edit)
        return *combo;
    if (qobject_cast<const QAbstractSpinBox*>(parent) && qobject_cast<const QLineEdit*>(&edit))
        return *parent;
    return edit;
}

} // namespace

QString FieldCaption(const QWidget& edit)
{
    const QWidget& field = BoxOf(edit);
    const QWidget* label = nullptr;
    for (const QLabel* candidate : field.window()->findChildren<const QLabel*>())
        if (candidate->buddy() == &field)
            label = candidate;
    if (!label)
        label = LabelBefore(field);
    QString caption;
    if (const auto* text = qobject_cast<const QLabel*>(label))
        caption = text->text().trimmed();
    else if (const auto* check = qobject_cast<const QAbstractButton*>(label); check && check->isCheckable())
        caption = check->text().trimmed();
    while (caption.endsWith(':') || caption.endsWith(u'：'))
        caption.chop(1);
    return caption.trimmed();
}

QString CaptionedRefusal(const QWidget& field, const QString& words)
{
    return NamedRefusal(FieldCaption(field), words);
}

QString NamedRefusal(const QString& caption, const QString& words)
{
    const QString name = caption.simplified();
    return name.isEmpty() ? words : name + ": " + words;
}
