// The main window's per-slot control arrays.

#include "shell/Window1.h"

#include "media/MoviePlayer.h"
#include "shell/SlotControls.h"

namespace lumicord {

void Window1::CloseControlArraysOnStartup()
{
    mSlotControls->CloseControlArraysOnStartup();
}

QWidget *Window1::slotPlayerOf(int slot) const
{
    return mSlotControls->SlotAudioPlayer(slot);
}

} // namespace lumicord
