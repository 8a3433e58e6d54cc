// A synthesizer with its sound-data store and a real, shown main window, as
// the UI tests drive it; plus helpers to find controls by their ids, to
// answer the next pop-up menu and to act in the next modal dialog.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "CMainFrame.h"
#include "CZendariView.h"
#include "ContextMenus.h"
#include "ParameterControlBase.h"
#include "SlotIds.h"
#include "SoundData.h"
#include "TestSupport.h"

namespace zendari::test {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitSoundData(*data, *synth);
        frame = std::make_unique<CMainFrame>(*data);
        // Every module in use, so no control is greyed unless a test says so.
        E().partSlots[0].SetU(slotSkipMask, 0);
        frame->View().RefreshPartFlags(true);
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }
    void TearDown() override {
        frame.reset();
        QCoreApplication::sendPostedEvents();
    }

    template <typename T>
    T* Find(int id) const {
        return frame->findChild<T*>(QStringLiteral("ctl%1").arg(id));
    }
    CParameterControl* ControlById(int id) const { return frame->View().Control(id); }
    QString ValueText(int id) const {
        auto* field = frame->findChild<QLineEdit*>(QStringLiteral("value%1").arg(id));
        return field ? field->text() : QString();
    }
    Engine& E() { return synth->engine; }

    std::unique_ptr<Synth> synth = MakeSynth();
    std::unique_ptr<SoundData> data = std::make_unique<SoundData>();
    std::unique_ptr<CMainFrame> frame;
};

// When the next pop-up menu opens, triggers its item with `command` (if the
// item is enabled) and closes it. `shown` tells whether a menu opened.
inline void ChooseInNextMenu(int command, bool* shown = nullptr) {
    if (shown) *shown = false;
    QTimer::singleShot(0, [command, shown] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        if (shown) *shown = true;
        if (QAction* item = FindCommand(*menu, command)) item->trigger();
        menu->close();
    });
}

// When the next modal dialog opens (a command's exec()), runs `act` on it
// inside the dialog's own event loop; `act` ends the dialog. Gives up after
// five seconds, so a dialog that never opens cannot leave it waiting. The
// watch is returned: a test that expects no dialog deletes it, so that it
// cannot act on a later test's dialog.
inline QTimer* WhenModalOpens(std::function<void(QWidget&)> act) {
    auto* timer = new QTimer;
    auto limit = std::make_shared<QElapsedTimer>();
    limit->start();
    QObject::connect(timer, &QTimer::timeout, [timer, limit, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && limit->elapsed() < 5000) return;
        timer->stop();
        timer->deleteLater();
        if (modal) act(*modal);
    });
    timer->start(10);
    return timer;
}

// The control with id `id` (objectName "ctl<id>") of kind W in a dialog;
// throws when there is none, so a test in a modal dialog's loop can stop
// and close it.
template <typename W>
W& ControlIn(QWidget& dialog, int id) {
    W* widget = dialog.findChild<W*>(QStringLiteral("ctl%1").arg(id));
    if (!widget) throw std::runtime_error("no control " + std::to_string(id));
    return *widget;
}

// Right button on a widget, as the window system reports it.
inline void RightClick(QWidget* widget, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPoint at = widget->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at), modifiers);
    QApplication::sendEvent(widget, &event);
    QCoreApplication::processEvents();
}

}  // namespace zendari::test
