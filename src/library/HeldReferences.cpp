#include "library/HeldReferences.h"

#include "library/PathRepointer.h"
#include "library/SongRiffDatabase.h"
#include "platform/ParallelWork.h"

#include <QSet>

#include <utility>
#include <vector>

namespace lumicord {

namespace {

// Moves `path` as the mapping says; the text it held goes to `released`.
void repointPath(QString &path, const PathMapping &mapping, std::vector<QString> &released)
{
    if (auto moved = mapping.map(path)) {
        released.push_back(std::exchange(path, std::move(*moved)));
    }
}

// Moves the riff's folder and its slots' files as the mapping says.
void repointSongRiff(SongRiff &riff, const PathMapping &mapping, std::vector<QString> &released)
{
    repointPath(riff.SongRiffFolder, mapping, released);
    for (const RiffSlotPtr &slot : std::as_const(riff.Slot)) {
        if (!slot)
            continue;
        repointPath(slot->RiffFile, mapping, released);
        repointPath(slot->SlotFile, mapping, released);
        repointPath(slot->ExternalLinkedFile, mapping, released);
    }
}

} // namespace

void repointHeldReferences(const PathMapping &mapping, const HeldReferences &held)
{
    if (mapping.isEmpty())
        return;
    // Mapping a path twice could move it on to where another item went: each record once.
    QSet<const SongRiff *> gathered;
    std::vector<SongRiff *> records;
    const qsizetype heldCount = (held.database ? held.database->size() : 0)
        + (held.riffsMeetingCriteria ? held.riffsMeetingCriteria->size() : 0) + 1;
    gathered.reserve(heldCount);
    records.reserve(size_t(heldCount));
    const auto gather = [&](const SongRiffPtr &riff) {
        if (riff && !gathered.contains(riff.get())) {
            gathered.insert(riff.get());
            records.push_back(riff.get());
        }
    };
    if (held.database) {
        for (const SongRiffPtr &riff : held.database->riffs())
            gather(riff);
    }
    if (held.riffsMeetingCriteria) {
        for (const SongRiffPtr &riff : std::as_const(*held.riffsMeetingCriteria))
            gather(riff);
    }
    gather(held.selectedSongRiff);
    // The texts each record lets go of are freed afterwards, off the window's thread.
    forEachInMemory(qsizetype(records.size()), [&](qsizetype i, std::vector<QString> &released) {
        repointSongRiff(*records[size_t(i)], mapping, released);
    });
    if (held.activeSongFolder) {
        std::vector<QString> released;
        repointPath(*held.activeSongFolder, mapping, released);
    }
}

} // namespace lumicord
