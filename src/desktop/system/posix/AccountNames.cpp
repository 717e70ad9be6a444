#include "desktop/system/AccountNames.h"

#include <pwd.h>
#include <unistd.h>

QStringList AccountNames() {
    const passwd* account = ::getpwuid(::getuid());
    if (!account) return {};
    // The comment field's first part is the full name; "&" stands for the login.
    const QString login = QString::fromLocal8Bit(account->pw_name);
    QString full = QString::fromLocal8Bit(account->pw_gecos ? account->pw_gecos : "").section(',', 0, 0);
    full.replace('&', login.left(1).toUpper() + login.mid(1));
    return {full, login};
}
