/*
 * Keeps a drawing function under each name, turns it into a bitmap when the picture is first asked
 * for and answers from that cache afterwards. A second table leads from a bitmap's cacheKey back
 * to its name, so an image handed out earlier can be drawn again as shapes. The tables must change
 * together.
 */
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
    // The key is read from the cached bitmap, so this comes before the bitmap is dropped. Copies
    // given out earlier are then no longer recognised by drawArtwork.
    if (const auto drawn = mDrawn.constFind(name); drawn != mDrawn.constEnd())
        mNameOfDrawn.remove(drawn->cacheKey());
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

    // At a ratio of 2, a 37 by 37 picture gets 74 by 74 image pixels, while its drawer still works
    // in 37 by 37.
    QImage image(entry->size * mDevicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(mDevicePixelRatio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        entry->draw(painter, entry->size);
    }
    mDrawn.insert(name, image);
    mNameOfDrawn.insert(image.cacheKey(), name);
    return image;
}

bool PictureStore::drawArtwork(QPainter &painter, const QImage &picture, const QRectF &target) const
{
    if (picture.isNull())
        return false;
    const auto name = mNameOfDrawn.constFind(picture.cacheKey());
    if (name == mNameOfDrawn.constEnd())
        return false;
    const auto entry = mDrawers.constFind(*name);
    if (entry == mDrawers.constEnd() || entry->size.isEmpty())
        return false;
    // The picture is known, so an empty target counts as handled.
    if (target.isEmpty())
        return true;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / entry->size.width(), target.height() / entry->size.height());
    // The picture keeps to its own box, as its bitmap does.
    painter.setClipRect(QRectF(QPointF(0, 0), QSizeF(entry->size)), Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    // The state a fresh painter on the picture's bitmap starts with.
    painter.setPen(QPen());
    painter.setBrush(QBrush());
    painter.setFont(QFont());
    painter.setOpacity(1.0);
    entry->draw(painter, entry->size);
    painter.restore();
    return true;
}

QStringList PictureStore::names() const
{
    QStringList names = mDrawers.keys();
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace lumicord
