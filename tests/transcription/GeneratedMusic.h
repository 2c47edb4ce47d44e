#pragma once

// Seeded random passages over every kind of element, value, dot, accidental, chord shape, tie,
// triplet, mark and ornament, clef, key, time signature and tablature string count, painted at
// several widths and probed symbol by symbol: what one symbol inks over another is sorted into
// classes ("accent over head"), apart from the contacts engraving means.

#include "library/RiffSlot.h"
#include "transcription/layout/StaffLayout.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/render/InkExtent.h"
#include "transcription/render/TranscriptionPainter.h"

#include "BarTestHelpers.h"
#include "InkProbe.h"
#include "PaintTestHelpers.h"

#include <QMap>

#include <random>

namespace lumicord::test {

/// A generated passage: the slot, the width it is painted at and a text to paint it again from.
struct GeneratedPassage {
    RiffSlot slot;
    int width = 944;
    QString text;
};

namespace generated {

inline const char *const Values[] = {"Whole", "Half", "Quarter", "8th", "16th", "32nd"};

// One element written as the tests write them, with its marks as "+name".
inline QString describe(const TranscriptionObject &e)
{
    QString text = shortForm(e);
    const auto mark = [&text](bool set, const QString &name) {
        if (set)
            text += QLatin1String(" +") + name;
    };
    mark(e.IsSharp, QStringLiteral("sharp"));
    mark(e.IsFlat, QStringLiteral("flat"));
    mark(e.IsNatural, QStringLiteral("natural"));
    mark(e.IsAccented, QStringLiteral("accent"));
    mark(e.isStaccato, QStringLiteral("staccato"));
    mark(e.hasFermata, QStringLiteral("fermata"));
    mark(e.vibratoType > 0, QStringLiteral("vibrato=%1").arg(e.vibratoType));
    mark(e.PickDirection > 0, QStringLiteral("pick=%1").arg(e.PickDirection));
    mark(e.Bend > 0, QStringLiteral("bend=%1").arg(e.Bend));
    mark(e.SlideIn > 0, QStringLiteral("slide=%1").arg(e.SlideIn));
    return text;
}

} // namespace generated

/// The passage of one seed.
inline GeneratedPassage generatePassage(quint32 seed)
{
    // The elements choose their pictures from the program's store.
    paintPictures();
    std::mt19937 random(seed);
    const auto chance = [&random](int percent) { return int(random() % 100) < percent; };
    const auto pick = [&random](int count) { return int(random() % unsigned(count)); };

    GeneratedPassage passage;
    RiffSlot &slot = passage.slot;
    slot.Type = QStringLiteral("Transcription");
    const bool tablature = chance(20);
    slot.TranscriptionLineCount = tablature ? 4 + pick(4) : 5;
    slot.TranscriptionClef = tablature ? 0 : (chance(75) ? 1 : 2);
    slot.TranscriptionKey = pick(16);
    static const int times[][2] = {{4, 4}, {3, 4}, {6, 8}, {16, 16}, {2, 2}, {0, 0}, {12, 8}, {5, 4}, {7, 8}};
    const auto &time = times[pick(std::size(times))];
    slot.TranscriptionTimeSignatureUpper = time[0];
    slot.TranscriptionTimeSignatureLower = time[1];
    slot.TranscriptionBeamSetting = pick(3);
    static const int widths[] = {944, 760, 600, 1180};
    passage.width = widths[pick(std::size(widths))];

    const int strings = slot.TranscriptionLineCount;
    const int events = 4 + pick(36);
    int column = 0;
    // The rows of the notes in the column before, for ties.
    QList<int> before;
    const auto addNote = [&](const QString &kind, int row, bool dotted) {
        auto e = std::make_shared<TranscriptionObject>();
        e->objectType = kind;
        e->Column = column;
        e->Row = row;
        e->IsDotted = dotted;
        e->IsTiedToPrevious = before.contains(row) && chance(30);
        if (!tablature && chance(22)) {
            const int which = pick(3);
            (which == 0 ? e->IsSharp : which == 1 ? e->IsFlat : e->IsNatural) = true;
        }
        e->IsAccented = chance(8);
        e->isStaccato = chance(8);
        e->hasFermata = chance(5);
        e->vibratoType = chance(8) ? 1 + pick(2) : 0;
        e->PickDirection = chance(6) ? 1 + pick(2) : 0;
        e->Bend = chance(6) ? 1 + pick(6) : 0;
        e->SlideIn = chance(5) ? 1 + pick(2) : 0;
        slot.TranscriptionItem << e;
        return e;
    };
    // The rows of a chord: one note, a second, a cluster, thirds or a wide chord.
    const auto chordRows = [&]() {
        QList<int> rows;
        if (tablature) {
            const int count = 1 + (chance(40) ? pick(strings) : 0);
            for (int s = 0; s < strings && rows.size() < count; ++s) {
                if (chance(60) || strings - s <= count - rows.size())
                    rows << 2 * s;
            }
            return rows;
        }
        const int low = pick(28);
        switch (pick(6)) {
        case 0:
            rows << low << low + 1; // a second
            break;
        case 1:
            rows << low << low + 1 << low + 2; // a cluster
            break;
        case 2:
            rows << low << low + 2 << low + 4; // thirds
            break;
        case 3:
            rows << low << low + 1 + pick(6) << low + 3 + pick(9) << low + 7 + pick(6);
            break;
        default:
            rows << low + pick(4);
            break;
        }
        rows.removeIf([](int r) { return r > 31; });
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        return rows;
    };

    for (int event = 0; event < events; ++event) {
        QList<int> now;
        const int kind = pick(100);
        if (kind < 60) {
            const QList<int> rows = chordRows();
            const bool dotted = chance(15);
            QString name;
            if (tablature) {
                name = chance(10) ? QStringLiteral("Tab X Note") : QStringLiteral("Fret %1").arg(pick(27));
            } else {
                const char *family = chance(80) ? " Note" : chance(50) ? " X Note" : " Slash Note";
                name = QLatin1String(generated::Values[pick(6)]) + QLatin1String(family);
            }
            for (const int row : rows) {
                addNote(tablature ? (chance(70) ? name : QStringLiteral("Fret %1").arg(pick(27))) : name, row, dotted);
                now << row;
            }
        } else if (kind < 72) {
            addNote(QLatin1String(generated::Values[pick(6)]) + QLatin1String(" Rest"), 14, chance(15));
        } else if (kind < 80) {
            static const char *const bars[] = {"Bar Line", "Manual Bar Line", "Repeat Bar Left", "Repeat Bar Right",
                                               "Repeat Bar"};
            auto e = std::make_shared<TranscriptionObject>();
            e->objectType = QLatin1String(bars[pick(5)]);
            e->Column = column;
            e->Row = 18;
            slot.TranscriptionItem << e;
        } else if (!tablature) {
            // Three columns of one triplet value, notes or rests.
            static const char *const triplets[] = {"Quarter Triplet", "8th Triplet", "16th Triplet"};
            const QString value = QLatin1String(triplets[pick(3)]);
            for (int t = 0; t < 3; ++t) {
                now.clear();
                if (chance(15)) {
                    addNote(value + QLatin1String(" Rest"), 14, false);
                } else {
                    for (const int row : chordRows()) {
                        addNote(value + QLatin1String(" Note"), row, false);
                        now << row;
                    }
                }
                before = now;
                column += 2;
            }
            continue;
        }
        before = now;
        column += 2;
    }
    for (const TranscriptionObjectPtr &e : slot.TranscriptionItem)
        e->setIconFromType(slot);

    QStringList items;
    for (const TranscriptionObjectPtr &e : slot.TranscriptionItem)
        items << generated::describe(*e);
    passage.text = QStringLiteral("seed %1, width %2, %3 lines, clef %4, key %5, time %6/%7, beams %8: %9")
                       .arg(seed)
                       .arg(passage.width)
                       .arg(slot.TranscriptionLineCount)
                       .arg(slot.TranscriptionClef)
                       .arg(slot.TranscriptionKey)
                       .arg(slot.TranscriptionTimeSignatureUpper)
                       .arg(slot.TranscriptionTimeSignatureLower)
                       .arg(slot.TranscriptionBeamSetting)
                       .arg(items.join(QLatin1String("; ")));
    return passage;
}

/// True when a level 1-pixel line at `y` lies where a ledger line of the staff line does: beyond
/// its outer lines, a whole space from them (a triplet bracket's line keeps more than 2 pixels off
/// those places, never there).
inline bool onLedgerLine(int y, const StaffGeometry &geo, int staff, bool standard)
{
    if (!standard || staff < 1 || staff > geo.topLineY.size())
        return false;
    const int top = geo.topLineY.at(staff - 1);
    const int bottom = top + geo.staffHeight;
    return (y < top || y > bottom) && (y - top) % geo.lineSpacing == 0;
}

/// What a reader sees a symbol as, from what the probe was asked to draw; `ledger` tells a level
/// 1-pixel line on a ledger line's place from a triplet bracket's piece.
inline QString inkClass(const InkProbeCanvas::Ink &ink, bool ledger)
{
    using Kind = InkProbeCanvas::Kind;
    const QString &w = ink.what;
    if (ink.kind == Kind::StaffLine)
        return QStringLiteral("staff line");
    if (ink.kind == Kind::KeyAccidental)
        return QStringLiteral("key signature");
    if (ink.kind == Kind::Accidental)
        return QStringLiteral("accidental");
    if (ink.kind == Kind::LedgerLine)
        return ledger ? QStringLiteral("ledger line") : QStringLiteral("triplet bracket");
    // Upright 1-pixel lines are the hooks of triplet brackets.
    if (w == QLatin1String("line 1x1"))
        return QStringLiteral("triplet bracket");
    if (w == QLatin1String("stem") || w == QLatin1String("beam") || w == QLatin1String("dot"))
        return w;
    if (w.startsWith(QLatin1String("text ")))
        return ink.box.height() > 30 * InkProbeCanvas::Scale / 2 ? QStringLiteral("time signature")
                                                                 : QStringLiteral("triplet figure");
    static const QList<std::pair<const char *, const char *>> names{
        {"Flag", "flag"},          {"Clef", "clef"},        {"clef", "clef"},        {"Tie", "tie"},
        {"Accent", "accent"},      {"Bend", "bend"},        {"Slide", "slide"},      {"Pick", "pick"},
        {"Fermata", "fermata"},    {"Vibrato", "vibrato"},  {"Trill", "trill"},      {"Staccato", "staccato"},
        {"Rest", "rest"},          {"BarLine", "bar line"}, {"Repeat", "bar line"},  {"Fret", "fret"},
        {"XNoteTab", "fret"},      {"Head", "head"},        {"Note", "note"},
    };
    for (const auto &[part, name] : names) {
        if (w.contains(QLatin1String(part)))
            return QLatin1String(name);
    }
    return w;
}

/// The contacts engraving means: a stem meeting its head and a beam or flag meeting its stem,
/// ledger lines through heads and stems (and the same ledger line of two notes of a chord), a
/// triplet bracket's hooks meeting it, beam lines drawn over each other.
inline bool intendedContact(const QString &a, const QString &b)
{
    const auto pair = [&](const char *x, const char *y) {
        return (a == QLatin1String(x) && b == QLatin1String(y)) || (a == QLatin1String(y) && b == QLatin1String(x));
    };
    return pair("stem", "head") || pair("stem", "note") || pair("stem", "beam") || pair("stem", "flag")
        || pair("ledger line", "head") || pair("ledger line", "note") || pair("ledger line", "stem")
        || pair("ledger line", "ledger line") || pair("triplet bracket", "triplet bracket") || pair("beam", "beam")
        || pair("bar line", "bar line") || pair("stem", "stem");
}

/// Symbols that must keep a clear pixel between them, not only stay off each other: an accidental
/// and a stem, the two numbers of a time signature.
inline bool mustStandApart(const QString &a, const QString &b)
{
    const auto pair = [&](const char *x, const char *y) {
        return (a == QLatin1String(x) && b == QLatin1String(y)) || (a == QLatin1String(y) && b == QLatin1String(x));
    };
    return pair("accidental", "stem") || pair("time signature", "time signature");
}

/// The pixels of `a` with a pixel of `b` on them or right beside them.
inline int nearPixels(const InkProbeCanvas::Ink &a, const InkProbeCanvas::Ink &b)
{
    const QRect near = a.box.intersected(b.box.adjusted(-1, -1, 1, 1));
    int count = 0;
    for (int y = near.top(); y <= near.bottom(); ++y) {
        for (int x = near.left(); x <= near.right(); ++x) {
            if (!a.at({x, y}))
                continue;
            bool beside = false;
            for (int dy = -1; dy <= 1 && !beside; ++dy) {
                for (int dx = -1; dx <= 1 && !beside; ++dx)
                    beside = b.at({x + dx, y + dy});
            }
            count += beside;
        }
    }
    return count;
}

/// Collisions of one painted passage, counted by class ("accent over head"), each with an example.
struct ProbedCollisions {
    QMap<QString, int> counts;
    QMap<QString, QString> example;
    int marks = 0; ///< the marks inked, so that a paint drawing none is noticed
};

inline ProbedCollisions probeCollisions(GeneratedPassage &passage)
{
    // The room the layout pass gives the slot at this width, as the riff page does.
    fitTranscriptionInkRoom(paintPictures(), passage.slot, passage.width);
    const StaffGeometry geo = transcriptionStaffGeometry(passage.slot, passage.width, 0);
    const bool standard = IsTranscriptionStandardNotation(passage.slot);
    InkProbeCanvas g(paintPictures(), passage.width, geo.slotHeight + 200);
    // Each staff line painted on its own, so that ink of one staff line drawn into the next is
    // told from a collision within a line.
    std::vector<int> staffOf;
    PreparedTranscription prepared(passage.slot, passage.width, 0);
    for (int staff = 1; staff <= geo.staffCount; ++staff) {
        TranscriptionPaintOptions options;
        options.printing = true;
        options.staffLines = {staff, staff};
        PaintTranscription(g, paintPictures(), prepared, options);
        staffOf.resize(g.inks().size(), staff);
    }
    const std::vector<InkProbeCanvas::Ink> &inks = g.inks();
    std::vector<QString> classes;
    classes.reserve(inks.size());
    ProbedCollisions found;
    for (std::size_t i = 0; i < inks.size(); ++i) {
        const InkProbeCanvas::Ink &ink = inks[i];
        // The probe inks at twice the size; a 1-pixel line covers two rows from its y.
        QString name = inkClass(ink, onLedgerLine(ink.box.top() / InkProbeCanvas::Scale, geo, staffOf[i], standard));
        static const QStringList marks{"accent", "staccato", "fermata", "vibrato", "trill", "pick", "bend", "slide"};
        found.marks += marks.contains(name);
        classes.push_back(std::move(name));
    }
    for (std::size_t i = 0; i < inks.size(); ++i) {
        if (classes[i] == QLatin1String("staff line"))
            continue;
        for (std::size_t j = i + 1; j < inks.size(); ++j) {
            if (classes[j] == QLatin1String("staff line")
                || !inks[i].box.adjusted(-1, -1, 1, 1).intersects(inks[j].box))
                continue;
            if (intendedContact(classes[i], classes[j]))
                continue;
            const int common = mustStandApart(classes[i], classes[j]) ? nearPixels(inks[i], inks[j])
                                                                     : commonPixels(inks[i], inks[j]);
            if (common == 0)
                continue;
            QStringList pairName{classes[i], classes[j]};
            std::sort(pairName.begin(), pairName.end());
            QString name = pairName.join(QLatin1String(" over "));
            if (staffOf[i] != staffOf[j])
                name.prepend(QLatin1String("neighbouring staff lines: "));
            if (!found.counts.contains(name))
                found.example.insert(name, QStringLiteral("%1 at %2,%3 and %4 at %5,%6")
                                               .arg(inks[i].what)
                                               .arg(inks[i].box.x() / InkProbeCanvas::Scale)
                                               .arg(inks[i].box.y() / InkProbeCanvas::Scale)
                                               .arg(inks[j].what)
                                               .arg(inks[j].box.x() / InkProbeCanvas::Scale)
                                               .arg(inks[j].box.y() / InkProbeCanvas::Scale));
            found.counts[name] += 1;
        }
    }
    return found;
}

} // namespace lumicord::test
