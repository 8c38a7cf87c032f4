#pragma once

#include <QString>
#include <functional>
#include <vector>

class FlippedView;
class QWidget;

/// A bar `width` wide and 30 high of one crumb per name from x 12: each a 22-high pill
/// (name at 13 px semibold, + 18 wide) at y 5, the last filled with the accent colour and
/// white text, the others light grey; "›" between crumbs. A click on crumb i calls
/// `onJump(i)`. The crumbs are placed without regard to `width`.
FlippedView* peekBreadcrumb(const std::vector<QString>& names, int width, std::function<void(int)> onJump,
                            QWidget* parent = nullptr);
