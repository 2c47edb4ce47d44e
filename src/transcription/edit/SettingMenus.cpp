/*
 * Builds the entries for a slot's setting menus and turns a picked index back into slot values.
 * The two directions share nothing but entry order, so settingMenu and applySettingChoice have to
 * change together. A clef change empties the slot, so elementsRemovedByChoice has to be asked
 * before the choice is applied, while the elements can still be counted. Some choices are just
 * stored, while others also rework bars, beams or pictures on the spot.
 */
#include "transcription/edit/SettingMenus.h"

#include "library/RiffSlot.h"
#include "transcription/bars/BarDivision.h"
#include "transcription/bars/BarLines.h"
#include "transcription/edit/DropInsertion.h"
#include "transcription/layout/BeamGroups.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/render/ElementPictures.h"

#include <algorithm>
#include <array>

namespace lumicord {

namespace {

// Position is the stored key minus 1: keys 2 to 8 carry one to seven sharps, keys 9 to 15 one to
// seven flats. Stored key 9, for example, reads entry 8, F Major. Reordering would change what
// saved keys mean.
const std::array<const char *, 15> KeyNames{
    "C Major / A minor (no sharps or flats)", "G Major / E minor (one sharp)",
    "D Major / B minor (two sharps)",         "A Major / F# minor (three sharps)",
    "E Major / C# minor (four sharps)",       "B Major / G# minor (five sharps)",
    "F# Major / D# minor (six sharps)",       "C# Major / A# minor (seven sharps)",
    "F Major / D minor (one flat)",           "Bb Major / G minor (two flats)",
    "Eb Major / C minor (three flats)",       "Ab Major / F minor (four flats)",
    "Db Major / Bb minor (five flats)",       "Gb Major / Eb minor (six flats)",
    "Cb Major / Ab minor (seven flats)",
};

// Menu index to stored lower number, so index 3 stores 8. The leading 0 is the entry that clears
// the time signature.
const std::array<int, 5> Denominators{0, 2, 4, 8, 16};

PopupMenuItem item(const QString &text, bool checked)
{
    PopupMenuItem i;
    i.text = text;
    i.checked = checked;
    return i;
}

QString noTimeSignature()
{
    return QStringLiteral("No Time Signature");
}

// Both the removal count and the applied change look the clef up here, so they agree on what an
// index means.
constexpr std::array<int, 3> ClefOfChoice{1, 2, 0}; // the clef menu's order: treble, bass, tablature

// The old clef is kept aside because the early returns compare against it after the slot already
// holds the new one.
void changeClef(RiffSlot &slot, int clef, int defaultStaffLines)
{
    const int old = slot.TranscriptionClef;
    slot.TranscriptionClef = clef;
    if (clef == 0) {
        // Tablature chosen again keeps its elements and its own line count; the preference applies
        // just when coming from another clef.
        if (old == 0)
            return;
        slot.TranscriptionLineCount = tablatureLineCountFromPreference(defaultStaffLines);
    } else {
        // Standard notation is set to five lines even when the clef stays the same, but in that
        // case the elements survive.
        slot.TranscriptionLineCount = 5;
        if (old == clef)
            return;
    }
    // A change of clef keeps no element: nothing is transposed or converted.
    slot.TranscriptionItem.clear();
    // Beam groups go with the elements they were built from.
    slot.BeamedNotes.clear();
}

} // namespace

// Returns 0 for the clef already set, matching the early returns in changeClef that keep the
// elements.
int elementsRemovedByChoice(TranscriptionSetting setting, const RiffSlot &slot, int index)
{
    if (setting != TranscriptionSetting::Clef || index < 0 || index > 2
        || ClefOfChoice[std::size_t(index)] == slot.TranscriptionClef)
        return 0;
    return int(slot.TranscriptionItem.size());
}

MessageDialogRequest removingElementsQuestion(int count)
{
    MessageDialogRequest question;
    question.icon = MessageIcon::Caution;
    question.message = count == 1
        ? QStringLiteral("Changing the clef removes the one note, rest or mark of this transcription.")
        : QStringLiteral("Changing the clef removes the %1 notes, rests and marks of this transcription.").arg(count);
    question.explanation = QStringLiteral("Nothing is transposed or converted to the new clef.");
    question.actionCaption = QStringLiteral("Change Clef");
    question.cancelVisible = true;
    return question;
}

int tablatureLineCountFromPreference(int stored)
{
    // Tested before the clamp, which would otherwise turn a missing preference into the minimum
    // line count instead of 6.
    if (stored == 0)
        return 6;
    return std::clamp(stored, TranscriptionGrid::MinStaffLines, TranscriptionGrid::MaxStaffLines);
}

// Check marks come from comparing stored values, so a value the menu doesn't offer, such as a line
// count of 3, leaves every entry unchecked.
QList<PopupMenuItem> settingMenu(TranscriptionSetting setting, const RiffSlot &slot)
{
    QList<PopupMenuItem> items;
    switch (setting) {
    case TranscriptionSetting::NumberOfLines:
        for (int lines = 4; lines <= 7; ++lines)
            items << item(QString::number(lines), slot.TranscriptionLineCount == lines);
        break;
    case TranscriptionSetting::Clef:
        items << item(QStringLiteral("Treble Clef"), slot.TranscriptionClef == 1)
              << item(QStringLiteral("Bass Clef"), slot.TranscriptionClef == 2)
              << item(QStringLiteral("Tabulature"), slot.TranscriptionClef == 0);
        break;
    case TranscriptionSetting::Key:
        // A slot with key 0 is shown as C Major too; picking that entry stores 1.
        for (int key = 1; key <= 15; ++key)
            items << item(QString::fromUtf8(KeyNames[std::size_t(key - 1)]),
                          slot.TranscriptionKey == key || (key == 1 && slot.TranscriptionKey == 0));
        break;
    case TranscriptionSetting::Numerator:
        for (int upper = 0; upper <= 16; ++upper)
            items << item(upper == 0 ? noTimeSignature() : QString::number(upper),
                          slot.TranscriptionTimeSignatureUpper == upper);
        break;
    case TranscriptionSetting::Denominator:
        for (int lower : Denominators)
            items << item(lower == 0 ? noTimeSignature() : QString::number(lower),
                          slot.TranscriptionTimeSignatureLower == lower);
        break;
    case TranscriptionSetting::Bar:
        items << item(QStringLiteral("Auto Bar Lines"), slot.TranscriptionBarSetting == 0)
              << item(QStringLiteral("Manual Bar Lines"), slot.TranscriptionBarSetting == 1);
        break;
    case TranscriptionSetting::Beam:
        items << item(QStringLiteral("No beam grouping"), slot.TranscriptionBeamSetting == 0)
              << item(QStringLiteral("Group by beat"), slot.TranscriptionBeamSetting == 1)
              << item(QStringLiteral("Group by half-bar"), slot.TranscriptionBeamSetting == 2);
        break;
    case TranscriptionSetting::Beat:
        items << item(QStringLiteral("Do not split notes"), slot.TranscriptionBeatSplitSetting == 0)
              << item(QStringLiteral("Split notes at beat"), slot.TranscriptionBeatSplitSetting == 1);
        break;
    }
    return items;
}

// Each case checks its own index range before writing, so an index outside the menu leaves the
// slot untouched.
void applySettingChoice(TranscriptionSetting setting, RiffSlot &slot, int index, int defaultStaffLines)
{
    switch (setting) {
    case TranscriptionSetting::NumberOfLines:
        if (index < 0 || index > 3)
            return;
        // Stored before the two calls below, which receive nothing but the slot and so work from
        // the count it holds. Index 2 gives 6 lines, whose top tablature row is 2 * (6 - 1) = 10.
        slot.TranscriptionLineCount = 4 + index;
        RemoveTranscriptionItemsWithInvalidRowNumbers(slot);
        ResetAllBarIcons(slot);
        break;
    case TranscriptionSetting::Clef: {
        if (index < 0 || index > 2)
            return;
        changeClef(slot, ClefOfChoice[std::size_t(index)], defaultStaffLines);
        ResetAllBarIcons(slot);
        break;
    }
    case TranscriptionSetting::Key:
        if (index >= 0 && index < 15)
            slot.TranscriptionKey = index + 1;
        break;
    case TranscriptionSetting::Numerator:
        // Clearing either number clears both. Picking 3 afterwards gives 3/0, which the bar pass
        // leaves alone until a lower number is chosen too.
        if (index == 0) {
            slot.TranscriptionTimeSignatureUpper = 0;
            slot.TranscriptionTimeSignatureLower = 0;
        } else if (index > 0 && index <= 16) {
            slot.TranscriptionTimeSignatureUpper = index;
        }
        break;
    case TranscriptionSetting::Denominator:
        if (index == 0) {
            slot.TranscriptionTimeSignatureUpper = 0;
            slot.TranscriptionTimeSignatureLower = 0;
        } else if (index > 0 && index < int(Denominators.size())) {
            slot.TranscriptionTimeSignatureLower = Denominators[std::size_t(index)];
        }
        break;
    case TranscriptionSetting::Bar:
        if (index == 0) {
            slot.TranscriptionBarSetting = 0;
            // Going automatic re-divides the notes at once; going manual just stores the setting
            // and leaves the present bar lines standing.
            recalculateBars(slot);
        } else if (index == 1) {
            slot.TranscriptionBarSetting = 1;
        }
        break;
    case TranscriptionSetting::Beam:
        // Switching grouping off has to undo what grouping left behind: the groups, the beamed
        // pictures and the bare heads.
        if (index == 0) {
            slot.TranscriptionBeamSetting = 0;
            slot.BeamedNotes.clear();
            ResetAllBeamedIcons(slot);
            // Chords of whole, half and quarter notes were bare heads too: every stem comes back.
            ResetTranscriptionToDrawAllStems(slot);
        } else if (index == 1 || index == 2) {
            // Stores the mode without regrouping the beams here.
            slot.TranscriptionBeamSetting = index;
        }
        break;
    case TranscriptionSetting::Beat:
        // Just the setting changes; notes already split at beats are not joined again.
        if (index == 0) {
            slot.TranscriptionBeatSplitSetting = 0;
        } else if (index == 1) {
            slot.TranscriptionBeatSplitSetting = 1;
            // The bar engine needs both numbers above 0 to count. With 3/0 the setting is stored
            // and the notes stay as they are. Bar lines follow the division because splitting
            // changes the notes they are placed among.
            if (hasUsableTimeSignature(slot)) {
                CalculateBarDivisionsInTranscription(slot, true);
                AddBarLines(slot);
            }
        }
        break;
    }
}

} // namespace lumicord
