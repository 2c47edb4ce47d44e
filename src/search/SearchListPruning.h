#pragma once

#include "library/SongRiff.h"

#include <QHash>
#include <QList>
#include <QString>

namespace lumicord {

class LibraryList;

/// Reduces the library list's row tree, in memory only, to the riffs of a search result: the rows
/// under "RIFFS - UNUSED" and "RIFFS - ALL" keep those named like a riff of the result, each song
/// keeps its rows that stand for a riff folder of the result (linked files never stay), then every
/// expanded row is shown afresh. Top folders and songs stay. A missing riff folder row leaves the
/// rest as it is; a missing song folder row leaves the songs.
void pruneLibraryListToResult(LibraryList &list, const QList<SongRiffPtr> &result);

/// The expanded state of the shown folder rows, one entry per row key: its item's path together
/// with its parent's, compared ignoring letter case.
using SavedExpansion = QHash<QString, bool>;

/// Takes the expanded state of every folder row the list shows.
SavedExpansion saveExpansion(LibraryList &list);

/// Gives each shown folder row that has a saved state that state, top to bottom; rows an
/// expansion shows are gone through in their turn. Rows without a saved state keep theirs.
void restoreExpansion(LibraryList &list, const SavedExpansion &saved);

} // namespace lumicord
