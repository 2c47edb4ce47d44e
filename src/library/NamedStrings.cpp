#include "library/NamedStrings.h"

#include "library/ExceptionHelpers.h"
#include "library/FolderItemHelpers.h"
#include "library/ItemReference.h"
#include "library/MiscHelpers.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumicord {

namespace {

const QString WindowPosSuffix = QStringLiteral("_LeftTopWidthHeight");

QString refusal(const char *what, const QString &key)
{
    return QStringLiteral("NamedStrings.Set: %1 found in \"%2\" string").arg(QLatin1String(what), key);
}

// Whole numbers, window coordinates among them, are written as plain integers; others with as few
// digits as read back to the same double.
QString decimalText(double value)
{
    constexpr double exactIntegers = 9007199254740992.0; // 2^53
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < exactIntegers)
        return QString::number(qint64(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

bool isHexColour(const QString &text)
{
    if (text.size() != 6)
        return false;
    for (const QChar c : text) {
        const bool hex = (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!hex)
            return false;
    }
    return true;
}

// The elements of a list value, each converted by `parse`.
template<typename Parse>
auto numbersIn(const QString &text, Parse parse)
{
    QList<decltype(parse(text))> numbers;
    for (const QString &element : text.split(QLatin1Char('\t')))
        numbers.append(parse(element));
    return numbers;
}

} // namespace

NamedStrings::NamedStrings(const QString &file)
{
    Read(file);
}

namespace {

// The whole content of `file` (a link followed: the user may keep the file elsewhere), or why a
// file that is there could not be read; nothing and no reason when there is no file. A pipe or a
// device is never waited on.
std::optional<QByteArray> readPreferencesFile(const QString &file, QString &problem)
{
    const QString shown = QDir::toNativeSeparators(file);
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT)
            problem = QStringLiteral("\"%1\" could not be read: %2.").arg(shown, QString::fromLocal8Bit(std::strerror(errno)));
        return std::nullopt;
    }
    QByteArray contents;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem = QStringLiteral("\"%1\" is not a file.").arg(shown);
    } else {
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                problem = QStringLiteral("\"%1\" could not be read: %2.").arg(shown, QString::fromLocal8Bit(std::strerror(errno)));
                break;
            }
            if (n == 0)
                break;
            contents.append(buffer, n);
        }
    }
    ::close(fd);
    if (!problem.isEmpty())
        return std::nullopt;
    return contents;
}

} // namespace

void NamedStrings::Read(const QString &file)
{
    Clear();
    mLastFileUsed = file;
    mReadProblem.clear();
    if (file.isEmpty())
        return;
    if (const auto contents = readPreferencesFile(file, mReadProblem))
        readContents(*contents);
}

void NamedStrings::readContents(const QByteArray &contents)
{
    Clear();
    const QString text = QString::fromUtf8(contents);
    for (const QString &line : MiscHelpers::splitLines(text)) {
        const qsizetype tab = line.indexOf(Separator());
        const QString key = tab < 0 ? line : line.left(tab);
        if (key.isEmpty())
            continue;
        // A line without a value removes its key, so a later line can undo an earlier one.
        Set(key, tab < 0 ? QStringList() : line.mid(tab + 1).split(Separator()));
    }
}

FileResult NamedStrings::Save(const QString &file)
{
    if (!file.isEmpty() && file != mLastFileUsed) {
        mLastFileUsed = file;
        mReadProblem.clear();
    }
    if (mLastFileUsed.isEmpty())
        return FileResult::success();
    // What could not be read is never written over: it may hold every setting the user made.
    if (!mReadProblem.isEmpty())
        return FileResult::failure(mReadProblem);
    QByteArray text;
    for (const Entry &entry : std::as_const(mItems))
        text += (entry.key + Separator() + entry.value + QLatin1Char('\n')).toUtf8();
    // The preferences file lies outside the library; a user may keep it elsewhere through a link.
    // The system's reason follows the message: "No space left on device" tells the user what to do.
    if (const FileResult written = FolderItemHelpers::writeWholeFileFollowingLinks(mLastFileUsed, text); !written) {
        return FileResult::failure(QStringLiteral("Can't create the text file \"%1\"\n\n%2")
                                       .arg(QFileInfo(mLastFileUsed).absoluteFilePath(), written.error));
    }
    return FileResult::success();
}

void NamedStrings::Clear()
{
    mItems.clear();
}

void NamedStrings::Clear(const QString &key)
{
    Set(key, QString());
}

QString NamedStrings::Value(const QString &key) const
{
    const auto it = mItems.constFind(key.toCaseFolded());
    return it == mItems.cend() ? QString() : it->value;
}

QList<QPair<QString, QString>> NamedStrings::Items() const
{
    QList<QPair<QString, QString>> items;
    for (const Entry &entry : mItems)
        items.append({entry.key, entry.value});
    return items;
}

