/*
 * Tests the error helpers: the fatal box and exit, the framed ERROR box, stderr debug output, and
 * appending to a log file. Boxes are collected by cMessageCapture, and each test runs in a scratch
 * directory. The framed text has the form "[base name(line)]: message\n".
 */
#include "foundation/base/errors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/system/message_capture.h"
#include "tests/base/scratch_directory.h"

namespace {

using platform::sProgramExit;

class ErrorsTest : public testing::Test {
protected:
    // Clears the log file name so that a later test does not append to this test's file.
    ~ErrorsTest() override { SetLogFileName(nullptr); }

    cScratchDirectory scratch;
    platform::cMessageCapture capture;
};

// FatalError shows a system-modal box and throws sProgramExit with code -1 instead of returning.
TEST_F(ErrorsTest, FatalErrorShowsFramedSystemModalBoxThenExitsWithMinusOne) {
    try {
        FatalError("", 0, "Failed to create engine");
        FAIL() << "returned";
    } catch (const sProgramExit& exit) {
        EXPECT_EQ(exit.code, -1);
    }
    ASSERT_EQ(capture.GetBoxes().size(), 1u);
    EXPECT_EQ(capture.GetBoxes()[0].caption, "FATAL ERROR");
    EXPECT_EQ(capture.GetBoxes()[0].text, "[(0)]: Failed to create engine\n");
    EXPECT_TRUE(capture.GetBoxes()[0].systemModal);
}

// The message is only formatted once, so % signs inside an argument appear literally. ErrorBox is
// not system-modal.
TEST_F(ErrorsTest, ErrorBoxFramesWithTheLastPartOfTheSourceName) {
    const std::string outside = "%s%n 100%";  // outside text is an argument, never a format
    ErrorBox("c:\\src\\file", 12, "Opening file '%s'", outside.c_str());
    ASSERT_EQ(capture.GetBoxes().size(), 1u);
    EXPECT_EQ(capture.GetBoxes()[0].caption, "ERROR");
    EXPECT_EQ(capture.GetBoxes()[0].text, "[file(12)]: Opening file '%s%n 100%'\n");
    EXPECT_FALSE(capture.GetBoxes()[0].systemModal);
}

TEST_F(ErrorsTest, BoxesShowTheBaseNameWhicheverSeparatorThePathUses) {
    struct Case {
        const char* source;
        const char* framed;
    };
    const Case cases[] = {{"/home/build/graphics/engine/render_pattern.cpp", "[render_pattern.cpp(7)]: m\n"},
                          {"c:\\src/mixed\\part/name.cpp", "[name.cpp(7)]: m\n"},
                          {"plain.cpp", "[plain.cpp(7)]: m\n"},
                          {"dir/", "[(7)]: m\n"}};
    for (const Case& c : cases) ErrorBox(c.source, 7, "m");
    ErrorBox(__FILE__, 7, "m");
    ASSERT_EQ(capture.GetBoxes().size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(capture.GetBoxes()[i].text, cases[i].framed) << cases[i].source;
    EXPECT_EQ(capture.GetBoxes().back().text, "[errors_test.cpp(7)]: m\n");
}

// 1500 characters are cut to 999 before the frame is added.
TEST_F(ErrorsTest, LongMessagesAreCutToTheBuffer) {
    const std::string longText(1500, 'm');
    ErrorBox("", 0, "%s", longText.c_str());
    EXPECT_EQ(capture.GetBoxes()[0].text, "[(0)]: " + longText.substr(0, 999) + "\n");
}

// Unlike the boxes, debug output keeps the full path.
TEST_F(ErrorsTest, DebugOutputKeepsTheWholeSourceName) {
    testing::internal::CaptureStderr();
    DebugOutput("c:\\src\\file", 3, "value %d", 7);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[c:\\src\\file(3)]: value 7\n");
}

// Until a name is set, LogToFile returns false and creates no file. After that, each call appends
// one line ending in CR LF.
TEST_F(ErrorsTest, LogToFileAppendsLinesOnlyWhenNamed) {
    EXPECT_FALSE(LogToFile("dropped"));
    EXPECT_TRUE(std::filesystem::is_empty("."));
    SetLogFileName("game.log");
    EXPECT_TRUE(LogToFile("first %d", 1));
    EXPECT_TRUE(LogToFile("second"));
    std::ifstream in("game.log", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "first 1\r\nsecond\r\n");
}

}  // namespace
