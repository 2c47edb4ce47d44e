#pragma once

#include <QLineEdit>

#include <functional>

namespace lumicord {

/// A one-line text field whose owner may take keys before the field does.
class TextField : public QLineEdit {
    Q_OBJECT
public:
    /// Answers a key, given as one character (Return "\r", Escape "\x1b", Tab "\t", the arrows
    /// left, right, up and down as the characters 28 to 31); true when it consumed the key.
    using KeyDownHandler = std::function<bool(const QString &key)>;

    explicit TextField(QWidget *parent = nullptr);

    void setKeyDownHandler(KeyDownHandler handler) { mKeyDown = std::move(handler); }

signals:
    /// The field lost the keyboard focus.
    void LostFocus();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    KeyDownHandler mKeyDown;
};

/// Returns the one-character text a key press stands for; empty for keys that stand for none.
QString keyText(int key, const QString &text);

} // namespace lumicord
