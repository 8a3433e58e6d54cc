// The program itself: pictures of the Preferences dialog and the about box
// (--screenshot with --dialog), and the start-up time report.
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "Artwork.h"

namespace zendari::test {
namespace {

QProcessEnvironment ProgramEnvironment(const QTemporaryDir& dir) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    return env;
}

// The number of different colours in the picture, up to `enough`.
int Colours(const QImage& image, int enough) {
    QSet<QRgb> seen;
    for (int y = 0; y < image.height() && seen.size() < enough; y += 3)
        for (int x = 0; x < image.width() && seen.size() < enough; x += 3)
            seen.insert(image.pixel(x, y));
    return int(seen.size());
}

TEST(Program, PicturesOfThePreferencesAndTheAboutBox) {
    QTemporaryDir dir;
    for (const char* dialog : {"preferences", "about"}) {
        const QString picture = dir.filePath(QStringLiteral("%1.png").arg(QLatin1String(dialog)));
        QProcess program;
        program.setProcessEnvironment(ProgramEnvironment(dir));
        program.start(QStringLiteral(ZENDARI_PROGRAM),
                      {QStringLiteral("--no-audio"), QStringLiteral("--screenshot"), picture,
                       QStringLiteral("--dialog"), QString::fromLatin1(dialog)});
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        const QImage image(picture);
        ASSERT_FALSE(image.isNull()) << dialog;
        EXPECT_GT(Colours(image, 50), 20) << dialog << ": a picture, not a blank";
        if (QLatin1String(dialog) == QLatin1String("about")) {
            EXPECT_GE(image.width(), artworkWidth) << "the artwork fits in";
        }
    }
}

TEST(Program, ReportsTheTimeToTheShownWindow) {
    QTemporaryDir dir;
    QProcess program;
    program.setProcessEnvironment(ProgramEnvironment(dir));
    program.start(QStringLiteral(ZENDARI_PROGRAM),
                  {QStringLiteral("--no-audio"), QStringLiteral("--report-startup"),
                   QStringLiteral("--screenshot"), dir.filePath(QStringLiteral("w.png"))});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0);
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^zendari: window shown \\d+ ms after start\\n"))
                    .match(out)
                    .hasMatch())
        << out.toStdString();
}

}  // namespace
}  // namespace zendari::test
