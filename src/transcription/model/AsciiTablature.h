#pragma once

#include "library/RiffSlot.h"
#include "platform/FileItems.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lumicord {

class DesktopPort;
class FileDialogPort;
struct SongRiff;

// ASCII tablature: each string is a text line, top string first; grid column c is character 2c,
// unmarked places are "-", each line is framed by "|---" and "---|", and long staffs are cut into
// blocks at most 80 characters wide, at a bar line where there is one. Line breaks are CR until
// the text is written.

/// The 1-based position of the last occurrence of `searched` in `text`, letters compared without
/// regard to case; 0 when there is none or `searched` is empty.
int PositionOfLastSearchCharacter(const QString &text, const QString &searched);

/// The slot's framed staff lines, top line at index 1 down to the bottom line at the last index;
/// index 0 is empty. Elements off the grid, and kinds without a mark, write nothing.
QStringList CreateASCIITablatureStaff(const RiffSlot &slot);

/// The lines (index 1 to the last) cut into blocks at most `blockWidth` characters wide, each line
/// ended by CR and `blankLines` empty lines between two blocks. Empties every entry of `lines`.
QString DivideTablature(QStringList &lines, int blockWidth, int blankLines);

/// The staff text of one slot: its staff lines in blocks of 80 characters, 3 empty lines between.
QString ConvertToASCIITablature(const RiffSlot &slot);

/// The export text of a riff's slots: the staff texts of its tablature slots in slot order, separated
/// by three empty lines, 80 "-" and two empty lines; line breaks are CR. Empty without tablature slots.
QString tablatureTextOfSlots(const QList<RiffSlotPtr> &riffSlots);

/// Asks where to save the riff's tablature (suggesting "My Tablature"), writes it there with this
/// system's line ends and shows the file in the file manager. Returns why when the file could not be
/// written; success when the user cancelled, and then nothing is written or shown.
FileResult ExportRiffTabToASCII(const SongRiff &riff, FileDialogPort &dialogs, DesktopPort &desktop);

} // namespace lumicord
