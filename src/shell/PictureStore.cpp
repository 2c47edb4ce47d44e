#include "shell/PictureStore.h"

#include <QPainter>

#include <algorithm>

namespace lumicord {

PictureStore::PictureStore(qreal devicePixelRatio)
    : mDevicePixelRatio(devicePixelRatio > 0 ? devicePixelRatio : 1.0)
{
}

void PictureStore::addPicture(const QString &name, QSize size, Drawer draw)
{
    mDrawers.insert(name, {size, std::move(draw)});
    mDrawn.remove(name);
}

QImage PictureStore::picture(const QString &name) const
{
    const auto drawn = mDrawn.constFind(name);
    if (drawn != mDrawn.constEnd())
        return *drawn;
    const auto entry = mDrawers.constFind(name);
    if (entry == mDrawers.constEnd())
        return QImage();

    QImage image(entry->size * mDevicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(mDevicePixelRatio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        entry->draw(painter, entry->size);
    }
    mDrawn.insert(name, image);
    return image;
}

QStringList PictureStore::names() const
{
    QStringList names = mDrawers.keys();
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace lumicord
