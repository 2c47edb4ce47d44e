#include "services/UpdateCheckReply.h"

#include "shell/AppVersion.h"

#include <QStringList>

namespace lumicord {

namespace {

// Far beyond any version, and small enough that a x 10000 stays within 64 bits.
constexpr qint64 FieldLimit = 1'000'000'000'000LL;
constexpr int ShownCharacters = 100;

qint64 leadingNumber(QStringView field)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < field.size() && (field[i] == QLatin1Char('-') || field[i] == QLatin1Char('+'))) {
        negative = field[i] == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < field.size() && field[i] >= QLatin1Char('0') && field[i] <= QLatin1Char('9'); ++i)
        value = std::min(FieldLimit, value * 10 + (field[i].unicode() - '0'));
    return negative ? -value : value;
}

} // namespace

qint64 versionNumber(const QString &text)
{
    const QStringList fields = text.split(QLatin1Char('.'));
    qint64 number = 0;
    const qint64 weights[] = {10000, 100, 1};
    for (int i = 0; i < 3; ++i)
        number += (i < fields.size() ? leadingNumber(fields.at(i)) : 0) * weights[i];
    return number;
}

qint64 ownVersionNumber()
{
    return qint64(AppVersion::MajorVersion) * 10000 + qint64(AppVersion::MinorVersion) * 100 + AppVersion::BugVersion;
}

bool isVersionReply(const QString &content)
{
    QStringView version(content);
    if (version.endsWith(QLatin1String("\r\n")))
        version.chop(2);
    else if (version.endsWith(QLatin1Char('\n')))
        version.chop(1);
    // Numbers joined by single dots: no empty field, no sign, nothing after the last digit.
    bool fieldStarted = false;
    for (const QChar c : version) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            fieldStarted = true;
        else if (c == QLatin1Char('.') && fieldStarted)
            fieldStarted = false;
        else
            return false;
    }
    return fieldStarted;
}

UpdateCheckOutcome updateCheckFailure()
{
    UpdateCheckOutcome outcome;
    outcome.bigText = QStringLiteral("Could not connect to server.");
    outcome.smallText = QStringLiteral("Make sure that your internet connection is active and try again.");
    return outcome;
}

UpdateCheckOutcome updateCheckOutcome(int status, const QString &content, qint64 own)
{
    // A missing page or a server error is no answer to the question, whatever its body says;
    // nor is a body that is not a version (a page of HTML, a message, a version with more after it).
    if (status < 200 || status > 299 || !isVersionReply(content))
        return updateCheckFailure();
    UpdateCheckOutcome outcome;
    // The reply is the server's text: shown as plain text, and only its beginning.
    QString shown = content.left(ShownCharacters);
    if (content.size() > ShownCharacters)
        shown += QChar(0x2026);
    outcome.bigText = QStringLiteral("The current version of Lumicord is ") + shown;
    outcome.newer = own < versionNumber(content);
    outcome.smallText = outcome.newer ? QStringLiteral("Click here to get update")
                                      : QStringLiteral("Your software is up to date.");
    return outcome;
}

} // namespace lumicord
