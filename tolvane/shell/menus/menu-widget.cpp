/*
 * Turns menu models into Qt menus, descending into submenus by recursion. Actions keep copies of
 * the model's closures, so the model need not outlive the filling.
 */
#include "tolvane/shell/menus/menu-widget.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <cmath>

namespace {

QString menuTitle(const std::string& title)
{
    QString text = QString::fromStdString(title);
    // Qt takes a single ampersand as a mnemonic mark; "R&D" becomes "R&&D" and shows as "R&D".
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    return text;
}

} // namespace

QIcon menuSwatch(double hue)
{
    const double ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // The pixmap is sized in device pixels but drawn in logical ones: a ratio of 2 gives 24 × 24
    // pixels for a 12 × 12 oval.
    QPixmap pix(QSize(12, 12) * ratio);
    pix.setDevicePixelRatio(ratio);
    pix.fill(Qt::transparent);
    QPainter painter(&pix);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Wraps the hue into the range fromHsvF accepts: 1.25 becomes 0.25 and -0.25 becomes 0.75.
    painter.setBrush(QColor::fromHsvF(static_cast<float>(hue - std::floor(hue)), 0.65f, 0.85f, 1.0f));
    painter.drawEllipse(QRectF(0, 0, 12, 12));
    painter.end();
    return QIcon(pix);
}

void menuFillWidget(QMenu* menu, const MenuModel& model)
{
    menu->clear();
    for (const MenuItem& item : model.items) {
        if (item.separator) {
            menu->addSeparator();
            continue;
        }
        if (item.submenu) {
            QMenu* sub = menu->addMenu(menuTitle(item.title));
            menuFillWidget(sub, *item.submenu);
            continue;
        }
        QAction* action = menu->addAction(menuTitle(item.title));
        if (item.on) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        if (item.swatchHue)
            action->setIcon(menuSwatch(*item.swatchHue));
        // With the action as context, the connection ends when the action is destroyed.
        if (item.action)
            QObject::connect(action, &QAction::triggered, action, [run = item.action] { run(); });
    }
}

QMenu* menuWidget(const MenuModel& model, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menuFillWidget(menu, model);
    return menu;
}
