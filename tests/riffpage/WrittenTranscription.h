#pragma once

// A long transcription as users write them, shared by the printing tests and the engraving
// comparison tool (tools/engraving_compare), which prints it beside a reference engraving.

#include "library/RiffSlot.h"
#include "shell/PictureStore.h"
#include "transcription/model/TranscriptionObject.h"
#include "transcription/render/ElementPictures.h"

#include <memory>

namespace lumicord::test {

// The program's transcription pictures, as the window has them.
inline const PictureStore &programPictures()
{
    static PictureStore *store = [] {
        auto *s = new PictureStore;
        installTranscriptionPictures(*s);
        return s;
    }();
    return *store;
}

// A transcription of `count` elements as users write them: notes and rests far under and over
// the staff (ledger lines, low rests), beamed eighths and sixteenths, lone flags, fermatas, ties,
// accents and dotted notes, triplets, in the key and clef given.
inline std::shared_ptr<RiffSlot> writtenTranscription(int count, int clef = 1, int key = 3)
{
    programPictures();
    auto slot = std::make_shared<RiffSlot>();
    slot->Type = QStringLiteral("Transcription");
    slot->Height = 160;
    slot->TranscriptionLineCount = 5;
    slot->TranscriptionClef = clef;
    slot->TranscriptionTimeSignatureUpper = 4;
    slot->TranscriptionTimeSignatureLower = 4;
    slot->TranscriptionKey = key;
    struct Kind {
        const char *type;
        int row;
    };
    static const Kind kinds[] = {{"Quarter Note", 0},  {"8th Note", 1},       {"8th Note", 3},  {"Quarter Rest", 0},
                                 {"Half Note", 31},    {"16th Note", 29},     {"16th Note", 30}, {"Whole Rest", 1},
                                 {"Quarter Note", 14}, {"8th Rest", 30},      {"8th Note", 0},  {"Quarter Note", 2},
                                 {"8th Triplet Note", 2}, {"8th Triplet Note", 1}, {"8th Triplet Note", 0},
                                 {"Whole Note", 31},   {"32nd Note", 28},     {"Half Rest", 2}};
    constexpr int kindCount = int(sizeof kinds / sizeof kinds[0]);
    for (int i = 0; i < count; ++i) {
        auto e = std::make_shared<TranscriptionObject>();
        const Kind &kind = kinds[i % kindCount];
        e->objectType = QString::fromLatin1(kind.type);
        e->Column = 2 * i;
        e->Row = kind.row;
        e->hasFermata = i % 7 == 0;
        e->IsAccented = i % 11 == 3;
        e->IsDotted = i % 13 == 5;
        e->isStaccato = i % 9 == 4;
        e->IsTiedToPrevious = i % 17 == 11;
        e->IsSharp = i % 19 == 6;
        slot->TranscriptionItem.append(e);
    }
    for (const auto &e : std::as_const(slot->TranscriptionItem))
        e->setIconFromType(*slot);
    return slot;
}

} // namespace lumicord::test