void NamedStrings::Set(const QString &key, const QStringList &values)
{
    const QString folded = key.toCaseFolded();
    if (values.isEmpty() || (values.size() == 1 && values.first().isEmpty())) {
        mItems.remove(folded);
        return;
    }
    // Every element is checked before anything changes, so a refused value leaves the old one.
    // An LF would cut the line when the file is read back: the rest would pass for a key of its own.
    for (const QString &element : values) {
        if (element.contains(Separator()))
            ExceptionHelpers::RaiseException(refusal("Separator", key));
        if (element.contains(MiscHelpers::CR()))
            ExceptionHelpers::RaiseException(refusal("CR", key));
        if (element.contains(QLatin1Char('\n')))
            ExceptionHelpers::RaiseException(refusal("LF", key));
    }
    const QString value = values.join(Separator());
    auto it = mItems.find(folded);
    if (it == mItems.end())
        mItems.insert(folded, Entry{key, value});
    else
        it->value = value;
}

void NamedStrings::Set(const QString &key, const QString &value)
{
    Set(key, QStringList{value});
}

void NamedStrings::Set(const QString &key, bool value)
{
    Set(key, value ? QStringLiteral("true") : QString());
}

void NamedStrings::Set(const QString &key, double value)
{
    Set(key, decimalText(value));
}

void NamedStrings::Set(const QString &key, const QColor &value)
{
    const QColor rgb = value.toRgb();
    Set(key, QStringLiteral("%1%2%3")
                 .arg(rgb.red(), 2, 16, QLatin1Char('0'))
                 .arg(rgb.green(), 2, 16, QLatin1Char('0'))
                 .arg(rgb.blue(), 2, 16, QLatin1Char('0'))
                 .toUpper());
}

void NamedStrings::Set(const QString &key, const QFileInfo &item)
{
    Set(key, encodeFileReference(item.filePath()));
}

void NamedStrings::Set(const QString &key, const QList<double> &values)
{
    QStringList texts;
    for (const double v : values)
        texts << decimalText(v);
    Set(key, texts);
}

void NamedStrings::Set(const QString &key, const QList<int> &values)
{
    Set(key, QList<double>(values.cbegin(), values.cend()));
}

void NamedStrings::Set(const QString &key, const QList<float> &values)
{
    Set(key, QList<double>(values.cbegin(), values.cend()));
}

void NamedStrings::Get(const QString &key, QString &value) const
{
    const auto it = mItems.constFind(key.toCaseFolded());
    if (it != mItems.cend())
        value = it->value;
}

void NamedStrings::Get(const QString &key, bool &value) const
{
    const QString text = Value(key);
    if (!text.isEmpty())
        value = text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

void NamedStrings::Get(const QString &key, int &value) const
{
    const QString text = Value(key);
    if (!text.isEmpty())
        value = MiscHelpers::toInt32(MiscHelpers::Val(text));
}

void NamedStrings::Get(const QString &key, double &value) const
{
    const QString text = Value(key);
    if (!text.isEmpty())
        value = MiscHelpers::Val(text);
}

void NamedStrings::Get(const QString &key, QColor &value) const
{
    const QString text = Value(key);
    if (isHexColour(text))
        value = QColor::fromRgb(text.left(2).toInt(nullptr, 16), text.mid(2, 2).toInt(nullptr, 16),
                                text.mid(4, 2).toInt(nullptr, 16));
}

void NamedStrings::Get(const QString &key, QFileInfo &item) const
{
    const QString text = Value(key);
    if (text.isEmpty())
        return;
    const auto path = decodeFileReference(text);
    item = path ? QFileInfo(*path) : QFileInfo();
}

void NamedStrings::Get(const QString &key, QStringList &values) const
{
    const QString text = Value(key);
    if (!text.isEmpty())
        values = text.split(Separator());
}

void NamedStrings::Get(const QString &key, QList<double> &values) const
{
    const QString text = Value(key);
    if (!text.isEmpty())
        values = numbersIn(text, MiscHelpers::Val);
}

void NamedStrings::Get(const QString &key, QList<int> &values) const
{
    const QString text = Value(key);
    if (!text.isEmpty())
        values = numbersIn(text, [](const QString &t) { return MiscHelpers::toInt32(MiscHelpers::Val(t)); });
}

void NamedStrings::SetWindowPos(const QString &key, const QRect &bounds)
{
    Set(key + WindowPosSuffix, QList<int>{bounds.left(), bounds.top(), bounds.width(), bounds.height()});
}

void NamedStrings::GetWindowPos(const QString &key, QRect &bounds, bool resizable) const
{
    QList<int> list;
    Get(key + WindowPosSuffix, list);
    // A damaged file may hold any 32-bit number; the rectangle's corners are sums of them. Within
    // the largest size a window can have, every sum fits and no real position or size changes.
    constexpr int largestWindowExtent = (1 << 24) - 1;
    for (int &number : list)
        number = std::clamp(number, -largestWindowExtent, largestWindowExtent);
    if (list.size() >= 1)
        bounds.moveLeft(list.at(0));
    if (list.size() >= 2)
        bounds.moveTop(list.at(1));
    if (!resizable)
        return;
    if (list.size() >= 3)
        bounds.setWidth(list.at(2));
    if (list.size() >= 4)
        bounds.setHeight(list.at(3));
}

} // namespace lumicord
