// The program itself: pictures of its dialogs (--screenshot with --dialog),
// the start-up time report, and the data folder it takes: a fresh per-user
// folder seeded from the factory data, or the one --data names.
#include <QDir>
#include <QFileInfo>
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

TEST(Program, PicturesOfItsDialogs) {
    QTemporaryDir dir;
    // The small dialogs hold fewer colours: fields, buttons and text.
    const struct {
        const char* name;
        int colours;
    } dialogs[] = {{"preferences", 20},          {"about", 20},       {"project-info", 8},
                   {"controller-assignment", 8}, {"save-program", 8}, {"save-preset", 8}};
    for (const auto& [dialog, colours] : dialogs) {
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
        EXPECT_GT(Colours(image, 50), colours) << dialog << ": a picture, not a blank";
        if (QLatin1String(dialog) == QLatin1String("about")) {
            EXPECT_GE(image.width(), artworkWidth) << "the artwork fits in";
        }
    }
}

// Runs the program until its first picture is taken, in `folder` as the
// current folder; its standard error.
QString RunOnce(const QProcessEnvironment& env, const QString& folder, QStringList arguments) {
    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(folder);
    program.start(QStringLiteral(ZENDARI_PROGRAM),
                  arguments << QStringLiteral("--no-audio") << QStringLiteral("--screenshot")
                            << QDir(folder).filePath(QStringLiteral("w.png")));
    EXPECT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0);
    return QString::fromLocal8Bit(program.readAllStandardError());
}

TEST(Program, AFreshPerUserFolderIsSeededAndDataNamesTheFolderToUse) {
    QTemporaryDir dir;
    QProcessEnvironment env = ProgramEnvironment(dir);
    const QString dataHome = dir.filePath(QStringLiteral("share"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    QDir().mkpath(elsewhere);

    // Started in a folder without Bank or Project: the per-user folder.
    const QString errors = RunOnce(env, elsewhere, {});
    const QString user = dataHome + QStringLiteral("/zendari/");
    EXPECT_EQ(QFileInfo(user + QStringLiteral("Project/new.zdp")).size(), 1968017)
        << "the template seeded; " << errors.toStdString();
    EXPECT_EQ(QFileInfo(user + QStringLiteral("Bank/ZDEffect.zdb")).size(), 2064)
        << "the effect bank made";
    EXPECT_FALSE(errors.contains(QStringLiteral("error"))) << errors.toStdString();

    // --data: that folder, the per-user one untouched.
    const QString named = dir.filePath(QStringLiteral("named"));
    QDir().mkpath(named + QStringLiteral("/Project"));
    QFile::remove(user + QStringLiteral("Bank/ZDEffect.zdb"));
    RunOnce(env, elsewhere, {QStringLiteral("--data"), named});
    EXPECT_TRUE(QFileInfo::exists(named + QStringLiteral("/Bank/ZDEffect.zdb")));
    EXPECT_FALSE(QFileInfo::exists(user + QStringLiteral("Bank/ZDEffect.zdb")));

    // A named folder that is not there is told, and the search goes on.
    const QString missing =
        RunOnce(env, elsewhere, {QStringLiteral("--data"), dir.filePath(QStringLiteral("gone"))});
    EXPECT_TRUE(missing.contains(QStringLiteral("does not exist"))) << missing.toStdString();
    EXPECT_TRUE(QFileInfo::exists(user + QStringLiteral("Bank/ZDEffect.zdb")));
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
