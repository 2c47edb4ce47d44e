// The main window's per-slot control arrays.

#include "shell/Window1.h"

namespace lumicord {

void Window1::CloseControlArraysOnStartup()
{
}

QWidget *Window1::slotPlayerOf(int) const
{
    return nullptr;
}

} // namespace lumicord
