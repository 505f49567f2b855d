// The caption that a window shows for one of its fields, by which a refusal in the standard words names the field.
#pragma once

#include <QString>

class QWidget;

// The label that is the field's buddy, the label its form's row gives it, or the label or check box just before it in
// a grid's row or a row of widgets; without its colon, and empty when the window shows none. The edit of a combo box
// or a spin box is known by the box's caption.
QString FieldCaption(const QWidget& field);
// The standard words for what the field takes, after its caption where it has one ("批号: 请输入一个整数。").
QString CaptionedRefusal(const QWidget& field, const QString& words);
// Likewise for a field whose caption is no label beside it, such as a list cell's edit under its column's title.
QString NamedRefusal(const QString& caption, const QString& words);
