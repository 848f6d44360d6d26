// A sheet of the model's objects run modeless on a project: message boxes are answered, the
// sheet left open is closed, and a refused value is checked the same way on every page.
#pragma once
#include "TestSupport.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "SheetDriver.h"
#include "core/MsgBox.h"
#include "project/PrjWorld.h"

struct ModelSheet : ProjectWorld, SheetDriver {
    void SetUp() override {
        ProjectWorld::SetUp();
        message_box_set_unattended(true);
    }
    void TearDown() override {
        close();
        message_box_set_unattended(false);
        ProjectWorld::TearDown();
    }
    std::string last_box() const {
        return message_box_history().empty() ? "" : message_box_history().back().text;
    }
    // Types a value that `page` refuses, leaving the field or not, and presses OK: the page
    // stays, and one error is logged with the message.
    void ok_refused(int page, int id, const char* typed, bool leave_field, const char* message) {
        if (leave_field) {
            type(id, typed);
            EXPECT_EQ(errors(), 1);
        } else {
            put(id, typed);
        }
        EXPECT_FALSE(press_ok());
        EXPECT_EQ(current(), page);
        EXPECT_EQ(errors(), 1);
        EXPECT_TRUE(logged(message)) << log.text();
    }
};
