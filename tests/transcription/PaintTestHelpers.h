#pragma once

// Builders for the painting tests: one picture store with the transcription pictures per test
// program, groups written in a short form, and recording canvases that name those pictures.

#include "library/RiffSlot.h"
#include "shell/PictureStore.h"
#include "transcription/layout/TranscriptionBeamGroup.h"
#include "transcription/render/ElementPictures.h"
#include "transcription/render/RecordingCanvas.h"

#include "BarTestHelpers.h"

#include <QHash>
#include <QStringList>

namespace lumicord::test {

/// The program's transcription pictures; setIconFromType chooses from them once this was called.
inline const PictureStore &paintPictures()
{
    static PictureStore *store = [] {
        auto *s = new PictureStore;
        installTranscriptionPictures(*s);
        return s;
    }();
    return *store;
}

/// A recording canvas `width` wide that names the transcription pictures it is given.
inline RecordingCanvas recordingCanvas(int width = 944)
{
    const PictureStore &store = paintPictures();
    // Naming by a lookup built once, since a paint draws many pictures.
    auto names = std::make_shared<QHash<qint64, QString>>();
    for (const QString &name : store.names())
        names->insert(store.picture(name).cacheKey(), name);
    return RecordingCanvas(width, [names](const QImage &picture) { return names->value(picture.cacheKey()); });
}

/// The lines of the log that contain `word`.
inline QStringList logWith(const RecordingCanvas &g, const QString &word)
{
    return g.log().filter(word);
}

/// A beam group from "type column/row; ..." members (in the slot's list as well), its direction,
/// slope and 16th and 32nd pairs written as "i-j, ..." (member indexes).
inline TranscriptionBeamGroupPtr addGroup(RiffSlot &slot, const QString &members, bool down, int rise,
                                          const QString &sixteenth = {}, const QString &thirtysecond = {})
{
    auto group = std::make_shared<TranscriptionBeamGroup>();
    for (const QString &item : members.split(QLatin1String("; "), Qt::SkipEmptyParts)) {
        TranscriptionObjectPtr e = parseElement(item);
        e->DrawHeadOnly = true;
        slot.TranscriptionItem << e;
        group->Element << e;
    }
    group->StartColumn = group->Element.first()->Column;
    group->EndColumn = group->Element.last()->Column;
    group->IsInverted = down;
    group->SlopeRise = rise;
    auto pairs = [&group](const QString &text, QList<TranscriptionObjectPtr> &starts,
                          QList<TranscriptionObjectPtr> &ends) {
        for (const QString &pair : text.split(QLatin1String(", "), Qt::SkipEmptyParts)) {
            const QStringList ij = pair.split(QLatin1Char('-'));
            starts << group->Element.at(ij.at(0).toInt());
            ends << group->Element.at(ij.at(1).toInt());
        }
    };
    pairs(sixteenth, group->SixteenthLineStartElement, group->SixteenthLineEndElement);
    pairs(thirtysecond, group->ThirtysecondLineStartElement, group->ThirtysecondLineEndElement);
    slot.BeamedNotes << group;
    return group;
}

} // namespace lumicord::test
