#include "library/SongRiff.h"

#include "library/ItemReference.h"
#include "library/MiscHelpers.h"

#include <QStringList>

namespace lumicord {

namespace {

// The row string has no escaping: a ";" inside a value would shift every later field.
QString rowField(const QString &value)
{
    QString field = value;
    field.replace(QLatin1Char(';'), QLatin1Char(' '));
    return field;
}

} // namespace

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
    for (const RiffSlotPtr &slot : Slot)
        total += slot ? slot->Height : 0;
    return total;
}

QString SongRiff::GetPropertiesAsRowString(const QString &applicationDocumentsFolder) const
{
    QStringList fields;
    fields << rowField(Name);
    fields << MiscHelpers::sqlDate(CreationDate.value_or(QDate::currentDate()));
    fields << encodeItemReference(SongRiffFolder, applicationDocumentsFolder);
    fields << QStringLiteral("SongRiff");
    fields << QString::number(FlagColor);
    for (const Characteristic &c : riffCharacteristics())
        fields << rowField(this->*c.field);
    fields << rowField(Keywords);
    return fields.join(QLatin1Char(';'));
}

void SetRiffCharacteristicsUnspecified(SongRiff &riff)
{
    const QString unspecified = QStringLiteral("Unspecified");
    for (const Characteristic &c : riffCharacteristics())
        riff.*c.field = unspecified;
    riff.FlagColor = 0;
    riff.Keywords.clear();
    const QString twelveCells = QStringList(12, unspecified).join(QLatin1Char(','));
    riff.ProgressionString = twelveCells;
    riff.ProgressionModifierString = twelveCells;
    riff.ProgressionTimeSignatureString = twelveCells;
}

} // namespace lumicord
