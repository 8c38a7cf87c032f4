/*
 * Forwards a connected signal to the stored closure along with its sender.
 */
#include "tolvane/shell/menus/closure-target.h"

ClosureTarget::ClosureTarget(Fn fn, QObject* parent) : QObject(parent), m_fn(std::move(fn)) {}

void ClosureTarget::fire()
{
    m_fn(sender());
}
