// The user manual and the help window that shows it. The manual is a folder
// of HTML pages with pictures: the installed copy beside the program
// (<program folder>/../share/doc/zendari/manual) or, for a program run from
// the build tree, the build tree's copy. The help window is a browser of our
// own (QTextBrowser) with contents, index, back and forward; links to web
// pages go to the default browser like every web address here.
// User-interface thread.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QTextBrowser;
class QUrl;

namespace zendari {

class UserMessenger;

// The manual's contents page ("&Help topics") and its index ("&Index").
inline constexpr const char* manualContentsPage = "index.html";
inline constexpr const char* manualIndexPage = "keywords.html";

// The manual's page about tab `tab` (0..9) and the picture of that page
// (below the manual's "pictures" folder). Empty for any other number.
QString ManualPageForTab(int tab);
QString ManualPictureForTab(int tab);

// Where the manual is looked for, in that order, for a program in
// `programFolder`.
QStringList ManualPlaces(const QString& programFolder);
// The first of those places that holds the contents page, or empty.
QString FindManualFolder(const QString& programFolder);

class CHelpWindow final : public QWidget {
public:
    CHelpWindow(QString manualFolder, const UserMessenger& messenger, QWidget* parent = nullptr);

    // Shows `page` (a file of the manual, with an optional "#section").
    void ShowPage(const QString& page);
    QTextBrowser& Browser() const { return *browser_; }

private:
    void Follow(const QUrl& link);

    QString folder_;
    const UserMessenger& messenger_;
    QTextBrowser* browser_;
};

}  // namespace zendari
