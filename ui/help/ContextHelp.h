// Context-help mode. After "&Context help" (Shift+F1 or the toolbar's
// button) the pointer turns into a question mark, and the next click on the
// main window does not act on the control there but shows what the control
// is and does, in a small pop-up beside it; the click also ends the mode.
// Escape, or a click outside the main window, leaves the mode without help.
// User-interface thread.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>

class QLabel;
class QWidget;

namespace zendari {

class ParameterMenuActions;

class CContextHelp final : public QObject {
public:
    // `window` is the main window; `morph` tells which 8D axes carry a
    // parameter (may be null).
    CContextHelp(QWidget& window, const ParameterMenuActions* morph);
    ~CContextHelp() override;

    void Enter();
    void Leave();
    bool Active() const { return active_; }
    // Told whenever the mode starts or ends (the command's check mark).
    void SetActiveChanged(std::function<void(bool)> changed) {
        activeChanged_ = std::move(changed);
    }
    // The pop-up of the last help while it is open, or null.
    QLabel* Popup() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool InWindow(const QWidget* widget) const;
    void Show(QWidget& clicked, QPoint at, QPoint globalAt);
    void SetActive(bool active);

    QWidget& window_;
    const ParameterMenuActions* morph_;
    bool active_ = false;
    bool swallowRelease_ = false;  // the release of the click that asked for help
    bool filtering_ = false;
    QPointer<QLabel> popup_;
    std::function<void(bool)> activeChanged_;
};

}  // namespace zendari
