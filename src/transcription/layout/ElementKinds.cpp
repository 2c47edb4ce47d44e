/*
 * Sorts element kinds by name for the layout code: which notes can be beamed, which are large,
 * which belong to triplets, and which kinds have no row of their own. The flags come from one
 * table built at the first call and only read afterwards, while the row question is settled by
 * searching the name itself.
 */
#include "transcription/layout/ElementKinds.h"

#include <QHash>

namespace lumicord {

namespace {

// Every name with its sets, as written and folded to lower case, so that the names the program
// writes itself are found without folding.
const QHash<QString, ElementKinds> &kindTable()
{
    static const QHash<QString, ElementKinds> table = [] {
        QHash<QString, ElementKinds> kinds;
        const auto add = [&kinds](const QString &name, ElementKinds sets) {
            // Flags are added, not assigned, because a name can come from both lists: "8th Triplet
            // Note" gets Beamable from the first and EighthTriplet from the second.
            kinds[name] |= sets;
            kinds[name.toLower()] |= sets;
        };
        const char *const noteFamilies[] = {" Note", " X Note", " Slash Note"};
        const struct {
            const char *value;
            ElementKinds sets;
        } notes[] = {
            {"Whole", ElementKind::LargeNote},
            {"Half", ElementKind::LargeNote},
            {"Quarter", ElementKind::LargeNote},
            {"Quarter Triplet", ElementKind::LargeNote},
            {"8th", ElementKind::Beamable},
            {"8th Triplet", ElementKind::Beamable},
            {"16th", ElementKind::Beamable | ElementKind::SixteenthLine},
            {"16th Triplet", ElementKind::Beamable | ElementKind::SixteenthLine},
            {"32nd", ElementKind::Beamable | ElementKind::SixteenthLine | ElementKind::ThirtySecondLine},
        };
        for (const auto &note : notes) {
            // Each family starts with a space, so "8th" and " X Note" join to "8th X Note".
            for (const char *family : noteFamilies)
                add(QLatin1String(note.value) + QLatin1String(family), note.sets);
        }
        const struct {
            const char *value;
            ElementKind set;
        } triplets[] = {
            {"Quarter Triplet", ElementKind::QuarterTriplet},
            {"8th Triplet", ElementKind::EighthTriplet},
            {"16th Triplet", ElementKind::SixteenthTriplet},
        };
        for (const auto &triplet : triplets) {
            for (const char *family : {" Note", " Rest"})
                add(QLatin1String(triplet.value) + QLatin1String(family), triplet.set);
        }
        return kinds;
    }();
    return table;
}

} // namespace

ElementKinds elementKinds(const QString &objectType)
{
    const QHash<QString, ElementKinds> &table = kindTable();
    const auto written = table.constFind(objectType);
    // Folding is needed only when the name as written is not found. A name missing in both forms,
    // such as "8th Rest", has no flags and so ends a beam run.
    return written != table.constEnd() ? *written : table.value(objectType.toLower());
}

bool NoteTypeDoesNotHaveAUserDefinedRow(const QString &objectType)
{
    if (objectType.compare(QLatin1String("Whole Slash Note"), Qt::CaseInsensitive) == 0)
        return true;
    // Tested before "Rest" and "Bar", so a name that holds "Note" as well as one of those keeps
    // its own row. The whole slash note has to be caught earlier for the same reason.
    if (objectType.contains(QLatin1String("Note"), Qt::CaseInsensitive))
        return false;
    return objectType.contains(QLatin1String("Rest"), Qt::CaseInsensitive)
        || objectType.contains(QLatin1String("Bar"), Qt::CaseInsensitive);
}

} // namespace lumicord
