// Message boxes opened with open(), not exec(): the box is modal for the
// window but the caller goes on at once, so a start-up problem never stops
// the start-up and a box can never hold a test or a screenshot run.
#include "UserMessages.h"

#include <QMessageBox>
#include <cstdio>

namespace zendari {

namespace {

QMessageBox::Icon BoxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::information:
            return QMessageBox::Information;
        case MessageIcon::warning:
            return QMessageBox::Warning;
        case MessageIcon::error:
            break;
    }
    return QMessageBox::Critical;
}

void PrintLine(const UserMessage& m) {
    QString line = QStringLiteral("zendari: %1: %2").arg(m.caption, m.text);
    if (!m.detail.isEmpty()) line += QStringLiteral(" (%1)").arg(m.detail);
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

}  // namespace

void UserMessenger::Tell(const UserMessage& m) const {
    PrintLine(m);
    if (holding_)
        held_.push_back(m);
    else
        Show(m);
}

void UserMessenger::TellOnce(const UserMessage& m) {
    const QString key = m.caption + QLatin1Char('\n') + m.text + QLatin1Char('\n') + m.detail;
    if (toldOnce_.contains(key)) return;
    toldOnce_.insert(key);
    Tell(m);
}

void UserMessenger::Release() {
    holding_ = false;
    std::vector<UserMessage> waiting;
    waiting.swap(held_);
    for (const UserMessage& m : waiting) Show(m);
}

void UserMessenger::Show(const UserMessage& m) const {
    if (m.statusOnly) {
        if (statusLine_) statusLine_(m.text);
        return;
    }
    if (observer_) {
        observer_(m);
        return;
    }
    auto* box = new QMessageBox(BoxIcon(m.icon), m.caption, m.text, QMessageBox::Ok, parent_);
    if (!m.detail.isEmpty()) box->setInformativeText(m.detail);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

}  // namespace zendari
