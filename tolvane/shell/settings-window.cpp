#include "tolvane/shell/settings-window.h"

#include "tolvane/core/config-text.h"
#include "tolvane/core/info-module.h"
#include "tolvane/core/settings.h"
#include "tolvane/platform/file-io.h"
#include "tolvane/platform/paths.h"
#include "tolvane/platform/text.h"
#include "tolvane/platform/ui/ui-app.h"
#include "tolvane/platform/ui/ui-stepper.h"
#include "tolvane/platform/ui/ui-style.h"
#include "tolvane/platform/ui/ui-window.h"
#include "tolvane/platform/ui/ui-workspace.h"
#include "tolvane/shell/app-delegate.h"
#include "tolvane/shell/browser-frame.h"
#include "tolvane/shell/favorites-manager.h"
#include "tolvane/shell/menus/closure-target.h"
#include "tolvane/shell/settings-actions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace {

constexpr QSize kWindowSize(360, 640);
constexpr int kTitleFieldWidth = 160;

/// The sort keys in the order of the pop-up's items.
constexpr std::array<const char*, 4> kSortKeys = {"name", "date", "size", "kind"};

/// Sets one control from a settings record.
using Sync = std::function<void(const TolvaneSettings&)>;

/// The process-wide state of the window.
struct State {
    QPointer<QWidget> window;
    /// The controls' targets: connections do not keep them alive.
    std::vector<ClosureTarget*> targets;
    std::vector<Sync> syncs;
};

State& state()
{
    static State s_state;
    return s_state;
}

/// A new target for a control's action, kept in the window's list.
ClosureTarget* target(ClosureTarget::Fn fn)
{
    auto* made = new ClosureTarget(std::move(fn));
    state().targets.push_back(made);
    return made;
}

/// A vertical stack of controls, each at its natural width from the leading edge, with
/// the room left over below them.
class Stack final {
public:
    Stack(QWidget* holder, int spacing) : m_layout(new QVBoxLayout(holder))
    {
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(spacing);
        m_layout->setAlignment(Qt::AlignTop);
    }
    void add(QWidget* control) { m_layout->addWidget(control, 0, Qt::AlignLeft); }
    QVBoxLayout* layout() const { return m_layout; }

private:
    QVBoxLayout* m_layout;
};

/// A horizontal stack of `widgets`, centred on one line.
QWidget* line(std::initializer_list<QWidget*> widgets)
{
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget* widget : widgets)
        layout->addWidget(widget, 0, Qt::AlignVCenter);
    return holder;
}

/// A checkbox for one Boolean setting: `value` reads it, `setter` stores the new state.
/// It acts only on the user's click; setting its state in code writes nothing.
QCheckBox* check(const QString& title, std::function<bool(const TolvaneSettings&)> value,
                 std::function<void(TolvaneSettings&, bool)> setter)
{
    auto* box = new QCheckBox(title);
    box->setChecked(value(*Settings::current()));
    ClosureTarget* action = target([setter = std::move(setter)](QObject* sender) {
        const auto* button = qobject_cast<QAbstractButton*>(sender);
        const bool on = button != nullptr && button->isChecked();
        settingsApply([&](TolvaneSettings& s) { setter(s, on); });
    });
    QObject::connect(box, &QCheckBox::clicked, action, &ClosureTarget::fire);
    state().syncs.push_back(
        [box = QPointer<QCheckBox>(box), value = std::move(value)](const TolvaneSettings& s) {
            if (box)
                box->setChecked(value(s));
        });
    return box;
}

/// A push button that runs `action`.
QPushButton* button(const QString& title, std::function<void()> action)
{
    auto* pushButton = new QPushButton(title);
    pushButton->setAutoDefault(false);
    ClosureTarget* fire = target([action = std::move(action)](QObject*) { action(); });
    QObject::connect(pushButton, &QPushButton::clicked, fire, &ClosureTarget::fire);
    return pushButton;
}

