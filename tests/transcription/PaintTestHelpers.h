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

#include <functional>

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

/// A 4/4 slot in C major of elements written "kind column/row +mark +mark; ...", the marks being
/// sharp, flat, natural, fermata, dot, accent, staccato, vibrato=, pick=, bend= and slide= with
/// their codes; `settle` sets the slot's other settings before the
/// elements' pictures are chosen.
inline RiffSlot markedSlot(const QString &elements, const std::function<void(RiffSlot &)> &settle = {})
{
    paintPictures();
    QStringList plain;
    QList<QStringList> marks;
    for (const QString &item : elements.split(QLatin1String("; "), Qt::SkipEmptyParts)) {
        QStringList words = item.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QStringList set;
        while (!words.isEmpty() && words.last().startsWith(QLatin1Char('+')))
            set.prepend(words.takeLast().mid(1));
        plain << words.join(QLatin1Char(' '));
        marks << set;
    }
    RiffSlot slot = slotWith(plain.join(QLatin1String("; ")));
    slot.TranscriptionKey = 1;
    if (settle)
        settle(slot);
    for (qsizetype i = 0; i < slot.TranscriptionItem.size(); ++i) {
        TranscriptionObject &e = *slot.TranscriptionItem[i];
        e.IsSharp = marks[i].contains(QLatin1String("sharp"));
        e.IsFlat = marks[i].contains(QLatin1String("flat"));
        e.IsNatural = marks[i].contains(QLatin1String("natural"));
        e.hasFermata = marks[i].contains(QLatin1String("fermata"));
        e.IsDotted = e.IsDotted || marks[i].contains(QLatin1String("dot"));
        e.IsAccented = marks[i].contains(QLatin1String("accent"));
        e.isStaccato = marks[i].contains(QLatin1String("staccato"));
        // Marks with a code: "vibrato=2", "pick=1", "bend=6", "slide=2".
        for (const QString &mark : marks[i]) {
            const QStringList parts = mark.split(QLatin1Char('='));
            const int code = parts.value(1).toInt();
            if (parts.first() == QLatin1String("vibrato"))
                e.vibratoType = code;
            else if (parts.first() == QLatin1String("pick"))
                e.PickDirection = code;
            else if (parts.first() == QLatin1String("bend"))
                e.Bend = code;
            else if (parts.first() == QLatin1String("slide"))
                e.SlideIn = code;
        }
        e.setIconFromType(slot);
    }
    return slot;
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
