// Zendari's home page is named in three places made by the build: the program
// (about box, "Zendari on the Web"), the AppStream data and the Debian
// package. They must agree.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include "WebAddress.h"

namespace zendari::test {
namespace {

// The build tree the program under test was built in.
QDir BuildTree() {
    QDir tree = QFileInfo(QStringLiteral(ZENDARI_PROGRAM)).dir();
    tree.cdUp();
    return tree;
}

QString Captured(const QString& file, const QString& pattern) {
    QFile in(BuildTree().filePath(file));
    if (!in.open(QIODevice::ReadOnly)) return QStringLiteral("(no %1)").arg(file);
    return QRegularExpression(pattern).match(QString::fromUtf8(in.readAll())).captured(1);
}

TEST(HomePage, TheProgramTheAppStreamDataAndThePackageNameTheSameAddress) {
    const QString home = HomePageAddress();
    EXPECT_TRUE(IsBrowsableAddress(QUrl(home))) << home.toStdString();
    EXPECT_EQ(Captured(QStringLiteral("packaging/org.zendari.Zendari.metainfo.xml"),
                       QStringLiteral("<url type=\"homepage\">([^<]*)</url>"))
                  .toStdString(),
              home.toStdString());
    EXPECT_EQ(Captured(QStringLiteral("CPackConfig.cmake"),
                       QStringLiteral("set\\(CPACK_PACKAGE_HOMEPAGE_URL \"([^\"]*)\"\\)"))
                  .toStdString(),
              home.toStdString());
}

}  // namespace
}  // namespace zendari::test
