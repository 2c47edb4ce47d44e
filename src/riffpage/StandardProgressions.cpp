/*
 * Holds a fixed catalogue of chord progressions as text and looks one up by its display name.
 * categories gives the groups in order, records gives one semicolon-separated line per
 * progression, and find walks those lines, splits each one and hands back its last three fields as
 * Bands. The display name is the lookup key, so what a caller passes to find has to be the second
 * field of a record, character for character. Both lists are built on first use and stay constant
 * afterwards, so the functions can be called in any order.
 */
#include "riffpage/StandardProgressions.h"

using namespace Qt::StringLiterals;

namespace lumicord::StandardProgressions {

// This list carries an order of its own, which the records do not follow: they place the Minor
// group before 50's and Circle, while here Minor comes last. Code that wants menu order has to
// loop over these names and pick the matching records, not take the groups in the order in which
// the table first mentions them.
const QStringList &categories()
{
    // Each name is spelled exactly like the first field of its records, including the hyphen in
    // 2-Chord and the apostrophe in 50's. Renaming a category here without renaming it in the
    // table would leave its records without a matching group.
    static const QStringList names{u"2-Chord"_s, u"3-Chord"_s, u"Classic Rock"_s, u"Blues"_s,
                                   u"Jazz"_s,    u"50's"_s,    u"Circle"_s,       u"Minor"_s};
    // The reference stays valid until the program's static objects are destroyed, so callers may
    // keep it without copying the list.
    return names;
}

// The three lists of a record are read in parallel: cell n of the chords, modifiers and time
// signatures describes the same chord. In "I - V7" the chords are I,V and the modifiers None,7, so
// the 7 belongs to V; in "I - bVII" the flat is likewise a modifier, b, beside the chord VII. None
// after the last chord is padding, while None among the modifiers of a listed chord means a plain
// one. Two chords sharing a measure get 2/4 each: "I - I - IV - IV - I - V - I IV - I V" has six
// 4/4 cells, then four 2/4 cells.
const QStringList &records()
{
    // Display names keep their no-break spaces: the menu shows them and the lookup compares them.
    static const QStringList table{
    u"2-Chord;I - IV;I,IV,None,None,None,None,None,None,None,None,None,None;None,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,None,None,None,None,None,None,None,None,None,None"_s,
    u"2-Chord;I - V;I,V,None,None,None,None,None,None,None,None,None,None;None,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,None,None,None,None,None,None,None,None,None,None"_s,
    u"2-Chord;I - V7;I,V,None,None,None,None,None,None,None,None,None,None;None,7,None,None,None,None,None,None,None,None,None,None;4/4,4/4,None,None,None,None,None,None,None,None,None,None"_s,
    u"2-Chord;I - vi;I,vi,None,None,None,None,None,None,None,None,None,None;None,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,None,None,None,None,None,None,None,None,None,None"_s,
    u"3-Chord;I - IV - V;I,IV,V,None,None,None,None,None,None,None,None,None;None,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,None,None,None,None,None,None,None,None,None"_s,
    u"3-Chord;I - II - IV - I;I,II,IV,I,None,None,None,None,None,None,None,None;None,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,4/4,None,None,None,None,None,None,None,None"_s,
    u"3-Chord;I - IV - V - V;I,IV,V,V,None,None,None,None,None,None,None,None;None,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,4/4,None,None,None,None,None,None,None,None"_s,
    u"3-Chord;I - I - IV - V;I,I,IV,V,None,None,None,None,None,None,None,None;None,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,4/4,None,None,None,None,None,None,None,None"_s,
    u"3-Chord;I - IV - I - V;I,IV,I,V,None,None,None,None,None,None,None,None;None,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,4/4,None,None,None,None,None,None,None,None"_s,
    u"3-Chord;I - IV - V - IV;I,IV,V,IV,None,None,None,None,None,None,None,None;None,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,4/4,None,None,None,None,None,None,None,None"_s,
    u"3-Chord;I - IV - V - I;I,IV,V,I,None,None,None,None,None,None,None,None;None,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,4/4,None,None,None,None,None,None,None,None"_s,
    u"Classic Rock;I - bVII - IV;I,VII,IV,None,None,None,None,None,None,None,None,None;None,b,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,None,None,None,None,None,None,None,None,None"_s,
    u"Classic Rock;bVII - IV - I;VII,IV,I,None,None,None,None,None,None,None,None,None;b,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,None,None,None,None,None,None,None,None,None"_s,
    u"Classic Rock;I - IV - bVII - IV;I,IV,VII,IV,None,None,None,None,None,None,None,None;None,None,b,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,4/4,None,None,None,None,None,None,None,None"_s,
    u"Classic Rock;I - bIII - IV - I;I,III,IV,I,None,None,None,None,None,None,None,None;None,b,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,4/4,None,None,None,None,None,None,None,None"_s,
    u"Classic Rock;I - bVII;I,VII,None,None,None,None,None,None,None,None,None,None;None,b,None,None,None,None,None,None,None,None,None,None;4/4,4/4,None,None,None,None,None,None,None,None,None,None"_s,
    u"Classic Rock;I - iii - IV - V;I,iii,IV,V,None,None,None,None,None,None,None,None;None,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,4/4,None,None,None,None,None,None,None,None"_s,
    u"Blues;I - I - I - I;I,I,I,I,None,None,None,None,None,None,None,None;None,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,4/4,None,None,None,None,None,None,None,None"_s,
    u"Blues;IV - IV - I - I;IV,IV,I,I,None,None,None,None,None,None,None,None;None,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,4/4,None,None,None,None,None,None,None,None"_s,
    u"Blues;V - V - I - I;V,V,I,I,None,None,None,None,None,None,None,None;None,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,4/4,None,None,None,None,None,None,None,None"_s,
    u"Blues;I - IV - I - V - I;I,IV,I,V,I,None,None,None,None,None,None,None;None,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,4/4,4/4,None,None,None,None,None,None,None"_s,
    u"Blues;I - I - IV - IV - I - V - I IV - I V;I,I,IV,IV,I,V,I,IV,I,V,None,None;None,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,4/4,4/4,4/4,2/4,2/4,2/4,2/4,None,None"_s,
    u"Blues;I - I - I - I - IV - IV - V - I;I,I,I,I,IV,IV,V,I,None,None,None,None;None,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4,None,None,None,None"_s,
    u"Blues;I - V - IV - IV - I - V - I - V;I,V,IV,IV,I,V,I,V,None,None,None,None;None,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4,None,None,None,None"_s,
    u"Blues;I - I - I - I - IV - V - I - V;I,I,I,I,IV,V,I,V,None,None,None,None;None,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4,None,None,None,None"_s,
    u"Blues;I6 - I6 - I6 - I7 - IV - IV7 - I6 - I6 - V7 - V7 - I6 - I6;I,I,I,I,IV,IV,I,I,V,V,I,I;6,6,6,7,None,7,6,6,7,7,6,6;4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4"_s,
    u"Blues;I - I - I - I - IV - IV - I - I - V - IV - I - I;I,I,I,I,IV,IV,I,I,V,IV,I,I;None,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4"_s,
    u"Blues;I - IV - I - I - IV - IV - I - I - V - IV - I - I;I,IV,I,I,IV,IV,I,I,V,IV,I,I;None,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4"_s,
    u"Blues;I - IV - I - I - IV - IV - I - I - V - V - I - I;I,IV,I,I,IV,IV,I,I,V,V,I,I;None,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4"_s,
    u"Blues;I - IV - I - I7 - IV - IV7 - I - I7 - V - IV - I - V7;I,IV,I,I,IV,IV,I,I,V,IV,I,V;None,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4"_s,
    u"Jazz;ii - V - I;ii,V,I,None,None,None,None,None,None,None,None,None;None,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,None,None,None,None,None,None,None,None,None"_s,
    u"Jazz;ii - bVII - I;ii,VII,I,None,None,None,None,None,None,None,None,None;None,b,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,None,None,None,None,None,None,None,None,None"_s,
    u"Jazz;ii6 - V7 - I;ii,V,I,None,None,None,None,None,None,None,None,None;6,7,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,None,None,None,None,None,None,None,None,None"_s,
    u"Jazz;I - VI - II - V;I,VI,II,V,None,None,None,None,None,None,None,None;None,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,4/4,None,None,None,None,None,None,None,None"_s,
    u"Jazz;I - VI7 - ii - ii - IV VII - I VI7 - ii7 v7 - I;I,VI,ii,ii,IV,VII,I,VI,ii,v,I,None;None,7,None,None,None,None,None,7,7,7,None,None;4/4,4/4,4/4,4/4,2/4,2/4,2/4,2/4,2/4,2/4,4/4,None"_s,
    u"Jazz;Im7\u00A0 V7\u00A0-\u00A0Imaj7;I,V,I,None,None,None,None,None,None,None,None,None;m7,7,maj7,None,None,None,None,None,None,None,None,None;2/4,2/4,2/4,2/4,2/4,2/4,2/4,2/4,None,None,None,None"_s,
    u"Jazz;Imaj7\u00A0\u00A0VIm7\u00A0-\u00A0IIm7\u00A0\u00A0V7\u00A0-\u00A0IIIm7\u00A0\u00A0VI7\u00A0-\u00A0IIm7\u00A0\u00A0V7;I,VI,II,V,III,VI,II,V,None,None,None,None;maj7,m7,m7,7,m7,7,m7,7,None,None,None,None;2/4,2/4,2/4,2/4,2/4,2/4,2/4,2/4,None,None,None,None"_s,
    u"Jazz;Imaj7 - Imaj7 -\u00A0IIm7\u00A0- V7 - Imaj7 - Imaj7 - IIm7 - V7;I,I,II,V,I,I,II,V,None,None,None,None;maj7,maj7,m7,7,maj7,maj7,m7,7,None,None,None,None;4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4,None,None,None,None"_s,
    u"Jazz;Imaj7\u00A0 #Idim7 - IIm7\u00A0\u00A0#IIdim7 - IIIm7\u00A0\u00A0VI7;I,I,II,II,III,VI,None,None,None,None,None,None;maj7,#dim7,m7,#dim7,m7,7,None,None,None,None,None,None;2/4,2/4,2/4,2/4,2/4,2/4,None,None,None,None,None,None"_s,
    u"Jazz;Imaj7 -\u00A0Imaj7 -\u00A0II7\u00A0-\u00A0II7\u00A0- IIm7\u00A0- V7\u00A0- Imaj7\u00A0- Imaj7;I,I,II,II,II,V,I,I,None,None,None,None;maj7,maj7,7,7,m7,7,maj7,maj7,None,None,None,None;4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4,None,None,None,None"_s,
    u"Jazz;Imaj7 - IIm7 - V7 - IVmaj7;I,II,V,IV,None,None,None,None,None,None,None,None;maj7,m7,7,maj7,None,None,None,None,None,None,None,None;4/4,4/4,4/4,4/4,None,None,None,None,None,None,None,None"_s,
    u"Jazz;Imaj7 -\u00A0I7\u00A0- IVmaj7 - IVm7 - IIIm7 VI7 - IIm7 V7 - Imaj7 - Imaj7;I,I,IV,IV,III,IV,II,V,I,I,None,None;maj7,7,maj7,m7,m7,7,m7,7,maj7,maj7,None,None;4/4,4/4,4/4,4/4,2/4,2/4,2/4,2/4,4/4,4/4,None,None"_s,
    u"Minor;i - VII - VI - V;i,VII,VI,V,None,None,None,None,None,None,None,None;None,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,4/4,None,None,None,None,None,None,None,None"_s,
    u"Minor;i - III - IV - VI;i,III,IV,VI,None,None,None,None,None,None,None,None;None,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,4/4,None,None,None,None,None,None,None,None"_s,
    u"Minor;i - III - iv - VI;i,III,iv,VI,None,None,None,None,None,None,None,None;None,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,4/4,None,None,None,None,None,None,None,None"_s,
    u"50's;I - vi - IV - V;I,vi,IV,V,None,None,None,None,None,None,None,None;None,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,4/4,None,None,None,None,None,None,None,None"_s,
    u"50's;I - vi - ii - V;I,vi,ii,V,None,None,None,None,None,None,None,None;None,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,4/4,None,None,None,None,None,None,None,None"_s,
    u"Circle;I - IV - viidim - iii - vi - ii - V - I;I,IV,vii,iii,vi,ii,V,I,None,None,None,None;None,None,dim,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4,None,None,None,None"_s,
    u"Circle;I - V - I;I,V,I,None,None,None,None,None,None,None,None,None;None,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,None,None,None,None,None,None,None,None,None"_s,
    u"Circle;I - IV - V - I;I,IV,V,I,None,None,None,None,None,None,None,None;None,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,4/4,None,None,None,None,None,None,None,None"_s,
    u"Circle;I - VI - II - V;I,VI,II,V,None,None,None,None,None,None,None,None;None,None,None,None,None,None,None,None,None,None,None,None;4/4,4/4,4/4,4/4,None,None,None,None,None,None,None,None"_s,
    };
    // Semicolons separate fields and commas separate cells, so neither character can be used
    // inside a display name or a cell without disturbing the layout: an extra semicolon would make
    // a sixth field, and find would then pass over the record. The table itself is handed out
    // unparsed, and splitting is left to whoever reads it.
    return table;
}

// The scan stops at the first match, which matters because two display names occur twice: "I - IV
// - V - I" is in 3-Chord and Circle, and "I - VI - II - V" is in Jazz and Circle. Both copies of
// each carry identical bands today, so the category need not be passed. If a copy were given
// different chords or times, the later one could no longer be reached by name, and the lookup
// would need the category as well.
std::optional<Bands> find(const QString &name)
{
    // Records are split anew on every call, up to the match. With a table this small that costs
    // little, and it leaves no second, parsed copy to keep in step with the text.
    for (const QString &record : records()) {
        // The fields come out as 0 category, 1 display name, 2 chords, 3 modifiers and 4 time
        // signatures. The split keeps empty parts, so an empty field would still hold its place
        // and not shift the ones after it.
        const QStringList fields = record.split(u';');
        // The size test comes first so that at(1) to at(4) stay within the list, and a record of
        // another shape is skipped. The comparison is case-sensitive and has to be: "i - III - IV
        // - VI" and "i - III - iv - VI" are different progressions that differ in case alone. A
        // no-break space also differs from an ordinary one, so a name retyped with plain spaces
        // may not match. The bands are returned as stored, with their None padding.
        if (fields.size() == 5 && fields.at(1) == name)
            return Bands{fields.at(2), fields.at(3), fields.at(4)};
    }
    // An unknown or empty name ends here, so callers have to test the result before they use the
    // bands.
    return std::nullopt;
}

} // namespace lumicord::StandardProgressions
