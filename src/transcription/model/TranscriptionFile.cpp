#include "transcription/model/TranscriptionFile.h"

#include "library/FolderItemHelpers.h"
#include "library/MiscHelpers.h"
#include "library/NumberedNames.h"
#include "library/SongRiff.h"
#include "platform/FileItems.h"
#include "transcription/model/PlainXmlReader.h"
#include "transcription/model/TranscriptionObject.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace lumicord {

namespace {

// The eight settings, in the order the file lists them. The beat-split setting is stored under
// "TranscriptionBeatSetting"; the names' mixed capitals are the format's.
const struct SettingField {
    const char *name;
    int RiffSlot::*field;
} settingFields[] = {
    {"transcriptionClef", &RiffSlot::TranscriptionClef},
    {"transcriptionKey", &RiffSlot::TranscriptionKey},
    {"transcriptionLineCount", &RiffSlot::TranscriptionLineCount},
    {"TranscriptionTimeSignatureLower", &RiffSlot::TranscriptionTimeSignatureLower},
    {"TranscriptionTimeSignatureUpper", &RiffSlot::TranscriptionTimeSignatureUpper},
    {"TranscriptionBarSetting", &RiffSlot::TranscriptionBarSetting},
    {"TranscriptionBeamSetting", &RiffSlot::TranscriptionBeamSetting},
    {"TranscriptionBeatSetting", &RiffSlot::TranscriptionBeatSplitSetting},
};

// The fifteen stored fields of an element, in the order the file lists them; exactly one of the
// three member pointers is set.
const struct ElementField {
    const char *name;
    QString TranscriptionObject::*text;
    int TranscriptionObject::*number;
    bool TranscriptionObject::*flag;
} elementFields[] = {
    {"objectType", &TranscriptionObject::objectType, nullptr, nullptr},
    {"column", nullptr, &TranscriptionObject::Column, nullptr},
    {"row", nullptr, &TranscriptionObject::Row, nullptr},
    {"bend", nullptr, &TranscriptionObject::Bend, nullptr},
    {"hasFermata", nullptr, nullptr, &TranscriptionObject::hasFermata},
    {"isAccented", nullptr, nullptr, &TranscriptionObject::IsAccented},
    {"isDotted", nullptr, nullptr, &TranscriptionObject::IsDotted},
    {"isFlat", nullptr, nullptr, &TranscriptionObject::IsFlat},
    {"isSharp", nullptr, nullptr, &TranscriptionObject::IsSharp},
    {"isNatural", nullptr, nullptr, &TranscriptionObject::IsNatural},
    {"isStaccato", nullptr, nullptr, &TranscriptionObject::isStaccato},
    {"isTiedToPrevious", nullptr, nullptr, &TranscriptionObject::IsTiedToPrevious},
    {"pickDirection", nullptr, &TranscriptionObject::PickDirection, nullptr},
    {"slideIn", nullptr, &TranscriptionObject::SlideIn, nullptr},
    {"vibratoType", nullptr, &TranscriptionObject::vibratoType, nullptr},
};

const char RootName[] = "root";
const char VersionName[] = "TranscriptionFileFormatVersion";
const char SetupName[] = "transcriptionSetup";
const char ItemsName[] = "notationItems";
const char ElementName[] = "transcriptionElement";

// The number a value text begins with, as a 32-bit integer; 0 when it begins with none.
int integerValue(const QString &text)
{
    // Nearly every value is a short plain integer, read here at once; anything else the way the
    // file's format reads a number.
    const qsizetype size = text.size();
    const qsizetype first = size > 0 && text.at(0) == QLatin1Char('-') ? 1 : 0;
    if (size > first && size - first <= 9) {
        int value = 0;
        qsizetype i = first;
        for (; i < size; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < u'0' || c > u'9')
                break;
            value = value * 10 + int(c - u'0');
        }
        if (i == size)
            return first ? -value : value;
    }
    return MiscHelpers::toInt32(MiscHelpers::Val(text));
}

