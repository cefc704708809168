/*
 * Checks that a user's name is the GECOS field cut at its first comma, kept as it is with its
 * spaces and UTF-8 letters, and that fullName reads the current user's account entry in that same
 * way.
 */
#include "platform/desktop/UserAccount.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

TEST(UserAccount, NameIsTheGecosFieldUpToTheFirstComma) {
    struct Case {
        QByteArray gecos;
        QString name;
    };
    const Case cases[] = {
        {"Ada Lovelace,Room 12,555-0100,", "Ada Lovelace"},
        {"Ada Lovelace", "Ada Lovelace"},
        {",Room 12", ""},
        {"", ""},
        {"Zoë Ñandú,,,", QString::fromUtf8("Zoë Ñandú")},
        {"  two  spaces ,x", "  two  spaces "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(desktop::UserAccount::nameFromGecos(c.gecos), c.name) << c.gecos.constData();
    }
}

TEST(UserAccount, FullNameComesFromTheAccountDatabase) {
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    // A missing GECOS field is compared as an empty one.
    EXPECT_EQ(desktop::UserAccount::fullName(),
              desktop::UserAccount::nameFromGecos(entry->pw_gecos ? entry->pw_gecos : ""));
}
