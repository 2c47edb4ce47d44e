#pragma once

#include "platform/ports/MessageDialogPort.h"
#include "platform/ports/PopupMenuPort.h"

#include <QList>

namespace lumicord {

struct RiffSlot;

// The pop-up menus of the editing strip's setting controls: each lists the setting's choices with
// a check mark on the slot's value, and applying the choice at an index stores it with what
// follows from it in the model. Repainting and writing the file are the caller's.

/// A slot's setting control.
enum class TranscriptionSetting { NumberOfLines, Clef, Key, Numerator, Denominator, Bar, Beam, Beat };

/// The menu of the setting for the slot.
QList<PopupMenuItem> settingMenu(TranscriptionSetting setting, const RiffSlot &slot);

/// Applies the choice at `index` of the setting's menu to the slot; `defaultStaffLines` is the
/// preference "DefaultStaffLines" as read (0 when missing or not a number), used when the clef
/// becomes tablature. An index outside the menu changes nothing.
void applySettingChoice(TranscriptionSetting setting, RiffSlot &slot, int index, int defaultStaffLines);

/// How many elements of the slot the choice at `index` of the setting's menu would remove: all of
/// them for another clef, none for anything else.
int elementsRemovedByChoice(TranscriptionSetting setting, const RiffSlot &slot, int index);

/// The question asked before a choice removes `count` elements (at least one): the action button
/// goes ahead, Cancel leaves the slot as it is.
MessageDialogRequest removingElementsQuestion(int count);

/// The number of tablature lines a stored preference stands for: 6 for 0, otherwise the value
/// brought into the range a staff can be drawn and hit-tested with (at least 2 lines).
int tablatureLineCountFromPreference(int stored);

} // namespace lumicord
