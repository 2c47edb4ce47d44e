#include "platform/ports/QtSound.h"

#include <QApplication>
#include <QSoundEffect>
#include <QUrl>

namespace lumicord {

namespace {

QUrl soundUrl(const QString &source)
{
    if (source.startsWith(QLatin1String(":/")))
        return QUrl(QLatin1String("qrc") + source);
    if (source.startsWith(QLatin1String("qrc:/")))
        return QUrl(source);
    return QUrl::fromLocalFile(source);
}

} // namespace

QtSound::QtSound() = default;
QtSound::~QtSound() = default;

void QtSound::play(const QString &source)
{
    std::unique_ptr<QSoundEffect> &effect = mEffects[source];
    if (!effect) {
        effect = std::make_unique<QSoundEffect>();
        effect->setSource(soundUrl(source));
    }
    // Plays as soon as loading ends when it has not yet; a sound that fails to load stays silent.
    effect->play();
}

void QtSound::beep()
{
    QApplication::beep();
}

} // namespace lumicord
