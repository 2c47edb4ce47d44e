#include "library/FileTypes1.h"

#include "TestMain.h"

using namespace lumicord;

class FileTypesTest : public QObject {
    Q_OBJECT
private slots:
    void tableHoldsTenTypes();
    void typeOfFile_data();
    void typeOfFile();
    void dialogFilterPatterns();
};

void FileTypesTest::tableHoldsTenTypes()
{
    FileTypes1::Initialize();
    QStringList names;
    for (const FileType &type : FileTypes1::all())
        names << type.Name;
    QCOMPARE(names, QStringList({"video/quicktime", "audio/aif", "video/mpeg", "application/rtf", "transcription",
                                 "text/plain", "audio/mp3", "Linked File", "AnyFile", "audio/wav"}));
    QCOMPARE(FileTypes1::pMp3().MacType, QStringLiteral("Mp3 "));
    QCOMPARE(FileTypes1::pAudioWav().MacType, QStringLiteral(".WAV"));
    QCOMPARE(FileTypes1::pTranscription().MacCreator, QStringLiteral("LMCT"));
    QCOMPARE(FileTypes1::pLinkedFile().MacType, QStringLiteral("lLnk"));
    QVERIFY(FileTypes1::pAnyFile().extensionList().isEmpty());
    QCOMPARE(FileTypes1::pMpeg().extensionList().size(), 12);
    QCOMPARE(FileTypes1::pText().extensionList().size(), 17);
}

void FileTypesTest::typeOfFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("type");

    QTest::newRow("mp3") << "3-Audio.mp3" << "audio/mp3";
    QTest::newRow("mpeg") << "4-Video.mpg" << "video/mpeg";
    QTest::newRow("transcription") << "2-Transcription.tab" << "transcription";
    QTest::newRow("link file, last extension decides") << "5-Chart.pdf.lnk" << "Linked File";
    QTest::newRow("aiff") << "x.aiff" << "audio/aif";
    QTest::newRow("bwf") << "x.bwf" << "audio/wav";
    QTest::newRow("upper case extension") << "1-Audio.AIF" << "audio/aif";
    QTest::newRow("note as RTF") << "1-Note.rtf" << "application/rtf";
    QTest::newRow("note as text") << "1-Note.txt" << "text/plain";
    QTest::newRow("recorded take") << "1-Movie.mov" << "video/quicktime";
    QTest::newRow("path") << "/lib/3-RIFFS - ALL/1-x.y/2-Audio.wav" << "audio/wav";
    QTest::newRow("unknown extension") << "Chart.pdf" << "";
    QTest::newRow("no extension") << "README" << "";
    QTest::newRow("folder name with dot, no extension") << "/lib/1-x.mov/README" << "";
}

void FileTypesTest::typeOfFile()
{
    QFETCH(QString, file);
    QFETCH(QString, type);
    QCOMPARE(FileTypes1::typeOfFile(file), type);
}

void FileTypesTest::dialogFilterPatterns()
{
    QCOMPARE(FileTypes1::namePatterns(QStringLiteral("audio/mp3;AUDIO/AIF;unknown")),
             QStringList({"*.mp3", "*.swa", "*.aif", "*.aiff"}));
    QCOMPARE(FileTypes1::namePatterns(QStringLiteral("text/plain")).size(), 17);
    QVERIFY(FileTypes1::namePatterns(QString()).isEmpty());
}

LUMICORD_TEST_MAIN_CORE(FileTypesTest)
#include "tst_file_types.moc"
