// Stands in for the web browser: QDesktopServices hands it the addresses of
// the schemes it is registered for, and it keeps them.
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace zendari::test {

class Browser final : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void Open(const QUrl& url) { opened.push_back(url); }
};

}  // namespace zendari::test
