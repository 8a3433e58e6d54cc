// The main window of UiTest with the live services attached as the program
// attaches them, but with devices not allowed (nothing is opened), and the
// messages for the user collected instead of shown.
#pragma once

#include <memory>
#include <vector>

#include "AppServices.h"
#include "UiFixture.h"

namespace zendari::test {

class LiveUiTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        services = std::make_unique<AppServices>(*synth, *trace, false);
        frame->Messenger().SetObserver([this](const UserMessage& m) { told.push_back(m); });
        frame->AttachServices(*services, settings);
    }
    void TearDown() override {
        UiTest::TearDown();
        services.reset();
    }

    std::unique_ptr<DebugTrace> trace = std::make_unique<DebugTrace>();
    AppSettings settings;
    std::unique_ptr<AppServices> services;
    std::vector<UserMessage> told;
};

}  // namespace zendari::test
