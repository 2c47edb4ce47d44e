/*
 * Turns a riff record into the fields of a library row and fills a new record with defaults. Both
 * walk one table that pairs a name with a pointer to a member of SongRiff, so the table's order is
 * also the order of the row's columns. Fields are gathered in a list first and joined with ";"
 * last, so text values must lose their own semicolons before the join.
 */
#include "library/SongRiff.h"

#include "library/ItemReference.h"
#include "library/MiscHelpers.h"

#include <QStringList>

namespace lumicord {

QString rowStringValue(const QString &value)
{
    // The row string has no escaping: a ";" inside a value would shift every later field.
    QString field = value;
    field.replace(QLatin1Char(';'), QLatin1Char(' '));
    return field;
}

const std::array<Characteristic, 16> &riffCharacteristics()
{
    static const std::array<Characteristic, 16> list{{
        {"Genre", &SongRiff::Genre},
        {"Key", &SongRiff::Key},
        {"Scale", &SongRiff::Scale},
        {"Mode", &SongRiff::Mode},
        {"ScaleDirection", &SongRiff::ScaleDirection},
        {"Tempo", &SongRiff::Tempo},
        {"Complexity", &SongRiff::Complexity},
        {"Smoothness", &SongRiff::Smoothness},
        {"Technique", &SongRiff::Technique},
        {"Tuning", &SongRiff::Tuning},
        {"Capo", &SongRiff::Capo},
        {"Length", &SongRiff::Length},
        {"Dynamics", &SongRiff::Dynamics},
        {"NoteTypes", &SongRiff::NoteTypes},
        {"Mood", &SongRiff::Mood},
        {"TonalCharacter", &SongRiff::TonalCharacter},
    }};
    return list;
}

int SongRiff::GetTotalHeightOfAllSlots() const
{
    int total = 0;
    // A null slot adds nothing: heights 100, null and 50 give 150.
    for (const RiffSlotPtr &slot : Slot)
        total += slot ? slot->Height : 0;
    return total;
}

QString SongRiff::GetPropertiesAsRowString(const QString &applicationDocumentsFolder) const
{
    return rowFields(Name, encodeItemReference(SongRiffFolder, applicationDocumentsFolder)).join(QLatin1Char(';'));
}

QStringList SongRiff::rowFields(const QString &name, const QString &reference) const
{
    QStringList fields;
    fields.reserve(22);
    fields << rowStringValue(name);
    // Today's date is only put in the row; the record itself stays without a date.
    fields << MiscHelpers::sqlDate(CreationDate ? *CreationDate : QDate::currentDate());
    fields << rowStringValue(reference);
    fields << QStringLiteral("SongRiff");
    fields << QString::number(FlagColor);
    // Five fields come before this loop, so Genre lands at index 5, TonalCharacter at 20 and the
    // keywords at 21, which makes 22.
    for (const Characteristic &c : riffCharacteristics())
        fields << rowStringValue(this->*c.field);
    fields << rowStringValue(Keywords);
    return fields;
}

void SetRiffCharacteristicsUnspecified(SongRiff &riff)
{
    const QString unspecified = QStringLiteral("Unspecified");
    for (const Characteristic &c : riffCharacteristics())
        riff.*c.field = unspecified;
    riff.FlagColor = 0;
    riff.Keywords.clear();
    // Twelve cells need eleven commas; the three progression strings start out equal.
    const QString twelveCells = QStringList(12, unspecified).join(QLatin1Char(','));
    riff.ProgressionString = twelveCells;
    riff.ProgressionModifierString = twelveCells;
    riff.ProgressionTimeSignatureString = twelveCells;
}

} // namespace lumicord
