#include "terminal/controls/spirit/keyboard_spirit.h"

#include "platform/input_method.h"
#include "terminal/controls/spirit/spirit_entries.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kMaxSecurities = 200;
constexpr int kMaxTypedLength = 14;
constexpr int kShownRows = 11;

// Unlike a sent event, one that the child ignores does not come back to its parent.
void HandOver(QObject* child, QKeyEvent* event)
{
    child->event(event);
    event->accept();
}

} // namespace

CKeyboardSpiritDlg::CKeyboardSpiritDlg(const QString& typed, QWidget& anchor, MatchScope scope)
    : QDialog(anchor.window(), Qt::Popup), m_scope(scope), m_input(new QLineEdit), m_list(new QTreeWidget)
{
    setWindowTitle("键盘精灵");
    m_input->setObjectName("typed");
    m_input->setMaxLength(kMaxTypedLength);
    SwitchImeOff(*m_input);
    m_input->setValidator(new QRegularExpressionValidator(QRegularExpression(R"([!-~]*)"), this));

    const int em = fontMetrics().horizontalAdvance("国");
    m_list->setObjectName("candidates");
    m_list->setColumnCount(3);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_list->setColumnWidth(0, 6 * em);
    m_list->setColumnWidth(2, 5 * em);
    m_list->setMinimumSize(24 * em, kShownRows * (fontMetrics().height() + 2));
    QPalette colors = m_list->palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colors.setColor(QPalette::Inactive, role, colors.color(QPalette::Active, role));
    m_list->setPalette(colors);

    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(6, 4, 6, 6);
    column->setSpacing(4);
    column->addWidget(new QLabel(windowTitle()));
    column->addWidget(m_input);
    column->addWidget(m_list);
    (new QVBoxLayout(this))->addWidget(frame);
    layout()->setContentsMargins({});

    connect(m_input, &QLineEdit::textChanged, this, &CKeyboardSpiritDlg::ShowMatches);
    connect(m_list, &QTreeWidget::itemClicked, this, &QDialog::accept);
    m_input->setText(typed);
    m_input->setFocus();
    resize(minimumSizeHint());
    move(anchor.mapToGlobal(QPoint(anchor.width() - width(), anchor.height() - height())));
}

void CKeyboardSpiritDlg::ShowMatches(const QString& typed)
{
    if (typed.isEmpty())
        return reject();
    if (typed != typed.toUpper()) {
        const int cursor = m_input->cursorPosition();
        m_input->setText(typed.toUpper());
        return m_input->setCursorPosition(cursor);
    }

    m_matches = MatchTypedInput(typed, m_scope, kMaxSecurities);
    m_list->clear();
    QTreeWidgetItem* exact = nullptr;
    for (const TypedMatch& match : m_matches) {
        const SpiritEntry entry = DescribeMatch(match);
        auto* row = new QTreeWidgetItem(m_list, {entry.key, entry.name, entry.kind});
        row->setForeground(2, palette().placeholderText());
        if (!exact && entry.key.compare(typed, Qt::CaseInsensitive) == 0)
            exact = row;
    }
    m_list->setCurrentItem(exact ? exact : m_list->topLevelItem(0));
}

std::optional<TypedMatch> CKeyboardSpiritDlg::Choice() const
{
    const int row = m_list->currentIndex().row();
    return row < 0 ? std::nullopt : std::optional(m_matches[row]);
}

void CKeyboardSpiritDlg::accept()
{
    done(Choice() ? Accepted : Rejected);
}

void CKeyboardSpiritDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return accept();
    case Qt::Key_Escape: return reject();
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return HandOver(m_list, event);
    default: return HandOver(m_input, event);
    }
}

StockIndex PickStockBySpirit(const QString& typed, QWidget* anchor)
{
    CKeyboardSpiritDlg spirit(typed, *anchor, MatchScope::SecuritiesOnly);
    return spirit.exec() == QDialog::Accepted ? StockOfMatch(*spirit.Choice()) : kNoStock;
}
