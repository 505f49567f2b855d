#include "terminal/tools/selection_dialog.h"

#include "libs/skin/color_label.h"
#include "platform/messages.h"
#include "terminal/controls/widgets/progress.h"
#include "terminal/core/common/ui_messages.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

constexpr QColor kStatusColor{240, 0, 0};

QLabel* MakeCountLabel(const QString& name)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setMinimumWidth(90);
    return label;
}

} // namespace

QPushButton* MakeToolButton(const QString& text, const QString& name)
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

CSelectionDlg::CSelectionDlg(const QString& title, QWidget* parent)
    : QDialog(parent), m_status(new CColorLabel), m_progress(new CColorProgressCtrl),
      m_stockCount(MakeCountLabel("stockCount")), m_selectedCount(MakeCountLabel("selectedCount")),
      m_close(MakeToolButton("关闭", "close")), m_run({m_progress, m_stockCount, m_selectedCount, m_status})
{
    setWindowTitle(title);
    m_status->setObjectName("status");
    m_status->SetTextColor(kStatusColor).SetText("选股在下载的日线数据中进行,请确保数据完整");
    connect(m_close, &QPushButton::clicked, this, &CSelectionDlg::reject);
}

QLayout* CSelectionDlg::MakeCountsLayout()
{
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(new QLabel("股票数"));
    numbers->addWidget(m_stockCount);
    numbers->addWidget(new QLabel("选中数"));
    numbers->addWidget(m_selectedCount);
    numbers->addStretch();
    auto* counts = new QVBoxLayout;
    counts->addLayout(numbers);
    counts->addWidget(m_progress);
    return counts;
}

void CSelectionDlg::OnSelectIntoBlock()
{
    if (const std::optional<BlockId> block = ChooseResultBlock(this))
        RunSelection(*block);
}

void CSelectionDlg::SetRunLocked(std::vector<QWidget*> inputs, std::function<bool(QWidget*)> stayOff)
{
    m_runLocked = std::move(inputs);
    m_stayOff = std::move(stayOff);
}

void CSelectionDlg::DisableForRun()
{
    EnableInputs(false);
    m_close->setText("停止选股");
    m_close->setFocus();
}

void CSelectionDlg::EnableAfterRun()
{
    EnableInputs(true);
    m_close->setText("关闭");
}

void CSelectionDlg::EnableInputs(bool enable)
{
    for (QWidget* input : m_runLocked)
        input->setEnabled(enable && !(m_stayOff && m_stayOff(input)));
}

void CSelectionDlg::reject()
{
    if (m_run.IsRunning())
        return m_run.Stop();
    SendMsg(m_paramForm, UM_PARAMS_RESTORE);
    QDialog::reject();
}

void CSelectionDlg::closeEvent(QCloseEvent* event)
{
    if (m_run.IsRunning()) {
        m_run.Stop();
        return event->ignore();
    }
    QDialog::closeEvent(event);
}

void CSelectionDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

CSchemeSelectionDlg::CSchemeSelectionDlg(const QString& title, SchemeKind kind, QWidget* parent)
    : CSelectionDlg(title, parent), m_list(new QListWidget), m_all(new QRadioButton("全部条件相与")),
      m_any(new QRadioButton("全部条件相或")), m_kind(kind)
{
    m_list->setObjectName("conditions");
    m_all->setObjectName("combineAll");
    m_any->setObjectName("combineAny");
    m_all->setChecked(true);
}

QVBoxLayout* CSchemeSelectionDlg::MakeListColumn(const QString& title, int listWidth)
{
    auto* radios = new QHBoxLayout;
    radios->addWidget(m_all);
    radios->addWidget(m_any);
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(title));
    m_list->setMinimumWidth(listWidth);
    column->addWidget(m_list, 1);
    column->addLayout(radios);
    return column;
}

CSchemeSelectionDlg::scheme_buttons CSchemeSelectionDlg::MakeSchemeButtons()
{
    const scheme_buttons buttons{.add = MakeToolButton("加入条件", "addCondition"),
                                 .remove = MakeToolButton("删除条件", "deleteCondition"),
                                 .load = MakeToolButton("引入方案", "loadScheme"),
                                 .save = MakeToolButton("保存方案", "saveScheme"),
                                 .intoBlock = MakeToolButton("选股入板块", "selectIntoBlock"),
                                 .start = MakeToolButton("执行选股", "startSelection")};
    connect(buttons.load, &QPushButton::clicked, this, &CSchemeSelectionDlg::OnLoadConditions);
    connect(buttons.save, &QPushButton::clicked, this, &CSchemeSelectionDlg::OnSaveConditions);
    connect(buttons.intoBlock, &QPushButton::clicked, this, &CSelectionDlg::OnSelectIntoBlock);
    connect(buttons.start, &QPushButton::clicked, this, &CSelectionDlg::OnStartSelection);
    return buttons;
}

void CSchemeSelectionDlg::OnLoadConditions()
{
    if (const QString name = ChooseSchemeFile(m_kind, this); !name.isEmpty())
        LoadConditions(name);
}

void CSchemeSelectionDlg::EnableCombining(size_t conditionCount)
{
    const bool several = conditionCount > 1;
    m_all->setEnabled(several);
    m_any->setEnabled(several);
}

void CSchemeSelectionDlg::SaveConditions(const QString& name, QByteArrayView bytes, const QString& problemTitle)
{
    if (!name.isEmpty())
        SaveSchemeFile(name + SchemeExtension(m_kind), bytes, problemTitle);
}
