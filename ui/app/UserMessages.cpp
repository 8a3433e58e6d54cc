// Message boxes opened with open(), not exec(): the box is modal for the
// window but the caller goes on at once, so a start-up problem never stops
// the start-up and a box can never hold a test or a screenshot run.
#include "UserMessages.h"

#include <QMessageBox>
#include <algorithm>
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

QString OneLine(const UserMessage& m) {
    QString line = QStringLiteral("%1: %2").arg(m.caption, m.text);
    if (!m.detail.isEmpty()) line += QStringLiteral(" (%1)").arg(m.detail);
    return line;
}

void PrintLine(const UserMessage& m) {
    std::fprintf(stderr, "zendari: %s\n", OneLine(m).toLocal8Bit().constData());
    std::fflush(stderr);
}

// The messages for boxes as one: the first's caption and text, each further
// one a line of the detail, the gravest icon.
UserMessage Combined(const std::vector<const UserMessage*>& boxes) {
    UserMessage one = *boxes.front();
    for (std::size_t i = 1; i < boxes.size(); ++i) {
        if (!one.detail.isEmpty()) one.detail += QLatin1Char('\n');
        one.detail += OneLine(*boxes[i]);
        one.icon = std::max(one.icon, boxes[i]->icon);
    }
    one.news = true;
    return one;
}

}  // namespace

void UserMessenger::Tell(const UserMessage& m) const {
    PrintLine(m);
    Deliver(m);
}

void UserMessenger::TellNews(const std::vector<UserMessage>& messages) const {
    std::vector<const UserMessage*> boxes;
    for (const UserMessage& m : messages) {
        PrintLine(m);
        if (m.statusOnly)
            Deliver(m);
        else
            boxes.push_back(&m);
    }
    if (!boxes.empty()) Deliver(Combined(boxes));
}

void UserMessenger::Deliver(const UserMessage& m) const {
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
    if (m.news && newsBox_) newsBox_->close();
    auto* box = new QMessageBox(BoxIcon(m.icon), m.caption, m.text, QMessageBox::Ok, parent_);
    if (!m.detail.isEmpty()) box->setInformativeText(m.detail);
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (m.news) newsBox_ = box;
    box->open();
}

}  // namespace zendari
