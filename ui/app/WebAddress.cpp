// Opening web addresses through QDesktopServices, http and https only.
#include "WebAddress.h"

#include <QDesktopServices>
#include <QUrl>

#include "UserMessages.h"

namespace zendari {

// Sends a web address to the desktop's browser: OpenWebAddress parses the text, IsBrowsableAddress
// decides on it, and a refusal and a failed launch end in the same message.
QString HomePageAddress() {
    return QStringLiteral(ZENDARI_HOME_PAGE);
}

bool IsBrowsableAddress(const QUrl& address) {
    // QUrl keeps the scheme in lower case, so HTTP matches too.
    const QString scheme = address.scheme();
    return address.isValid() && !address.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool OpenWebAddress(const QString& address, const UserMessenger& messenger) {
    // StrictMode makes malformed text an invalid QUrl instead of repairing it.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (IsBrowsableAddress(url) && QDesktopServices::openUrl(url)) return true;
    messenger.Tell({QStringLiteral("Error: URL failed"),
                    QStringLiteral("Web page not found"),
                    {},
                    MessageIcon::error});
    return false;
}

}  // namespace zendari
