#include "terminal/app/options/settings_page.h"

#include "platform/field_texts.h"
#include "platform/files.h"
#include "platform/input_method.h"
#include "terminal/controls/widgets/keeping_spin_box.h"
#include "terminal/core/common/message_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>

CSettingsPage::CSettingsPage(const QString& title, const QString& name) : m_columns(new QHBoxLayout(this))
{
    setWindowTitle(title);
    setObjectName(name);
    for ([[maybe_unused]] const Column column : {Left, Right}) {
        auto* boxes = new QVBoxLayout;
        boxes->addStretch();
        m_columns->addLayout(boxes, 1);
    }
}

bool CSettingsPage::Validate()
{
    return std::ranges::all_of(m_checks, [](const auto& check) {
        const QString problem = check();
        if (!problem.isEmpty())
            ShowMessageBox(problem);
        return problem.isEmpty();
    });
}

OptionPage::Write CSettingsPage::Take()
{
    for (const auto& store : m_stores)
        store();
    return [keys = m_keys, title = windowTitle()] {
        if (!SaveSettingKeys(keys))
            ShowMessageBox("不能保存“" + title + "”的设置!\n" + FileErrorText());
    };
}

void CSettingsPage::OnApply(const QStringList& keys, std::function<void()> store)
{
    m_keys += keys;
    m_stores.push_back(std::move(store));
}

void CSettingsPage::BeginGroup(const QString& title, Column column)
{
    auto* box = new QGroupBox(title);
    m_rows = new QFormLayout(box);
    auto* boxes = static_cast<QVBoxLayout*>(m_columns->itemAt(column));
    boxes->insertWidget(boxes->count() - 1, box);
}

void CSettingsPage::AddChecks(std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        AddCheck(key);
}

QCheckBox* CSettingsPage::AddCheck(const QString& key, const QString& caption)
{
    const Setting setting = DescribeSetting(g_settings, key);
    auto* box = new QCheckBox(caption.isEmpty() ? setting.caption : caption);
    box->setObjectName(key);
    box->setChecked(bool(setting.Number()) != setting.captionInverted);
    m_rows->addRow(box);
    // A number that stands for a switch keeps its value unless the user changes it.
    OnApply({key}, [setting, box, before = box->isChecked()] {
        if (box->isChecked() != before)
            setting.SetNumber(box->isChecked() != setting.captionInverted);
    });
    return box;
}

QSpinBox* CSettingsPage::AddNumber(const QString& key, const QString& unit, SettingLimits range, const QString& caption)
{
    const Setting setting = DescribeSetting(g_settings, key);
    auto* spin = new KeepingSpinBox;
    spin->setObjectName(key);
    spin->setRange(std::max(range.min, setting.limits.min), std::min(range.max, setting.limits.max));
    spin->setSuffix(unit.isEmpty() ? unit : ' ' + unit);
    spin->setValue(setting.Number());
    m_rows->addRow(caption.isEmpty() ? setting.caption : caption, spin);
    // What was typed stays until it is a number of the range: OK refuses it, never taking the last one that was.
    OnValidate([spin] { return spin->Misfit(); });
    OnApply({key}, [setting, spin] { setting.SetNumber(spin->value()); });
    return spin;
}

void CSettingsPage::AddChoice(const QString& key, const QString& caption, const QStringList& choices)
{
    const Setting setting = DescribeSetting(g_settings, key);
    auto* combo = new QComboBox;
    combo->setObjectName(key);
    combo->addItems(choices.isEmpty() ? setting.choices : choices);
    combo->setCurrentIndex(std::clamp(setting.Number(), 0, combo->count() - 1));
    m_rows->addRow(caption, combo);
    OnApply({key}, [setting, combo] { setting.SetNumber(combo->currentIndex()); });
}

void CSettingsPage::AddRate(const QString& key)
{
    const Setting setting = DescribeSetting(g_settings, key);
    float* rate = std::get<float*>(setting.field);
    auto* spin = new KeepingDoubleSpinBox;
    spin->setObjectName(key);
    spin->setDecimals(3);
    spin->setRange(0.001, 999);
    spin->setSingleStep(0.01);
    spin->setValue(*rate);
    m_rows->addRow(setting.caption, spin);
    OnValidate([spin] { return spin->Misfit(); });
    OnApply({key}, [rate, spin] { *rate = float(spin->value()); });
}
