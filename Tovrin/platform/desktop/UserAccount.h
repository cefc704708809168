#pragma once

#include <QByteArray>
#include <QString>

namespace desktop {

// The signed-in user as the account database knows them.
class UserAccount {
public:
    // The full name: the account's GECOS field up to its first comma; empty
    // when the account has none.
    static QString fullName();
    // The name part of a GECOS field ("Ada Lovelace,Room 1,,") .
    static QString nameFromGecos(const QByteArray& gecos);
};

} // namespace desktop
