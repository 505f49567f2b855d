#include "platform/held_keys.h"
#include "support/ui.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <optional>

namespace {

// Counts the Enter keys that reach it, as a list of orders cancels the current one.
class OrderList : public QListWidget {
public:
    int entered = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return)
            ++entered;
        else
            QListWidget::keyPressEvent(event);
    }
};

// An order form: Enter in the quantity asks for the confirmation, then tells the result, and then the form gives its
// place to the list of the day's orders, which takes the focus.
class OrderWindow : public QWidget {
public:
    OrderWindow() : quantity(new QLineEdit), list(new OrderList), m_pages(new QStackedWidget)
    {
        setWindowTitle("委托");
        auto* form = new QWidget;
        (new QVBoxLayout(form))->addWidget(quantity);
        list->addItems({"600036", "600000"});
        m_pages->addWidget(form);
        m_pages->addWidget(list);
        (new QVBoxLayout(this))->addWidget(m_pages);
        connect(quantity, &QLineEdit::returnPressed, this, &OrderWindow::Submit, Qt::QueuedConnection);
    }

    int sent = 0;
    QLineEdit* quantity;
    OrderList* list;

private:
    void Submit()
    {
        if (QMessageBox(QMessageBox::Question, "交易确认", "买入 600036", QMessageBox::Ok | QMessageBox::Cancel, this)
                .exec() != QMessageBox::Ok)
            return;
        ++sent;
        QMessageBox(QMessageBox::Information, "提示", "合同号: 1", QMessageBox::Ok, this).exec();
        m_pages->setCurrentWidget(list);
        list->setFocus();
    }

    QStackedWidget* m_pages;
};

TEST(HeldKeys, ARepeatNeverAnswersAQuestionNorActsOnAPageThatCameAfterThePress)
{
    GuardHeldKeys(); // a second call changes nothing
    OrderWindow window;
    ShowAndActivate(window);
    window.quantity->setFocus();

    std::optional<HeldKey> enter;
    // Each box takes repeats, also those that come unmarked, and stays open until a press of its own.
    const auto keepsOpenThenTakesAPress = [&](const QString& title) {
        return [&, title](QWidget& box) {
            ASSERT_TRUE(Eventually([&] { return enter->RepeatsAt(title) >= 3; }));
            enter->RepeatUnmarked();
            EXPECT_TRUE(box.isVisible()) << title.toStdString();
            enter.reset();
            enter.emplace(Qt::Key_Return);
        };
    };
    const WhenShown confirmation("交易确认", keepsOpenThenTakesAPress("交易确认"));
    const WhenShown result("提示", keepsOpenThenTakesAPress("提示"));
    enter.emplace(Qt::Key_Return);
    ASSERT_TRUE(Eventually([&] { return result.Done(); }));
    ShowAndActivate(window); // as the window manager gives it the keyboard back
    ASSERT_TRUE(Eventually([&] { return enter->RepeatsAt("委托") >= 3; }));
    EXPECT_EQ(window.sent, 1);
    EXPECT_TRUE(window.list->hasFocus());
    EXPECT_EQ(window.list->entered, 0);

    enter.reset();
    HeldKey(Qt::Key_Return).Release();
    EXPECT_EQ(window.list->entered, 1);
}

// Shows the key events that reach a widget.
class KeyWatch : public QObject {
public:
    KeyWatch(QWidget& widget, std::function<void(const QKeyEvent&)> watch) : QObject(&widget), m_watch(std::move(watch))
    {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            m_watch(*static_cast<QKeyEvent*>(event));
        return false;
    }

private:
    std::function<void(const QKeyEvent&)> m_watch;
};

// Held where it was pressed, a key goes on: down a list, from field to field, and as a shortcut. The shortcut of a
// window that it opened is not its to run until it is pressed there.
TEST(HeldKeys, AKeyHeldWhereItWasPressedGoesOnActing)
{
    QWidget window;
    window.setWindowTitle("列表");
    auto* list = new QListWidget;
    for (int row = 0; row < 50; ++row)
        list->addItem(QString::number(row));
    auto* column = new QVBoxLayout(&window);
    column->addWidget(list);
    column->addWidget(new QLineEdit);
    column->addWidget(new QLineEdit);
    int refreshed = 0;
    QObject::connect(new QShortcut(Qt::Key_F5, &window), &QShortcut::activated, [&] { ++refreshed; });
    QWidget other;
    other.setWindowTitle("明细");
    int details = 0;
    QObject::connect(new QShortcut(Qt::Key_F6, &other), &QShortcut::activated, [&] { ++details; });
    QObject::connect(new QShortcut(Qt::Key_F6, &window), &QShortcut::activated, [&] { ShowAndActivate(other); });
    ShowAndActivate(window);
    list->setFocus();
    list->setCurrentRow(0);

    const auto hold = [](Qt::Key key, const QString& at) {
        HeldKey held(key);
        ASSERT_TRUE(Eventually([&] { return held.RepeatsAt(at) >= 3; }));
    };
    hold(Qt::Key_Down, "列表");
    EXPECT_GE(list->currentRow(), 4);
    // A repeat that the window system tells unmarked reaches the list as a repeat, and moves it on.
    int presses = 0;
    const auto counting = [&](const QKeyEvent& key) {
        presses += key.type() == QEvent::KeyPress && !key.isAutoRepeat();
    };
    KeyWatch watch(*list, counting);
    const int row = list->currentRow();
    {
        HeldKey down(Qt::Key_Down);
        down.RepeatUnmarked();
        down.RepeatUnmarked();
    }
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(list->currentRow(), row + 3);
    int focusMoves = 0;
    const QMetaObject::Connection moves = QObject::connect(qApp, &QApplication::focusChanged, [&] { ++focusMoves; });
    hold(Qt::Key_Tab, "列表");
    QObject::disconnect(moves);
    EXPECT_GE(focusMoves, 4);
    hold(Qt::Key_F5, "列表");
    EXPECT_GE(refreshed, 4);

    hold(Qt::Key_F6, "明细");
    EXPECT_EQ(details, 0);
    hold(Qt::Key_F6, "明细");
    EXPECT_GE(details, 4);
}

} // namespace
