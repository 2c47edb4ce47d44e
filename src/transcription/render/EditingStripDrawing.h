#pragma once

#include "transcription/render/ControlPictures.h"

#include <QColor>
#include <QRect>
#include <QString>

#include <array>
#include <optional>

namespace lumicord {

class PictureStore;
class TranscriptionCanvas;
struct RiffSlot;

/// The states of the editing strip's invisible buttons at the moment of a paint, as the slot's
/// buttons hold them.
struct EditingStripButtons {
    SettingButtonState numberOfLines;
    SettingButtonState clef;
    SettingButtonState key;
    SettingButtonState numerator;
    SettingButtonState denominator;
    SettingButtonState bar;
    SettingButtonState beam;
    SettingButtonState beat;
    SettingButtonState bankUp;   ///< the previous-bank arrow
    SettingButtonState bankDown; ///< the next-bank arrow
};

/// Returns the buttons as a slot of this notation enables them, none pressed: on standard notation
/// every setting but the line count, on tablature only the line count and the clef.
EditingStripButtons editingStripButtonsFor(const RiffSlot &slot);

/// Where the strip's 22 buttons lie for a paint, in the slot list's coordinates: each 22 pixels
/// high, 5 pixels below the strip's top, at the fixed left edges of the window's layout.
struct EditingStripLayout {
    int stripTop = 0;
    QRect numberOfLines;
    QRect clef;
    QRect key;
    QRect numerator;
    QRect denominator;
    QRect bar;
    QRect beam;
    QRect beat;
    QRect bankUp;
    std::array<QRect, 12> paletteCells;
    QRect bankDown;
};

/// Returns the buttons' places for a strip whose top is `stripTop`.
EditingStripLayout editingStripLayout(int stripTop);

/// Returns the name of the key control's picture for keys 0 to 15 (0 and 1 share one); none for
/// any other key.
std::optional<QString> keyControlPictureName(int key);

/// Paints the editing strip of a slot in edit mode, whose band begins at `top` and whose Height
/// already counts the strip: the gradient with its two rules, the setting controls and the tool
/// palette, every picture with its top on the strip's top. `slotListBackground` gives the light
/// rule. Returns where the buttons go; it moves none itself.
EditingStripLayout DrawTranscriptionEditingControls(TranscriptionCanvas &g, const PictureStore &pictures,
                                                    const RiffSlot &slot, int top, const EditingStripButtons &buttons,
                                                    QColor slotListBackground);

/// Draws the line-count control at x 8: its picture, the count centred on x 42, the disabled
/// picture over them and the pressed mark at x 52.
void DrawTranscriptionNumberOfLinesControl(TranscriptionCanvas &g, const PictureStore &pictures, int stripTop,
                                           int lineCount, SettingButtonState button);
/// Draws the clef control at x 80 (an empty 55 × 31 picture for a clef without one).
void DrawTranscriptionClefControl(TranscriptionCanvas &g, const PictureStore &pictures, int stripTop, int clef,
                                  SettingButtonState button);
/// Draws the key control at x 139 (nothing of its own for a key outside 0 to 15).
void DrawTranscriptionKeyControl(TranscriptionCanvas &g, const PictureStore &pictures, int stripTop, int key,
                                 SettingButtonState button);
/// Draws the time-signature control at x 198 with the digits that are not 0; the pressed halves
/// lie under the digits and the numerator's disabled picture over them.
void DrawTranscriptionTimeSignatureControl(TranscriptionCanvas &g, const PictureStore &pictures, int stripTop,
                                           int upper, int lower, SettingButtonState numerator,
                                           SettingButtonState denominator);
/// Draws the bank of the tool palette the slot shows at x 455, with a pressed arrow where one is
/// held and leads somewhere.
void DrawTranscriptionToolPalette(TranscriptionCanvas &g, const PictureStore &pictures, const RiffSlot &slot,
                                  int stripTop, SettingButtonState bankUp, SettingButtonState bankDown);

} // namespace lumicord
