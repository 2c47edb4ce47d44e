#include "library/HeldReferences.h"

#include "library/PathRepointer.h"
#include "library/SongRiffDatabase.h"

#include <QSet>

namespace lumicord {

namespace {

void repointPath(QString &path, const PathMapping &mapping)
{
    if (const auto moved = mapping.map(path))
        path = *moved;
}

} // namespace

void repointSongRiff(SongRiff &riff, const PathMapping &mapping)
{
    repointPath(riff.SongRiffFolder, mapping);
    for (const RiffSlotPtr &slot : std::as_const(riff.Slot)) {
        if (!slot)
            continue;
        repointPath(slot->RiffFile, mapping);
        repointPath(slot->SlotFile, mapping);
        repointPath(slot->ExternalLinkedFile, mapping);
    }
}

void repointHeldReferences(const PathMapping &mapping, const HeldReferences &held)
{
    if (mapping.isEmpty())
        return;
    // Mapping a path twice could move it on to where another item went: each record once.
    QSet<const SongRiff *> done;
    done.reserve((held.database ? held.database->size() : 0)
                 + (held.riffsMeetingCriteria ? held.riffsMeetingCriteria->size() : 0) + 1);
    const auto repointOnce = [&](const SongRiffPtr &riff) {
        if (riff && !done.contains(riff.get())) {
            done.insert(riff.get());
            repointSongRiff(*riff, mapping);
        }
    };
    if (held.database) {
        for (const SongRiffPtr &riff : held.database->riffs())
            repointOnce(riff);
    }
    if (held.riffsMeetingCriteria) {
        for (const SongRiffPtr &riff : std::as_const(*held.riffsMeetingCriteria))
            repointOnce(riff);
    }
    repointOnce(held.selectedSongRiff);
    if (held.activeSongFolder)
        repointPath(*held.activeSongFolder, mapping);
}

} // namespace lumicord
