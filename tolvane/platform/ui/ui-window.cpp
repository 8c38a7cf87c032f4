#include "tolvane/platform/ui/ui-window.h"

#include "tolvane/platform/ui/ui-menu.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QWidget>

QWidget* uiWindowMake(const QString& title, QSize contentSize, bool resizable)
{
    auto* window = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                            Qt::WindowCloseButtonHint);
    window->setWindowTitle(title);
    if (resizable)
        window->resize(contentSize);
    else
        window->setFixedSize(contentSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), contentSize);
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    // The main menu lives in the browser windows' menu bars, so its Close Window does not
    // reach this window: it answers the same key itself.
    auto* close = new QShortcut(uiKeyEquivalent(uiCommand, Qt::Key_W), window);
    QObject::connect(close, &QShortcut::activated, window, &QWidget::close);
    return window;
}

void uiWindowOrderFront(QWidget* window, bool activate)
{
    window->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    window->show();
    if (activate) {
        window->raise();
        window->activateWindow();
    }
}
