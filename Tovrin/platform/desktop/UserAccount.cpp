/*
 * Reads the signed-in user's password-database entry with the reentrant getpwuid_r and returns the
 * GECOS text before its first comma, decoded as UTF-8.
 */
#include "platform/desktop/UserAccount.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace desktop {

QString UserAccount::fullName() {
    long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system sets no limit, and a 16384-byte buffer is used then.
    if (bufferSize <= 0) {
        bufferSize = 16384;
    }
    std::vector<char> buffer(static_cast<size_t>(bufferSize));
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || !result ||
        !result->pw_gecos) {
        return {};
    }
    return nameFromGecos(QByteArray(result->pw_gecos));
}

QString UserAccount::nameFromGecos(const QByteArray& gecos) {
    const qsizetype comma = gecos.indexOf(',');
    return QString::fromUtf8(comma < 0 ? gecos : gecos.left(comma));
}

} // namespace desktop
