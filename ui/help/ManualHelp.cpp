// The manual's pages, where they are found, and the help window.
#include "ManualHelp.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <array>

#include "PageTables.h"
#include "WebAddress.h"

namespace zendari {

namespace {

// Maps tabs to manual pages, finds the manual on disk and shows it in a window with its own
// toolbar. ShowPage opens the pages the program asks for, while a clicked link goes through
// Follow, which sends web links out and loads local ones. Both paths end in the browser's
// setSource, which feeds the history buttons and the window title. The folder is fixed when the
// window is made.
struct TabPage {
    const char* page;
    const char* picture;
};

// In tab order; the pictures are made by the program itself when it is built.
constexpr std::array<TabPage, tabCount> tabPages{{
    {"8d-access.html", "8d-access.png"},
    {"oscillator.html", "oscillator.png"},
    {"wave-mixer.html", "wave-mixer.png"},
    {"formant.html", "formant.png"},
    {"filter-amp.html", "filter-amp.png"},
    {"eg-lfo.html", "eg-lfo.png"},
    {"effect.html", "effect.png"},
    {"sequencer.html", "sequencer.png"},
    {"song.html", "song.png"},
    {"part-mixer.html", "part-mixer.png"},
}};

constexpr int windowWidth = 820;
constexpr int windowHeight = 640;

bool IsWebLink(const QUrl& link) {
    return link.scheme() == QLatin1String("http") || link.scheme() == QLatin1String("https");
}

}  // namespace

QString ManualPageForTab(int tab) {
    // Tabs count from 0, so with the ten rows above 9 is the last valid one; a tab widget without
    // a current tab reports -1, which gives an empty name.
    if (tab < 0 || tab >= tabCount) return {};
    return QString::fromLatin1(tabPages[static_cast<std::size_t>(tab)].page);
}

QString ManualPictureForTab(int tab) {
    if (tab < 0 || tab >= tabCount) return {};
    return QString::fromLatin1(tabPages[static_cast<std::size_t>(tab)].picture);
}

QStringList ManualPlaces(const QString& programFolder) {
    // cleanPath works on the text alone: a program in /opt/zendari/bin gives
    // /opt/zendari/share/doc/zendari/manual.
    return {QDir::cleanPath(programFolder + QStringLiteral("/../share/doc/zendari/manual")),
            QStringLiteral(ZENDARI_BUILD_MANUAL_DIR)};
}

QString FindManualFolder(const QString& programFolder) {
    for (const QString& place : ManualPlaces(programFolder))
        if (QFileInfo(QDir(place).filePath(QLatin1String(manualContentsPage))).isFile())
            return place;
    return {};
}

// The messenger is kept by reference and must outlive the window.
CHelpWindow::CHelpWindow(QString manualFolder, const UserMessenger& messenger, QWidget* parent)
    : QWidget(parent, Qt::Window),
      folder_(std::move(manualFolder)),
      messenger_(messenger),
      browser_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Zendari Help"));
    resize(windowWidth, windowHeight);

    browser_->setObjectName(QStringLiteral("helpBrowser"));
    browser_->setSearchPaths({folder_});
    // Links are followed here, so that web addresses go to the browser and
    // nothing else leaves the manual.
    browser_->setOpenLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& link) { Follow(link); });

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("helpToolBar"));
    const auto add = [bar](const QString& text, const QKeySequence& keys) {
        QAction* action = bar->addAction(text);
        action->setShortcut(keys);
        return action;
    };
    connect(add(QStringLiteral("Contents"), QKeySequence(Qt::ALT | Qt::Key_Home)),
            &QAction::triggered, this, [this] { ShowPage(QLatin1String(manualContentsPage)); });
    connect(add(QStringLiteral("Index"), QKeySequence()), &QAction::triggered, this,
            [this] { ShowPage(QLatin1String(manualIndexPage)); });
    QAction* back = add(QStringLiteral("Back"), QKeySequence::Back);
    QAction* forward = add(QStringLiteral("Forward"), QKeySequence::Forward);
    // A new browser has no history, so both start disabled until its signals below report a page
    // to go to.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser_->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Zendari Help")
                                       : QStringLiteral("%1 - Zendari Help").arg(title));
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(browser_);
}

void CHelpWindow::ShowPage(const QString& page) {
    // The section is split off first, because fromLocalFile would take a '#' as part of the file
    // name. For "song.html#steps" the file is song.html and the fragment is steps.
    QUrl url = QUrl::fromLocalFile(QDir(folder_).filePath(page.section(QLatin1Char('#'), 0, 0)));
    const QString section = page.section(QLatin1Char('#'), 1);
    if (!section.isEmpty()) url.setFragment(section);
    browser_->setSource(url);
    // Closing the window only hides it, so this brings the same one back with its history.
    show();
    raise();
    activateWindow();
}

void CHelpWindow::Follow(const QUrl& link) {
    if (IsWebLink(link)) {
        OpenWebAddress(link.toString(), messenger_);
        return;
    }
    // A relative link is resolved against the page on show: from index.html, "song.html" becomes
    // the song.html beside it.
    const QUrl target = browser_->source().resolved(link);
    // Links of another scheme, such as mailto, are dropped.
    if (target.isLocalFile()) browser_->setSource(target);
}

}  // namespace zendari
