#include "platform/input_method.h"
#include "support/ui.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <gmock/gmock.h>

namespace {

QVariant Ask(QObject& field, Qt::InputMethodQuery property)
{
    QInputMethodQueryEvent query(property);
    QCoreApplication::sendEvent(&field, &query);
    return query.value(property);
}

void Commit(QLineEdit& edit, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(&edit, &event);
}

} // namespace

TEST(InputMethod, ACodeFieldTakesNoCompositionWhateverItsClassSays)
{
    QWidget window;
    auto* code = new QLineEdit;
    auto* name = new QLineEdit;
    auto* account = new QComboBox;
    account->setEditable(true);
    auto* column = new QVBoxLayout(&window);
    for (QWidget* field : std::initializer_list<QWidget*>{code, name, account})
        column->addWidget(field);
    SwitchImeOff(*code);
    auto* minutes = new QSpinBox;
    column->addWidget(minutes);
    SwitchImeOff(*account);
    SwitchImeOff(*minutes);
    ShowAndActivate(window);

    for (QWidget* field : std::initializer_list<QWidget*>{code, account, account->lineEdit(), minutes})
        EXPECT_FALSE(TakesComposition(*field)) << field->metaObject()->className();
    EXPECT_TRUE(TakesComposition(*name));

    // The input method asks the object with the focus; the field's other answers stay its own.
    code->setText("600036");
    code->setFocus();
    ASSERT_EQ(QGuiApplication::focusObject(), code);
    EXPECT_FALSE(TakesComposition(*QGuiApplication::focusObject()));
    EXPECT_EQ(Ask(*code, Qt::ImSurroundingText).toString(), "600036");
}

TEST(InputMethod, ALimitedFieldStopsAtItsGbkWidth)
{
    QLineEdit edit;
    LimitGbkWidth(edit, 8);
    Commit(edit, "新能源");
    EXPECT_EQ(edit.text(), "新能源");
    Commit(edit, "车");
    EXPECT_EQ(edit.text(), "新能源车");
    Commit(edit, "A");
    EXPECT_EQ(edit.text(), "新能源车");

    edit.clear();
    edit.setFocus();
    for (const char* typed : {"ABCDEFG", "新"})
        Commit(edit, typed);
    EXPECT_EQ(edit.text(), "ABCDEFG");
}

TEST(InputMethod, TheCursorIsPlacedAnewWhenAParentMovesTheFocusedField)
{
    FollowInputCursor();
    QWidget window;
    window.resize(400, 300);
    auto* page = new QWidget(&window);
    auto* code = new QLineEdit(page);
    code->move(10, 5);
    ShowAndActivate(window);
    code->setFocus();
    ASSERT_EQ(QGuiApplication::focusObject(), code);

    // As a layout places the page after its field took the focus.
    page->move(30, 248);
    const QPointF placed = QGuiApplication::inputMethod()->inputItemTransform().map(QPointF());
    EXPECT_EQ(placed, QPointF(40, 253));
}
