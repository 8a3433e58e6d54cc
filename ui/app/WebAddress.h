// Web addresses the program opens in the default browser: the home page, and
// addresses a project names. Only http and https addresses go to the
// browser; anything else (a file, a program's own scheme) is outside input
// that must not choose what runs, so it is refused with "Web page not found".
// User-interface thread.
#pragma once

#include <QString>

class QUrl;

namespace zendari {

class UserMessenger;

// Zendari's home page, shown in the about box and opened by "Zendari on the Web".
QString HomePageAddress();

// True for a well-formed http or https address with a host.
bool IsBrowsableAddress(const QUrl& address);

// Opens `address` in the default browser; when it is refused or the browser
// cannot be started, tells the user "Web page not found" ("Error: URL
// failed"). True when the browser took it.
bool OpenWebAddress(const QString& address, const UserMessenger& messenger);

}  // namespace zendari
