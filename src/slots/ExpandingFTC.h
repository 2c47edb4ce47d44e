#pragma once

#include <QTextBlockFormat>
#include <QTextEdit>

#include <functional>
#include <optional>

namespace lumicord {

/// A note slot's rich-text field. It keeps its own undo history; its designed settings are
/// applied when it is made.
class ExpandingFTC : public QTextEdit {
    Q_OBJECT
public:
    /// Returns the field's default paragraph style, or none to keep the field's own.
    using DefaultParagraphStyleHandler = std::function<std::optional<QTextBlockFormat>()>;

    explicit ExpandingFTC(QWidget *parent = nullptr);

    // Designed settings, in inches where they are lengths.
    double EditViewPrintMargin = 0.5;
    double DefaultTabStop = 0.5;
    QString DefaultFont = QStringLiteral("Arial");
    int DefaultFontSize = 24;
    QColor DefaultTextColor = Qt::black;
    int UndoLimit = 128;
    int Mode = 0;                 ///< page view
    bool DragAndDrop = true;
    bool AllowPictures = true;
    bool AllowBackgroundUpdates = true;
    bool InhibitSelections = false;
    bool SpellCheckWhileTyping = false;
    bool ShowInvisibles = false;
    bool ShowMarginGuides = false;
    QColor BackgroundColor = Qt::black; ///< around the page in page view
    QColor BorderColor = Qt::white;
    QColor MarginGuideColor = Qt::black;
    QColor CaretColor = Qt::black;
    bool UseFocusRing = false;

    /// Sets the default tab stop, in inches (72 pixels to the inch).
    void setDefaultTabStop(double inches);
    /// Sets what gives the field's default paragraph style.
    void setDefaultParagraphStyleHandler(DefaultParagraphStyleHandler handler) { mParagraphStyle = std::move(handler); }
    /// Returns the default paragraph style its handler gives; none without one.
    std::optional<QTextBlockFormat> DefaultParagraphStyle() const;

protected:
    /// A note never scrolls inside itself (it is as tall as its text): the wheel goes on to the page.
    void wheelEvent(QWheelEvent *event) override;
    /// Pastes as Qt does, then mends the pasted tables (their cells' shading, columns too narrow
    /// for their words) and shows the caret where the paste ended.
    void insertFromMimeData(const QMimeData *source) override;
    /// Lays the text out again only when its width changed: a note read into the field is laid
    /// out for the field's width already, and showing the field must not do that work again.
    void resizeEvent(QResizeEvent *event) override;

signals:
    void TextChanged();
    void Open();

private:
    DefaultParagraphStyleHandler mParagraphStyle;
};

} // namespace lumicord