// A transcription document parsed completely before any of it reaches the slot, so that a file
// that breaks off half way changes nothing. `Reader` is QXmlStreamReader, or PlainXmlReader, which
// answers the same calls for the plain form files are written in.
template <typename Reader>
class DocumentParser {
public:
    explicit DocumentParser(const QByteArray &document) : mXml(document) {}

    // Returns false, with error() saying why, when the document cannot be read.
    bool parse()
    {
        if (!findDocumentElement())
            return false;
        readDocumentElement();
        while (!mXml.atEnd())
            mXml.readNext();
        if (mXml.hasError()) {
            mError = QStringLiteral("line %1: %2").arg(mXml.lineNumber()).arg(mXml.errorString());
            return false;
        }
        return true;
    }

    QString error() const { return mError; }
    int documentChildren() const { return mDocumentChildren; }
    const QList<QPair<int RiffSlot::*, int>> &settings() const { return mSettings; }
    bool hasItems() const { return mHasItems; }
    const QList<TranscriptionObjectPtr> &elements() const { return mElements; }
    const Reader &reader() const { return mXml; }

private:
    bool nameIs(const char *name) const
    {
        const auto current = mXml.name();
        const QLatin1String wanted(name);
        // Most names differ in length: only those of equal length are compared letter by letter.
        return current.size() == wanted.size() && current.compare(wanted, Qt::CaseInsensitive) == 0;
    }

    // The value of the element just started: its text, child elements left out.
    QString readValue() { return mXml.readElementText(QXmlStreamReader::SkipChildElements); }

    bool findDocumentElement()
    {
        while (!mXml.atEnd()) {
            mXml.readNext();
            // A document type could declare entities; no transcription file has one.
            if (mXml.tokenType() == QXmlStreamReader::DTD) {
                mError = QStringLiteral("it declares a document type");
                return false;
            }
            if (mXml.isStartElement())
                return true;
        }
        mError = mXml.hasError() ? QStringLiteral("line %1: %2").arg(mXml.lineNumber()).arg(mXml.errorString())
                                 : QStringLiteral("it holds no XML element");
        return false;
    }

    void readDocumentElement()
    {
        bool seenVersion = false;
        bool seenSetup = false;
        while (!mXml.atEnd()) {
            mXml.readNext();
            if (mXml.isEndElement())
                return;
            if (mXml.isCharacters() && !mXml.isWhitespace()) {
                ++mDocumentChildren;
            } else if (mXml.isStartElement()) {
                ++mDocumentChildren;
                // Only the first of each block counts; the version is read but every version is
                // read the same way.
                if (!seenVersion && nameIs(VersionName)) {
                    seenVersion = true;
                    readValue();
                } else if (!seenSetup && nameIs(SetupName)) {
                    seenSetup = true;
                    readSetup();
                } else if (!mHasItems && nameIs(ItemsName)) {
                    mHasItems = true;
                    readItems();
                } else {
                    mXml.skipCurrentElement();
                }
            }
        }
    }

    void readSetup()
    {
        while (mXml.readNextStartElement()) {
            const SettingField *match = nullptr;
            for (const SettingField &setting : settingFields) {
                if (nameIs(setting.name)) {
                    match = &setting;
                    break;
                }
            }
            const QString text = readValue();
            if (match)
                mSettings.append({match->field, integerValue(text)});
        }
    }

    // Every child counts as an element, whatever its name.
    void readItems()
    {
        while (mXml.readNextStartElement())
            mElements.append(readElement());
    }

    TranscriptionObjectPtr readElement()
    {
        auto element = std::make_shared<TranscriptionObject>();
        while (mXml.readNextStartElement()) {
            const ElementField *match = nullptr;
            for (const ElementField &field : elementFields) {
                if (nameIs(field.name)) {
                    match = &field;
                    break;
                }
            }
            if (!match) {
                mXml.skipCurrentElement();
                continue;
            }
            const QString text = readValue();
            if (match->text)
                (*element).*(match->text) = text;
            else if (match->number)
                (*element).*(match->number) = integerValue(text);
            else
                (*element).*(match->flag) = StringToBoolean(text);
        }
        return element;
    }

