// The single error handler: it either ends the program or returns and the
// failed step is skipped; failures inside it and lack of memory end the run.
#include <new>
#include <string>
#include <vector>

#include "tests/pc/pc_fixture.h"

namespace {

using pctest::run_program;

TEST(ErrorHandler, ReturningSkipsTheFailedStepAndGoesOn) {
    bool went_on = false;
    auto out = run_program([&] {
        pc::locate(99, 1);
        went_on = true;
    });
    EXPECT_TRUE(went_on);
    EXPECT_EQ(out.errors, (std::vector<int>{5}));
    EXPECT_EQ(out.status, 0);
}

TEST(ErrorHandler, EndingTheProgramFromTheHandlerGivesItsStatus) {
    pctest::Given ends_with_four;
    ends_with_four.status = 4;
    run_program(
        [] {
            pc::set_error_handler([](int e) { pc::end_program(e == 53 ? 4 : 9); });
            pc::open(1, "no-such-file.qp6", pc::OpenMode::input);
            ADD_FAILURE() << "the program went on";
        },
        ends_with_four);
}

TEST(ErrorHandler, AnErrorInsideTheHandlerEndsTheProgram) {
    int calls = 0;
    pctest::Given ends_with_one;
    ends_with_one.status = 1;
    run_program(
        [&] {
            pc::set_error_handler([&](int) {
                ++calls;
                pc::locate(0, 0);  // fails again while handling
            });
            pc::color(300);
        },
        ends_with_one);
    EXPECT_EQ(calls, 1);
}

TEST(ErrorHandler, LackOfMemoryIsErrorSeven) {
    pctest::Given ends_with_one;
    ends_with_one.status = 1;
    auto out = run_program([] { throw std::bad_alloc(); }, ends_with_one);
    EXPECT_EQ(out.errors, (std::vector<int>{7}));
    EXPECT_EQ(out.status, 1);
}

// The handler is told which file a file error concerns, as the program
// named it; an error of no file in particular, and the time after the
// handler, name none.
class FileErrorNames : public pctest::InScratchDir {};

TEST_F(FileErrorNames, TheHandlerIsToldTheFile) {
    write("SHORT.TXT", "one\r\n");
    std::vector<std::string> seen;
    run_program([&] {
        pc::set_error_handler(
            [&](int e) { seen.push_back(std::to_string(e) + " " + pc::error_file()); });
        pc::open(1, "NOPIC.PIC", pc::OpenMode::input);
        pc::open_shipped(1, "NODATA.QP6");
        std::string line;
        pc::open(1, "short.txt", pc::OpenMode::input);
        pc::read_file_line(1, line);
        pc::read_file_line(1, line);
        pc::close(1);
        pc::read_file_line(1, line);
        pc::write_file_atomic("NODIR\\X.TXT", {"x"});
        seen.push_back("after " + pc::error_file());
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"53 NOPIC.PIC", "53 NODATA.QP6", "62 short.txt",
                                              "52 ", "76 NODIR\\X.TXT", "after "}));
}

}  // namespace
