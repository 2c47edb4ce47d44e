/*
 * Maps file names to type names and type names to dialog patterns by walking one static table. The
 * first call of all() builds it, and the accessors index it by Entry, so their references stay
 * valid while the program runs.
 */
#include "library/FileTypes1.h"

#include "platform/FileItems.h"

namespace lumicord {

QStringList FileType::extensionList() const
{
    return Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

namespace FileTypes1 {

namespace {

// Each value is a row number in the table of all(), so a kind added or moved here must be added or
// moved there too, or accessors return the wrong row.
enum Entry { Quicktime, AIFF, Mpeg, Rtf, Transcription, Text, Mp3, LinkedFile, AnyFile, AudioWav };

FileType entry(const char *name, const char *extensions, const char *macType, const char *macCreator)
{
    return FileType{QString::fromLatin1(name), QString::fromLatin1(extensions), QString::fromLatin1(macType),
                    QString::fromLatin1(macCreator)};
}

} // namespace

const QList<FileType> &all()
{
    // In the order of the Entry enumeration.
    static const QList<FileType> table{
        entry("video/quicktime", ".moov;.mov;.qt;.mqv", "MooV", "TVOD"),
        entry("audio/aif", ".aif;.aiff", "AIFF", "TVOD"),
        entry("video/mpeg", ".mpe;.mpeg;.mpg;.m1s;.m1v;.m1a;.m75;.m15;.mp2;.mpm;.mpv;.mpa", "MPEG", "TVOD"),
        entry("application/rtf", ".rtf", "TEXT", "MSWD"),
        entry("transcription", ".tab", "TRSC", "LMCT"),
        entry("text/plain", ".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak;.text;.txt",
              "TEXT", "????"),
        entry("audio/mp3", ".mp3;.swa", "Mp3 ", "TVOD"),
        entry("Linked File", ".lnk", "lLnk", "LMCL"),
        entry("AnyFile", "", "????", "????"),
        entry("audio/wav", ".wav;.bwf", ".WAV", "TVOD"),
    };
    return table;
}

void Initialize()
{
    all();
}

const FileType &pQuicktime() { return all().at(Quicktime); }
const FileType &pAIFF() { return all().at(AIFF); }
const FileType &pMpeg() { return all().at(Mpeg); }
const FileType &pRtf() { return all().at(Rtf); }
const FileType &pTranscription() { return all().at(Transcription); }
const FileType &pText() { return all().at(Text); }
const FileType &pMp3() { return all().at(Mp3); }
const FileType &pLinkedFile() { return all().at(LinkedFile); }
const FileType &pAnyFile() { return all().at(AnyFile); }
const FileType &pAudioWav() { return all().at(AudioWav); }

QString typeOfFile(const QString &fileName)
{
    // Dropping the folders first keeps a dot in a folder name from counting: "a.b/song" has no
    // extension.
    const QString name = fileName.section(QLatin1Char('/'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    // The dot is kept because the table's extensions carry it: "take.1.MP3" gives ".MP3", which
    // matches ".mp3".
    const QString extension = name.mid(dot);
    for (const FileType &type : all()) {
        for (const QString &candidate : type.extensionList()) {
            if (FileItems::sameName(candidate, extension))
                return type.Name;
        }
    }
    return {};
}

QStringList namePatterns(const QString &filter)
{
    QStringList patterns;
    for (const QString &name : filter.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        for (const FileType &type : all()) {
            if (!FileItems::sameName(type.Name, name))
                continue;
            // "audio/mp3;audio/wav" gives "*.mp3", "*.swa", "*.wav" and "*.bwf". An unknown name
            // or "AnyFile" adds nothing, and a name given twice repeats its patterns.
            for (const QString &extension : type.extensionList())
                patterns << QLatin1Char('*') + extension;
        }
    }
    return patterns;
}

} // namespace FileTypes1
} // namespace lumicord
