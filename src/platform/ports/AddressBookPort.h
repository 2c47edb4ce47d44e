#pragma once

#include <QStringList>

namespace lumicord {

/// The user's own card in the system's address book.
class AddressBookPort {
public:
    virtual ~AddressBookPort() = default;

    /// Returns the e-mail addresses of the user's own card, in the card's order; empty when there
    /// is no address book, no own card or no address on it.
    virtual QStringList ownEmailAddresses() = 0;
};

/// The address book on Linux: there is no system-wide one, so it never has an own card.
class NoAddressBook final : public AddressBookPort {
public:
    QStringList ownEmailAddresses() override { return {}; }
};

} // namespace lumicord
