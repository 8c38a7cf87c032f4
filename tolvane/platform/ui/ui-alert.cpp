/*
 * Builds application-modal dialogs, runs each in a nested event loop and turns the user's answer
 * into a return value. The alert and prompt functions make an AlertDialog on the stack, add their
 * buttons and any accessory, and call run() last, since it places the button row and freezes the
 * size. Folder choosing takes another path: a process-wide replacement function answers when one
 * is set, and a file dialog is built only otherwise.
 */
#include "tolvane/platform/ui/ui-alert.h"

#include "tolvane/platform/ui/ui-style.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// In pixels. Both texts wrap at this width, so a longer message makes the alert taller, not wider.
constexpr int kTextWidth = 320;

/// The frame every alert shares: an icon at the left, the message in bold and the
/// informative text beside it, an optional accessory below them, and the buttons. Both
/// texts are plain: a file name is never read as markup.
class AlertDialog final : public QDialog {
public:
    // Without an active window the parent is null and the alert is a top-level window of its own.
    // The button box is made here but joins the column only in run(), so that an accessory added
    // in between ends up above it.
    AlertDialog(const QString& message, const QString& informative, QStyle::StandardPixmap icon)
        : QDialog(QApplication::activeWindow())
    {
        setWindowModality(Qt::ApplicationModal);
        setWindowTitle(QStringLiteral("Tolvane"));
        auto* outer = new QHBoxLayout(this);
        outer->setContentsMargins(20, 20, 20, 16);
        outer->setSpacing(16);

        auto* image = new QLabel(this);
        image->setPixmap(style()->standardIcon(icon).pixmap(48, 48));
        image->setAlignment(Qt::AlignTop);
        outer->addWidget(image, 0, Qt::AlignTop);

        m_column = new QVBoxLayout;
        m_column->setSpacing(8);
        outer->addLayout(m_column);
        m_column->addWidget(textLabel(message, uiSystemFont(13, QFont::Bold)));
        // An empty text gets no label at all, so it leaves no blank row or extra spacing.
        if (!informative.isEmpty())
            m_column->addWidget(textLabel(informative, uiSystemFont(11)));

        m_buttons = new QDialogButtonBox(this);
        m_buttons->setCenterButtons(false);
        // The box emits these signals according to the role of the clicked button, so addButton()
        // needs no connection of its own.
        connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }

    /// Places `widget` below the texts.
    void addAccessory(QWidget* widget) { m_column->addWidget(widget, 0, Qt::AlignLeft); }

    /// The button titled `title` (accepting or cancelling); the first accepting one is
    /// the default button.
    QPushButton* addButton(const QString& title, QDialogButtonBox::ButtonRole role)
    {
        QPushButton* button = m_buttons->addButton(title, role);
        if (role == QDialogButtonBox::AcceptRole && m_default == nullptr) {
            m_default = button;
            button->setDefault(true);
        }
        return button;
    }

    /// Runs the alert until a button ends it; true for an accepting button.
    bool run()
    {
        // The buttons go in now, below everything added so far. Call this once, after all other
        // set-up: the size is fixed from the hint at this point, and a widget added later would
        // not be counted.
        m_column->addSpacing(8);
        m_column->addWidget(m_buttons);
        setFixedSize(sizeHint());
        return exec() == QDialog::Accepted;
    }

private:
    QLabel* textLabel(const QString& text, const QFont& font)
    {
        auto* label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        label->setFont(font);
        label->setWordWrap(true);
        label->setFixedWidth(kTextWidth);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    }

    QVBoxLayout* m_column = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QPushButton* m_default = nullptr;
};

// One object for the whole process, returned by reference so that uiSetFolderChooser() can assign
// to it. It starts empty, which selects the dialog.
UiFolderChooser& folderChooser()
{
    static UiFolderChooser s_chooser;
    return s_chooser;
}

} // namespace

void uiAlertRun(const QString& message, const QString& informative)
{
    AlertDialog alert(message, informative, QStyle::SP_MessageBoxInformation);
    alert.addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    alert.run();
}

void uiErrorAlertRun(const QString& error)
{
    AlertDialog alert(error, QString(), QStyle::SP_MessageBoxWarning);
    alert.addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    alert.run();
}

std::optional<QString> uiPromptRun(const QString& message, const QString& informative, const QString& text)
{
    AlertDialog alert(message, informative, QStyle::SP_MessageBoxQuestion);
    // The alert is the field's parent and destroys it, so the text has to be read before this
    // function returns.
    auto* field = new QLineEdit(text, &alert);
    field->setObjectName(QStringLiteral("promptField"));
    field->setFixedSize(260, 24);
    field->selectAll();
    alert.addAccessory(field);
    alert.addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    alert.addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    // The dialog is not visible yet; Qt remembers the request and gives the field the keyboard
    // when the window becomes active.
    field->setFocus(Qt::OtherFocusReason);
    if (!alert.run())
        return std::nullopt;
    // A cleared field returns an empty string, which callers can tell apart from the nullopt of
    // Cancel, Escape or a closed window.
    return field->text();
}

std::optional<std::vector<std::string>> uiChooseFolders(const QString& prompt)
{
    if (const UiFolderChooser& chooser = folderChooser())
        return chooser(prompt);
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setWindowModality(Qt::ApplicationModal);
    // The selection change below reaches into the widgets of Qt's own dialog, which a native
    // dialog does not offer. If a view is not found by its name, it is skipped and keeps its
    // selection mode.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setDirectory(QDir::home());
    if (!prompt.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, prompt);
    // The chooser picks one folder unless its two views of the folder allow more.
    for (const char* name : {"listView", "treeView"})
        if (auto* list = dialog.findChild<QAbstractItemView*>(QLatin1String(name)))
            list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    std::vector<std::string> paths;
    // encodeName() gives the bytes the file system uses for the name, so the paths suit system
    // calls. With UTF-8, "é" becomes two bytes.
    for (const QString& chosen : dialog.selectedFiles())
        paths.push_back(QFile::encodeName(chosen).toStdString());
    return paths;
}

void uiSetFolderChooser(UiFolderChooser chooser)
{
    folderChooser() = std::move(chooser);
}
