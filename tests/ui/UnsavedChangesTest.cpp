// The unsaved-changes question on real files: after an edit, New, Open, a
// recent project and closing the window (Ctrl+Q) each ask "Save changes
// to ...?"; Cancel keeps the project, the edit, the file and the window as
// they are, Discard lets the command go on, and Save writes the project
// first. Without an edit nothing is asked. The title marks the changes.
#include <QMessageBox>
#include <QSlider>
#include <QTimer>
#include <functional>

#include "EditHistory.h"
#include "FileSupport.h"
#include "WindowFilesFixture.h"

namespace zendari::test {
namespace {

constexpr int cutoffIndex = 16;  // "Filter 1 Cutoff"

// Answers the save-changes question whenever it opens while this lives.
class QuestionAnswerer {
public:
    explicit QuestionAnswerer(QMessageBox::StandardButton answer) {
        QObject::connect(&timer_, &QTimer::timeout, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->objectName() != QStringLiteral("saveChangesQuestion")) return;
            ++asked;
            text = box->text();
            box->button(answer)->click();
        });
        timer_.start(10);
    }
    int asked = 0;
    QString text;

private:
    QTimer timer_;
};

class UnsavedChanges : public WindowFilesTest {
protected:
    void SetUp() override {
        WindowFilesTest::SetUp();
        if (HasFatalFailure()) return;
        // Two saved projects, "a" the one open, both in the recent list.
        for (const char* name : {"Project/b", "Project/a"}) {
            ChooseFileInNextDialog(QString::fromStdString(Path(name)));
            Frame().Action(command::saveProjectAs)->trigger();
        }
        ASSERT_EQ(Frame().windowTitle(), QStringLiteral("a - Zendari"));
    }
    QString A() const { return QString::fromStdString(Path("Project/a.zdp")); }
    QString B() const { return QString::fromStdString(Path("Project/b.zdp")); }
    QSlider& Cutoff() const { return *qobject_cast<QSlider*>(WidgetAt(spaceSound, cutoffIndex)); }
    void Edit() { Cutoff().setValue(Cutoff().value() + 7); }
    // Project "a" open again, in a window started again if it closed.
    void BackToA() {
        if (Frame().isVisible()) {
            ASSERT_TRUE(app->FileCommands().Projects().Open(A()));
            return;
        }
        Quit();
        Start(A());
    }
};

struct Command {
    const char* name;
    std::function<void()> run;
    std::function<bool()> done;  // the command has done its work
};

TEST_F(UnsavedChanges, EachCommandAsksAfterAnEditAndNotWithout) {
    const auto isB = [this] { return Frame().View().Session().path == B().toStdString(); };
    const Command commands[] = {
        {"New", [this] { Frame().Action(command::newProject)->trigger(); },
         [this] { return !Frame().View().Session().hasFileName; }},
        {"Open",
         [this] {
             ChooseFileInNextDialog(B());
             Frame().Action(command::openProject)->trigger();
         },
         isB},
        {"Recent project",
         [this] {
             for (QAction* item : Frame().findChildren<QAction*>())
                 if (item->statusTip() == B()) return item->trigger();
             ADD_FAILURE() << "no recent entry for b.zdp";
         },
         isB},
        {"Close with Ctrl+Q", [this] { Press(Qt::Key_Q); },
         [this] { return !Frame().isVisible(); }},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        const Bytes saved = LoadBytes(A().toStdString());

        Edit();
        const int edited = Cutoff().value();
        EXPECT_EQ(Frame().windowTitle(), QStringLiteral("*a - Zendari"));
        {
            QuestionAnswerer cancel(QMessageBox::Cancel);
            c.run();
            EXPECT_EQ(cancel.asked, 1);
            EXPECT_EQ(cancel.text, QStringLiteral("Save changes to \"a.zdp\"?"));
        }
        EXPECT_FALSE(c.done()) << "Cancel keeps everything";
        EXPECT_TRUE(Frame().isVisible());
        EXPECT_EQ(Frame().View().Session().path, A().toStdString());
        EXPECT_EQ(Cutoff().value(), edited);
        EXPECT_EQ(Frame().windowTitle(), QStringLiteral("*a - Zendari"));
        EXPECT_EQ(LoadBytes(A().toStdString()), saved);
        {
            QuestionAnswerer discard(QMessageBox::Discard);
            c.run();
            EXPECT_EQ(discard.asked, 1);
        }
        EXPECT_TRUE(c.done());
        EXPECT_EQ(LoadBytes(A().toStdString()), saved) << "Discard writes nothing";

        // Back to "a", unchanged: the command goes on without a question.
        BackToA();
        {
            QuestionAnswerer none(QMessageBox::Cancel);
            c.run();
            EXPECT_EQ(none.asked, 0);
        }
        EXPECT_TRUE(c.done());
        BackToA();
    }
}

TEST_F(UnsavedChanges, SaveWritesTheProjectBeforeTheCommandGoesOn) {
    Edit();
    const int edited = Cutoff().value();
    {
        QuestionAnswerer save(QMessageBox::Save);
        Frame().Action(command::newProject)->trigger();
        EXPECT_EQ(save.asked, 1);
    }
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("New project - Zendari"));
    ASSERT_TRUE(app->FileCommands().Projects().Open(A()));
    EXPECT_EQ(Cutoff().value(), edited) << "the edit was saved";
}

}  // namespace
}  // namespace zendari::test
