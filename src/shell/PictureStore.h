#pragma once

#include <QHash>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QPainter;

namespace lumicord {

/// The program's pictures, our own artwork, by the names the program gives them
/// ("PlusButtonImage"). Each is drawn on first use into a transparent ARGB image and kept for the
/// life of the store; transparency is part of each picture, so no separate mask is needed.
class PictureStore {
public:
    /// Draws a picture into a painter whose coordinates are the picture's own, `size` in pixels.
    using Drawer = std::function<void(QPainter &painter, QSize size)>;

    /// A store whose pictures have `devicePixelRatio` image pixels per pixel on screen.
    explicit PictureStore(qreal devicePixelRatio = 1.0);

    /// Adds or replaces the picture `name`, `size` pixels, drawn by `draw` when first used.
    void addPicture(const QString &name, QSize size, Drawer draw);

    /// Returns the picture `name`, drawing it the first time; a null image for an unknown name.
    QImage picture(const QString &name) const;

    /// Returns true when a picture of that name can be had.
    bool contains(const QString &name) const { return mDrawers.contains(name); }

    /// Returns the names of every picture, sorted.
    QStringList names() const;

    /// Draws `picture`, when it is one this store gave out, from its artwork: as shapes, scaled to
    /// fill `target` in `painter`'s coordinates and kept inside it, sharp at any resolution (a
    /// printer's). Returns false, drawing nothing, for any other picture.
    bool drawArtwork(QPainter &painter, const QImage &picture, const QRectF &target) const;

private:
    struct Entry {
        QSize size;
        Drawer draw;
    };

    qreal mDevicePixelRatio;
    QHash<QString, Entry> mDrawers;
    mutable QHash<QString, QImage> mDrawn;
    mutable QHash<qint64, QString> mNameOfDrawn; ///< by the drawn picture's cacheKey
};

} // namespace lumicord
