// The about box, laid out top to bottom. The home page is a link that opens
// like every web address here.
#include "CAboutDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Artwork.h"
#include "WebAddress.h"

namespace zendari {

namespace {

// "Version " and the version the build was made with.
QString VersionText() {
    // ZENDARI_VERSION has to be defined as a quoted string, since QStringLiteral accepts only a
    // literal.
    return QStringLiteral("Version %1").arg(QStringLiteral(ZENDARI_VERSION));
}

// Until a licence is chosen.
QString RightsNotice() {
    return QStringLiteral("Copyright \u00a9 the Zendari developers. All rights reserved.");
}

}  // namespace

CAboutDialog::CAboutDialog(const UserMessenger& messenger, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dialog100"));
    setWindowTitle(QStringLiteral("About Zendari Software Synthesizer"));
    auto* layout = new QVBoxLayout(this);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("bitmap363"));
    // The dialog's pixel ratio is passed along so that the artwork can suit high-density screens.
    picture->setPixmap(ZendariArtwork(devicePixelRatioF()));
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);

    const QString home = HomePageAddress();
    auto* text = new QLabel(this);
    text->setObjectName(QStringLiteral("aboutText"));
    text->setTextFormat(Qt::RichText);
    // The version and the notice are plain text inside rich text, so they are escaped first. One
    // arg() call fills all the places in a single pass: a percent sign in an inserted text is not
    // taken for a marker, and the address fills both uses of %3.
    text->setText(QStringLiteral("<p align=center><b>Zendari Software Synthesizer</b><br>%1<br>"
                                 "%2<br><a href=\"%3\">%3</a></p>")
                      .arg(VersionText().toHtmlEscaped(), RightsNotice().toHtmlEscaped(), home));
    text->setAlignment(Qt::AlignCenter);
    // While this is off, the label emits linkActivated instead of opening the link itself, which
    // lets the handler below use OpenWebAddress() and report through the messenger.
    text->setOpenExternalLinks(false);
    // Lets the link be reached by keyboard as well as by mouse, and the text be selected.
    text->setTextInteractionFlags(Qt::TextBrowserInteraction);
    connect(text, &QLabel::linkActivated, this,
            [&messenger](const QString& link) { OpenWebAddress(link, messenger); });
    layout->addWidget(text);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ctl1"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // Ties the box to the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace zendari