/// A label and an editable field for one title setting. The field commits when the user
/// ends the edit (Return, or leaving the field after a change): the text without blanks
/// and tabs at its ends is stored when something is left of it.
QWidget* row(const QString& label, std::string TolvaneSettings::*field, int labelWidth)
{
    auto* name = new QLabel(label);
    name->setMinimumWidth(labelWidth);
    auto* edit = new QLineEdit(QString::fromStdString(Settings::current().get()->*field));
    edit->setFixedWidth(kTitleFieldWidth);
    ClosureTarget* action = target([field](QObject* sender) {
        auto* typed = qobject_cast<QLineEdit*>(sender);
        const std::string text = typed != nullptr ? typed->text().toStdString() : std::string();
        // The settings file has no escapes: the title is kept in the form it can store.
        const std::string title = configQuotable(textTrimBlanks(text));
        if (title.empty())
            return;
        if (typed != nullptr && typed->text() != QString::fromStdString(title))
            typed->setText(QString::fromStdString(title));
        settingsApply([&](TolvaneSettings& s) { s.*field = title; });
    });
    QObject::connect(edit, &QLineEdit::editingFinished, action, &ClosureTarget::fire);
    state().syncs.push_back([edit = QPointer<QLineEdit>(edit), field](const TolvaneSettings& s) {
        if (edit)
            edit->setText(QString::fromStdString(s.*field));
    });
    return line({name, edit});
}

int sortIndex(const std::string& key)
{
    for (std::size_t i = 0; i < kSortKeys.size(); ++i)
        if (key == kSortKeys[i])
            return static_cast<int>(i);
    return 0;
}

QString recentLabel(int count)
{
    return QStringLiteral("Keep %1 recent folders").arg(count);
}

QWidget* sortRow()
{
    auto* popUp = new QComboBox;
    popUp->addItems({QStringLiteral("Name"), QStringLiteral("Date Modified"), QStringLiteral("Size"),
                     QStringLiteral("Kind")});
    popUp->setCurrentIndex(sortIndex(Settings::current()->sortBy));
    ClosureTarget* action = target([](QObject* sender) {
        const auto* chosen = qobject_cast<QComboBox*>(sender);
        const int index = chosen != nullptr ? chosen->currentIndex() : 0;
        const std::string key = kSortKeys.at(static_cast<std::size_t>(std::clamp(index, 0, 3)));
        settingsApply([&](TolvaneSettings& s) { s.sortBy = key; });
    });
    // `activated` comes from the user's choice only, not from setting the index in code.
    QObject::connect(popUp, &QComboBox::activated, action, &ClosureTarget::fire);
    state().syncs.push_back([popUp = QPointer<QComboBox>(popUp)](const TolvaneSettings& s) {
        if (popUp)
            popUp->setCurrentIndex(sortIndex(s.sortBy));
    });
    return line({new QLabel(QStringLiteral("Sort by")), popUp});
}

QWidget* recentRow()
{
    const auto count = static_cast<int>(Settings::current()->recentCount);
    auto* label = new QLabel(recentLabel(count));
    auto* stepper = new UiStepper(0, 50);
    stepper->setValue(count);
    ClosureTarget* action = target([label = QPointer<QLabel>(label)](QObject* sender) {
        const auto* stepped = qobject_cast<UiStepper*>(sender);
        const int value = stepped != nullptr ? stepped->value() : 8;
        if (label)
            label->setText(recentLabel(value));
        settingsApply([value](TolvaneSettings& s) { s.recentCount = value; });
    });
    QObject::connect(stepper, &UiStepper::stepped, action, &ClosureTarget::fire);
    state().syncs.push_back(
        [label = QPointer<QLabel>(label), stepper = QPointer<UiStepper>(stepper)](const TolvaneSettings& s) {
            if (label && stepper) {
                stepper->setValue(static_cast<int>(s.recentCount));
                label->setText(recentLabel(stepper->value()));
            }
        });
    return line({label, stepper});
}

void revealConfigFolder()
{
    const std::string folder = SettingsWindow::configFolder();
    if (folder.empty()) {
        uiBeep();
        return;
    }
    // The folder is where the settings are saved; on a first start it may not be there yet.
    dirCreateAll(folder);
    if (!uiWorkspaceOpen(folder))
        uiBeep();
}

} // namespace

