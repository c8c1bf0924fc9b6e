// A test fixture with the chat window built as the program builds it, active and ready for input.
#pragma once

#include "app/frame.h"
#include "app/load_window.h"
#include "chat/controls.h"
#include "chat/window_definition.h"
#include "tests/support/qt_input.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

namespace support {

class ChatWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        app::InitFrame(chat::ChatWindowDefinitions());
        app::LoadWindow(chat::kChatWindowNumber);
        QWidget* window = WidgetOf(chat::kChatWindow);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, 5000));
    }
};

} // namespace support