    Reader mXml;
    QString mError;
    int mDocumentChildren = 0;
    QList<QPair<int RiffSlot::*, int>> mSettings;
    bool mHasItems = false;
    QList<TranscriptionObjectPtr> mElements;
};

bool isExistingFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// The slot's own file when it is a numbered ".tab" file that is still there, directly in the riff
// folder; empty otherwise.
QString ownTranscriptionFile(const QString &folder, const QString &slotFile)
{
    if (slotFile.isEmpty())
        return {};
    const QFileInfo info(slotFile);
    if (QDir::cleanPath(info.absolutePath()) != QDir::cleanPath(folder))
        return {};
    const QString name = info.fileName();
    if (!numberOfNumberedName(name) || !name.endsWith(QLatin1String(".tab"), Qt::CaseInsensitive))
        return {};
    const QString path = QDir(folder).filePath(name);
    return FileItems::exists(path) ? path : QString();
}

qsizetype indexOfSlot(const SongRiff &riff, const RiffSlot &slot)
{
    for (qsizetype i = 0; i < riff.Slot.size(); ++i) {
        if (riff.Slot.at(i).get() == &slot)
            return i;
    }
    return -1;
}

} // namespace

QString BooleanToString(bool value)
{
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

bool StringToBoolean(const QString &text)
{
    return text.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
}

QString transcriptionFileName(int slotIndex)
{
    return QString::number(qint64(slotIndex) + 1) + QStringLiteral("-Transcription.tab");
}

QByteArray transcriptionXml(const RiffSlot &slot)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(false);
    xml.writeStartDocument();
    xml.writeStartElement(QLatin1String(RootName));
    xml.writeTextElement(QLatin1String(VersionName), QStringLiteral("1"));

    xml.writeStartElement(QLatin1String(SetupName));
    for (const SettingField &setting : settingFields)
        xml.writeTextElement(QLatin1String(setting.name), QString::number(slot.*(setting.field)));
    xml.writeEndElement();

    xml.writeStartElement(QLatin1String(ItemsName));
    for (const TranscriptionObjectPtr &element : slot.TranscriptionItem) {
        xml.writeStartElement(QLatin1String(ElementName));
        for (const ElementField &field : elementFields) {
            QString text;
            if (field.text)
                text = (*element).*(field.text);
            else if (field.number)
                text = QString::number((*element).*(field.number));
            else
                text = BooleanToString((*element).*(field.flag));
            xml.writeTextElement(QLatin1String(field.name), text);
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();

    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

QByteArray transcriptionContentDigest(const RiffSlot &slot)
{
    // The stored fields' values, each text with its length before it, so that no two contents
    // give the same bytes.
    QByteArray bytes;
    bytes.reserve(qsizetype(sizeof settingFields / sizeof *settingFields + 2 + slot.TranscriptionItem.size() * 24)
                  * qsizetype(sizeof(int)));
    const auto addNumber = [&bytes](int value) { bytes.append(reinterpret_cast<const char *>(&value), sizeof value); };
    for (const SettingField &setting : settingFields)
        addNumber(slot.*(setting.field));
    addNumber(int(slot.TranscriptionItem.size()));
    for (const TranscriptionObjectPtr &element : slot.TranscriptionItem) {
        for (const ElementField &field : elementFields) {
            if (field.text) {
                const QString &text = (*element).*(field.text);
                addNumber(int(text.size()));
                bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
            } else if (field.number) {
                addNumber((*element).*(field.number));
            } else {
                bytes.append(char((*element).*(field.flag)));
            }
        }
    }
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

namespace {

// What a parsed document gives the slot.
template <typename Reader>
TranscriptionReadResult takeDocument(const DocumentParser<Reader> &parser, RiffSlot &slot)
{
    using Outcome = TranscriptionReadResult::Outcome;
    if (parser.documentChildren() < 2)
        return {Outcome::Ignored, {}};

    // Settings in file order, so that of two with one name the later wins.
    for (const auto &[field, value] : parser.settings())
        slot.*field = value;
    slot.TranscriptionItem.clear();
    if (parser.hasItems()) {
        for (const TranscriptionObjectPtr &element : parser.elements()) {
            slot.TranscriptionItem.append(element);
            element->setIconFromType(slot);
        }
    }
    return {Outcome::Read, {}};
}

} // namespace

TranscriptionReadResult readTranscriptionXml(const QByteArray &document, RiffSlot &slot, TranscriptionXmlReader reader)
{
    // Files in the form they are written in are read by the plain reader, many times faster;
    // whatever it does not read is read again in full.
    if (reader == TranscriptionXmlReader::PlainWhereItCan) {
        DocumentParser<PlainXmlReader> plain(document);
        if (plain.parse() && !plain.reader().unsupported())
            return takeDocument(plain, slot);
    }
    DocumentParser<QXmlStreamReader> parser(document);
    if (!parser.parse())
        return {TranscriptionReadResult::Outcome::Unreadable, parser.error()};
    return takeDocument(parser, slot);
}

TranscriptionReadResult ReadTranscriptionFile(const QString &file, RiffSlot &slot)
{
    using Outcome = TranscriptionReadResult::Outcome;
    if (file.isEmpty() || !QFileInfo::exists(file))
        return {Outcome::Missing, {}};

    const QString name = QFileInfo(file).fileName();
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        slot.transcriptionFileUnreadable = true;
        return {Outcome::Unreadable, QStringLiteral("\"%1\" could not be opened: %2").arg(name, in.errorString())};
    }
    const QByteArray document = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        slot.transcriptionFileUnreadable = true;
        return {Outcome::Unreadable, QStringLiteral("\"%1\" could not be read: %2").arg(name, in.errorString())};
    }
    in.close();

    TranscriptionReadResult result = readTranscriptionXml(document, slot);
    slot.transcriptionFileUnreadable = result.outcome == Outcome::Unreadable;
    if (result.outcome == Outcome::Unreadable)
        result.error = QStringLiteral("\"%1\" is not a transcription that can be read (%2)").arg(name, result.error);
    return result;
}

TranscriptionWriteResult TranscriptionToXML(const SongRiff &riff, RiffSlot &slot)
{
    using Outcome = TranscriptionWriteResult::Outcome;
    const QString folder = riff.SongRiffFolder;
    if (!isExistingFolder(folder))
        return {Outcome::NoRiffFolder, {}, {}};
    // A slot outside the riff has no number, and its file would be nobody's.
    const qsizetype index = indexOfSlot(riff, slot);
    if (index < 0)
        return {Outcome::NotInRiff, {}, {}};

    // A slot read from a file keeps that file, whose number may differ from the slot's index
    // plus 1 when the folder skips a number; writing by the index would leave a second copy.
    const QString own = ownTranscriptionFile(folder, slot.SlotFile);
    const QString name = transcriptionFileName(int(index));
    const QString file =
        !own.isEmpty() ? own : FileItems::childByName(folder, name).value_or(QDir(folder).filePath(name));
    if (slot.transcriptionFileUnreadable) {
        return {Outcome::UnreadableFileKept, file,
                QStringLiteral("\"%1\" could not be read when the riff was opened, so it is left as it is "
                               "and changes to this transcription are not saved.")
                    .arg(QFileInfo(file).fileName())};
    }
    const FileResult written = FolderItemHelpers::writeWholeFile(file, transcriptionXml(slot));
    if (!written)
        return {Outcome::Failed, file, written.error};
    slot.SlotFile = file;
    return {Outcome::Written, file, {}};
}

TranscriptionSlotAdded AddTranscriptionSlotToSongRiff(SongRiff &riff, const QString &file)
{
    auto slot = std::make_shared<RiffSlot>();
    riff.Slot.append(slot);
    slot->Height = 160;
    slot->Type = QStringLiteral("Transcription");
    slot->TranscriptionLineCount = 5;
    slot->TranscriptionClef = 1;
    slot->TranscriptionKey = 1;
    slot->TranscriptionTimeSignatureUpper = 4;
    slot->TranscriptionTimeSignatureLower = 4;
    slot->RiffFile = riff.SongRiffFolder;
    slot->SlotFile = file;
    return {slot, ReadTranscriptionFile(file, *slot)};
}

} // namespace lumicord
