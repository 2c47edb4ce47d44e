#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace lumicord {

/// A named family of controls of one class in which member i belongs to slot i of the open riff.
/// Closing a member moves the later members down one place, so that a member's index is always
/// the place of its slot: handlers ask for the index when the event comes, never keep it.
template <typename Control>
class ControlArray {
public:
    explicit ControlArray(QString name = QString())
        : mName(std::move(name))
    {
    }

    /// The array's name, also each member's object name.
    const QString &name() const { return mName; }
    void setName(const QString &name) { mName = name; }

    /// Returns the member with this index; null when there is none.
    Control *member(int index) const
    {
        return index >= 0 && index < mMembers.size() ? mMembers.at(index).data() : nullptr;
    }
    Control *operator()(int index) const { return member(index); }

    /// Returns the number of members.
    int count() const { return int(mMembers.size()); }

    /// Returns the index of `control`; -1 when it is no member.
    int indexOf(const QObject *control) const
    {
        for (int i = 0; i < mMembers.size(); ++i) {
            if (mMembers.at(i) == control)
                return i;
        }
        return -1;
    }

    /// Appends a member; returns its index.
    int add(Control *control)
    {
        control->setObjectName(mName);
        mMembers.append(control);
        return int(mMembers.size()) - 1;
    }

    /// Closes the member with this index: it leaves the array at once (later members move down)
    /// and goes once its events are over. Returns false when there is no such member.
    bool close(int index)
    {
        if (index < 0 || index >= mMembers.size())
            return false;
        const QPointer<Control> control = mMembers.takeAt(index);
        if (control) {
            control->hide();
            control->deleteLater();
        }
        return true;
    }

private:
    QString mName;
    QList<QPointer<Control>> mMembers;
};

} // namespace lumicord
