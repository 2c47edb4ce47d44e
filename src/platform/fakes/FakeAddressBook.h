#pragma once

#include "platform/ports/AddressBookPort.h"

namespace lumicord {

/// An address book whose own card holds the addresses a test gives it (none at first).
class FakeAddressBook final : public AddressBookPort {
public:
    void setOwnEmailAddresses(const QStringList &addresses) { mAddresses = addresses; }
    QStringList ownEmailAddresses() override { return mAddresses; }

private:
    QStringList mAddresses;
};

} // namespace lumicord