namespace SettingsWindow {

void show()
{
    // A change saved by another process meanwhile (`tolvane infos …`, an edit by hand)
    // shows here and in every window.
    const std::shared_ptr<const TolvaneSettings> before = Settings::current();
    if (*Settings::reload() != *before)
        tolvaneRefreshAll();
    State& s = state();
    if (!s.window) {
        s.window = settingsWindowBuild();
        uiAppAtTeardown([] {
            delete state().window.data();
            qDeleteAll(state().targets);
            state().targets.clear();
            state().syncs.clear();
        });
    } else {
        syncControls();
    }
    uiWindowOrderFront(s.window, BrowserFrame::bringsToFront());
}

QWidget* window()
{
    return state().window;
}

void syncControls()
{
    const std::shared_ptr<const TolvaneSettings> settings = Settings::current();
    for (const Sync& sync : state().syncs)
        sync(*settings);
}

std::string configFolder()
{
    const std::string path = settingsPath();
    if (path.empty())
        return {};
    return pathDeletingLastComponent(pathStandardize(path));
}

} // namespace SettingsWindow

QWidget* settingsDownloadsControls()
{
    auto* block = new QWidget;
    Stack layout(block, 4);
    layout.add(check(
        QStringLiteral("Show Downloads cards"), [](const TolvaneSettings& s) { return s.showDownloads; },
        [](TolvaneSettings& s, bool on) { s.showDownloads = on; }));
    auto* note =
        new QLabel(QStringLiteral("Each card\u2019s \u22EF menu sets its layout, grouping, sort, sizes."));
    note->setFont(uiSystemFont(11));
    QPalette palette = note->palette();
    palette.setColor(QPalette::WindowText, uiSecondaryLabelColor());
    note->setPalette(palette);
    layout.add(note);
    return block;
}

QWidget* settingsInfoChecks()
{
    auto* block = new QWidget;
    Stack layout(block, 6);
    layout.add(new QLabel(QStringLiteral("Show info:")));
    for (const InfoModule* module : InfoModules::all()) {
        const std::string key = module->key();
        layout.add(check(
            QString::fromStdString(module->title()),
            [key](const TolvaneSettings& s) { return s.infoModuleOn(key); },
            [key](TolvaneSettings& s, bool on) { s.infoOn[key] = on; }));
    }
    return block;
}

QWidget* settingsTitleFields()
{
    const std::array<std::pair<QString, std::string TolvaneSettings::*>, 4> fields = {{
        {QStringLiteral("Drives card"), &TolvaneSettings::drivesTitle},
        {QStringLiteral("Folder card"), &TolvaneSettings::itemsTitle},
        {QStringLiteral("Favorites card"), &TolvaneSettings::favoritesTitle},
        {QStringLiteral("Recent section"), &TolvaneSettings::recentTitle},
    }};
    auto* block = new QWidget;
    Stack layout(block, 8);
    // One width for the labels, so that the fields line up.
    int labelWidth = 0;
    for (const auto& [label, field] : fields)
        labelWidth = std::max(labelWidth, QLabel(label).sizeHint().width());
    for (const auto& [label, field] : fields)
        layout.add(row(label, field, labelWidth));
    return block;
}

QWidget* settingsWindowBuild()
{
    QWidget* window = uiWindowMake(QStringLiteral("Tolvane Settings"), kWindowSize, false);
    Stack content(window, 12);
    content.layout()->setContentsMargins(24, 20, 24, 20);
    content.add(check(
        QStringLiteral("Show hidden files"), [](const TolvaneSettings& s) { return s.showHidden; },
        [](TolvaneSettings& s, bool on) { s.showHidden = on; }));
    content.add(sortRow());
    content.add(check(
        QStringLiteral("Ascending"), [](const TolvaneSettings& s) { return s.ascending; },
        [](TolvaneSettings& s, bool on) { s.ascending = on; }));
    content.add(check(
        QStringLiteral("Folders first"), [](const TolvaneSettings& s) { return s.foldersFirst; },
        [](TolvaneSettings& s, bool on) { s.foldersFirst = on; }));
    content.add(check(
        QStringLiteral("Show Recent section in Favorites"),
        [](const TolvaneSettings& s) { return s.showRecent; },
        [](TolvaneSettings& s, bool on) { s.showRecent = on; }));
    content.add(recentRow());
    content.add(settingsDownloadsControls());
    content.add(settingsInfoChecks());
    content.add(settingsTitleFields());
    content.add(button(QStringLiteral("Manage Favorites\u2026"), [] { FavoritesManager::shared().show(); }));
    content.add(button(QStringLiteral("Reveal Config Folder"), revealConfigFolder));
    // The window keeps its size unless its content needs more.
    window->setFixedSize(kWindowSize.expandedTo(content.layout()->minimumSize()));
    return window;
}
